// libFuzzer target: every behaviour class the game registers, hatched from a
// scene file whose parameters come from the input, headless. The input is a
// run of eggs: a byte picks the class (its place among the registered
// classes) and whether the entity gets a 2D part, then each of the class's
// own parameters (its default set, in order) takes a byte that keeps the
// default, leaves the value out, or picks an edge value or the raw bits that
// follow; a text takes a length byte and that many bytes. The eggs are
// written as a scene by the game's scene writer, loaded back through the
// scene loader with a world reset, hatched, stepped and torn down. The seeds
// hold every class in turn, with its defaults and with edge values.
#include "core/tests/enFuzzSeeds.h"
#include "game/frontend/fuzz/gaFuzzWorld.h"

#include "core/broker/enXmlValueCodec.h"
#include "framework/entities/enAI.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"

#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kSceneName = "FuzzBehaviours";
constexpr std::size_t kLargestInput = 16 * 1024;
constexpr int kMostEggs = 24;
constexpr int kSteps = 4;
constexpr int kClassesPerSeed = 12;
constexpr std::size_t kLongestText = 40;

// A parameter's byte: below kEdgeFirst the default stays, kLeftOut drops the
// value (a missing key reads as its type's zero), from kEdgeFirst an edge
// value by the byte's low bits, from kRawFirst the raw bytes that follow.
constexpr std::uint8_t kLeftOut = 0x3f;
constexpr std::uint8_t kEdgeFirst = 0x40;
constexpr std::uint8_t kRawFirst = 0x80;
constexpr std::uint8_t kWith2dPart = 0x80; // in an egg's second byte; the rest is its tick priority

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr std::array<float, 16> kEdgeFloats = {0.0f,      -0.0f,   1.0f,     -1.0f,
                                               std::numeric_limits<float>::quiet_NaN(),
                                               kInfinity, -kInfinity, std::numeric_limits<float>::max(),
                                               -std::numeric_limits<float>::max(),
                                               std::numeric_limits<float>::min(),
                                               std::numeric_limits<float>::denorm_min(),
                                               1e30f,     -1e30f,  3e9f,     -3e9f,   1e-6f};
constexpr std::array<std::int32_t, 16> kEdgeInts = {0,          -1,         1,       2,
                                                    std::numeric_limits<std::int32_t>::max(),
                                                    std::numeric_limits<std::int32_t>::min(),
                                                    1 << 30,    -(1 << 30), 255,     256,
                                                    65535,      65536,      1000000, -1000000,
                                                    20000000,   100};
constexpr std::array<const char*, 8> kEdgeTexts = {"", "Null", "..", "../../etc/passwd", "/abs", "C:\\x", "a\\b/c",
                                                   "DataScene"};

// The input, read front to back; past its end every byte is 0.
class InputBytes
{
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint32_t word()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return value;
    }
    std::string text()
    {
        const std::size_t length = byte() % (kLongestText + 1);
        std::string made;
        for (std::size_t i = 0; i < length && !atEnd(); ++i)
            made.push_back(static_cast<char>(byte()));
        return made;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

int typeOf(const enXmlElement& value)
{
    for (int i = 0; i < value.getAttributeCount(); ++i)
    {
        const enXmlAttribute& attribute = value.getAttribute(i);
        if (std::strcmp(attribute.name.getText(), "Type") != 0)
            continue;
        for (int type = 0; type < enXmlData::kEmpty; ++type)
            if (std::strcmp(attribute.value.getText(), enXmlData::typeName(type)) == 0)
                return type;
    }
    return enXmlData::kEmpty;
}

enName nameOf(const enXmlElement& value)
{
    for (int i = 0; i < value.getAttributeCount(); ++i)
        if (std::strcmp(value.getAttribute(i).name.getText(), "Name") == 0)
            return value.getAttribute(i).value;
    return enName();
}

void setAttributeText(enXmlElement& element, const char* attribute, const std::string& text)
{
    for (int i = 0; i < element.getAttributeCount(); ++i)
        if (std::strcmp(element.getAttribute(i).name.getText(), attribute) == 0)
            element.setAttribute(i, element.getAttribute(i).name, enName(text.c_str()));
}

float fuzzedFloat(std::uint8_t mode, InputBytes& input)
{
    if (mode >= kRawFirst)
    {
        const std::uint32_t bits = input.word();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    return kEdgeFloats[mode % kEdgeFloats.size()];
}

std::int32_t fuzzedInt(std::uint8_t mode, InputBytes& input)
{
    return mode >= kRawFirst ? static_cast<std::int32_t>(input.word()) : kEdgeInts[mode % kEdgeInts.size()];
}

// Numbers as a person might type them into the file, exponents, "nan" and
// "inf" included, which the game's own writer never writes.
std::string numbersText(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        char piece[48];
        std::snprintf(piece, sizeof piece, "%s%.9g", i > 0 ? " " : "", static_cast<double>(values[i]));
        text += piece;
    }
    return text;
}

// The value, fuzzed, in the element form the scene file holds; none to leave it out.
std::unique_ptr<enXmlElement> fuzzedValue(const enXmlElement& standard, InputBytes& input)
{
    const std::uint8_t mode = input.byte();
    if (mode == kLeftOut)
        return nullptr;
    if (mode < kEdgeFirst)
        return standard.clone();
    const int type = typeOf(standard);
    const enName name = nameOf(standard);
    enXmlValueCodec codec;
    switch (type)
    {
    case enXmlData::kBool:
        return codec.writeBool(name, (mode & 1) != 0);
    case enXmlData::kInt:
    {
        auto element = codec.writeInt(name, 0);
        char text[16];
        std::snprintf(text, sizeof text, "%" PRId32, fuzzedInt(mode, input));
        setAttributeText(*element, "Value", text);
        return element;
    }
    case enXmlData::kFloat:
    case enXmlData::kVector2:
    case enXmlData::kVector3:
    case enXmlData::kVector4:
    {
        const int count = type == enXmlData::kFloat ? 1 : type == enXmlData::kVector2 ? 2 : type == enXmlData::kVector3 ? 3 : 4;
        std::array<float, 4> values{};
        for (int i = 0; i < count; ++i)
            values[static_cast<std::size_t>(i)] = fuzzedFloat(i == 0 ? mode : input.byte(), input);
        auto element = standard.clone();
        setAttributeText(*element, "Value", numbersText(values.data(), count));
        return element;
    }
    case enXmlData::kMatrix:
    {
        auto element = standard.clone();
        for (int row = 0; row < 4; ++row)
        {
            std::array<float, 4> values{};
            for (float& value : values)
                value = fuzzedFloat(input.byte(), input);
            setAttributeText(*element, ("Row" + std::to_string(row)).c_str(), numbersText(values.data(), 4));
        }
        return element;
    }
    case enXmlData::kString:
    case enXmlData::kMarkerListName:
    case enXmlData::kXmlFilename:
    {
        const std::string text = mode >= kRawFirst ? input.text() : kEdgeTexts[mode % kEdgeTexts.size()];
        auto element = standard.clone();
        setAttributeText(*element, "Value", std::string(codec.readable(enName(text.c_str())).getText()));
        return element;
    }
    default: // lists and nested sets keep their defaults
        return standard.clone();
    }
}

// The class's parameter element with each value fuzzed in turn.
std::unique_ptr<enXmlElement> fuzzedParams(const enAI& prototype, InputBytes& input)
{
    const std::unique_ptr<enXmlElement> standard = prototype.writeParams();
    if (!standard)
        return nullptr;
    auto params = std::make_unique<enXmlElement>(standard->getTag());
    for (const enXmlElement* value = standard->getFirstChild(); value != nullptr; value = value->getNextSibling())
        if (std::unique_ptr<enXmlElement> made = fuzzedValue(*value, input))
            params->appendChild(std::move(made));
    return params;
}

void writeScene(const std::uint8_t* data, std::size_t size)
{
    enEggListManager& lists = enEggListManager::instance();
    lists.clear();
    enEggList& list = *lists.createList(enName(kSceneName));
    const enAIList& classes = enAIList::instance();
    InputBytes input(data, size);
    for (int egg = 0; egg < kMostEggs && !input.atEnd() && classes.getCount() > 0; ++egg)
    {
        const std::uint8_t pick = input.byte();
        const std::uint8_t shape = input.byte();
        const enAI& prototype = classes.getPrototype(pick % classes.getCount());
        enEgg& made = *enEgg::constructInList(list);
        made.name = enName(("Fuzz" + std::to_string(egg)).c_str());
        made.use2d = (shape & kWith2dPart) != 0 ? 1 : 0;
        made.tickPriority = static_cast<std::int8_t>(shape % 7);
        made.slots[0].name = prototype.getClassName();
        made.slots[0].setParams(fuzzedParams(prototype, input));
    }
    enSceneManager::instance().saveScene(enName(kSceneName), false);
    fileTest::drainFileQueue();
    lists.clear();
}

// A seed of the classes from first on: their defaults, or edge values (the
// edge byte's low bits turn with each parameter).
std::vector<std::uint8_t> classesSeed(int first, bool edges)
{
    std::vector<std::uint8_t> seed;
    const enAIList& classes = enAIList::instance();
    std::uint8_t edge = 0;
    for (int index = first; index < first + kClassesPerSeed && index < classes.getCount(); ++index)
    {
        seed.push_back(static_cast<std::uint8_t>(index));
        seed.push_back(static_cast<std::uint8_t>(kWith2dPart | 3));
        const std::unique_ptr<enXmlElement> standard = classes.getPrototype(index).writeParams();
        for (const enXmlElement* value = standard ? standard->getFirstChild() : nullptr; value != nullptr;
             value = value->getNextSibling())
        {
            seed.push_back(edges ? static_cast<std::uint8_t>(kEdgeFirst + (edge++ % kEdgeFirst)) : 0);
            const int type = typeOf(*value);
            if (!edges)
                continue;
            // Every further component of a vector or matrix takes a byte of its own.
            const int more = type == enXmlData::kVector2 ? 1 : type == enXmlData::kVector3 ? 2
                             : type == enXmlData::kVector4 ? 3 : type == enXmlData::kMatrix ? 16 : 0;
            for (int i = 0; i < more; ++i)
                seed.push_back(static_cast<std::uint8_t>(kEdgeFirst + (edge++ % kEdgeFirst)));
        }
    }
    return seed;
}

void prepareWorld()
{
    static bool prepared = false;
    if (!prepared)
    {
        prepared = true;
        gaFuzzWorld::registerEveryClass();
    }
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const gaFuzzWorld::InDataFolder inFolder;
    prepareWorld();
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int first = 0; first < enAIList::instance().getCount(); first += kClassesPerSeed)
        for (const bool edges : {false, true})
            seeds.push_back(classesSeed(first, edges));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kLargestInput)
        return 0;
    const gaFuzzWorld::InDataFolder inFolder;
    prepareWorld();
    gaFuzzWorld::clearWorld();
    gaFuzzWorld::freshState();
    writeScene(data, size);
    enSceneManager::instance().loadScene(enName(kSceneName), true, true);
    fileTest::drainFileQueue();
    for (int step = 0; step < kSteps; ++step)
        gaFuzzWorld::step();
    gaFuzzWorld::clearWorld();
    gaFuzzWorld::freshState();
    return 0;
}
