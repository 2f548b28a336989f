/*
 * Reads stored egg list sections of versions 1 to 4 into the manager and writes the manager's
 * lists back as version 4. Reading goes down from readSection through readList and readEgg to the
 * values and behaviour slots, and the first failure travels back up as false. Lists and eggs are
 * registered before their contents are checked, so what was read up to a failure stays in the
 * manager. Writing takes the same path from writeEggLists down to writeSlot, and its value names
 * and child order have to match what the readers expect.
 */
#include "framework/scene/enEggListXml.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlScanner.h"
#include "core/text/enLog.h"
#include "core/broker/enXmlValueCodec.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEggListManager.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int kV1 = 1;
constexpr int kV2 = 2;
constexpr int kV3 = 3;
constexpr int kV4 = 4;

constexpr const char* kSectionTags[] = {nullptr, "EggLists", "EggLists_Version2", "EggLists_Version3",
                                        "EggLists_Version4"};
// Ties the table to kV4, which writeEggLists uses as its index: a tag added without raising kV4
// stops the build.
static_assert(std::size(kSectionTags) == kV4 + 1);

constexpr const char* kRedundantSlot = "__Redundant_Slot";
// The parameter element's tag is never read back; a behaviour name that is no
// tag ("quick restarter") would make the whole file unreadable.
constexpr const char* kParamsTag = "Broker";
constexpr std::int8_t kLowestPriority = 0;
constexpr std::int8_t kHighestPriority = 6;
constexpr int kAINameAttributes = 3; // Name, Type, Value

// Brings a stored priority into range: -2 becomes 0 and 9 becomes 6.
std::int8_t limitPriority(std::int32_t value)
{
    if (value < kLowestPriority)
        return kLowestPriority;
    if (value > kHighestPriority)
        return kHighestPriority;
    return static_cast<std::int8_t>(value);
}

bool firstAttributeIs(const enXmlElement& element, const char* name)
{
    return element.getAttributeCount() > 0 && element.getAttribute(0).name == enName(name);
}

// The Value children of one egg, each read by name into its field; the
// first missing or wrongly typed value stops the egg.
class EggValueReader
{
public:
    EggValueReader(const enXmlElement& element, enEgg& egg) : m_node(&element), m_egg(egg) {}

    bool bit(const char* name, std::uint8_t& byte, std::uint8_t bit)
    {
        bool value = false;
        if (!m_node.getBool(name, value))
            return false;
        enEgg::setBit(byte, bit, value);
        return true;
    }

    bool use2d()
    {
        bool value = false;
        if (!m_node.getBool("Use en2d", value))
            return false;
        // hatch tests for exactly 1, so the boolean is stored as 1 or 0.
        m_egg.use2d = value ? 1 : 0;
        return true;
    }

    // Version 1 stored priorities as Floats, truncated here.
    bool priorityFromFloat(const char* name, std::int8_t& field)
    {
        float value = 0.0f;
        if (!m_node.getFloat(name, value))
            return false;
        // Cutting comes before limiting: 5.9 ends as 5, and 7.2 becomes 7 and then 6.
        field = limitPriority(truncate(value));
        return true;
    }

    bool priority(const char* name, std::int8_t& field)
    {
        std::int32_t value = 0;
        if (!m_node.getInt(name, value))
            return false;
        field = limitPriority(value);
        return true;
    }

    bool group()
    {
        std::int32_t value = 0;
        if (!m_node.getInt("Egg Group", value))
            return false;
        m_egg.group = value < 0 ? 0 : value;
        return true;
    }

    bool resourceName(const char* name, enName& field)
    {
        enName value;
        if (!m_node.getString(name, value))
            return false;
        field.setFromPath(value.getText());
        return true;
    }

    // A place, turn or size that is not finite would hide the egg or poison
    // what it touches: that value is skipped, the rest of the egg is read.
    bool matrix(const char* name, geF44m& field)
    {
        // Read into a copy so that the field stays whole if a later element turns out not to be
        // finite.
        geF44m value = field;
        if (!m_node.getMatrix(name, value))
            return false;
        for (const auto& row : value.m)
        {
            for (float element : row)
            {
                if (!std::isfinite(element))
                {
                    logPrintf("enEggListXml: Egg '%s' skipped its '%s' (not a finite number)\n",
                              m_egg.name.textOrEmpty(), name);
                    return true;
                }
            }
        }
        field = value;
        return true;
    }
    bool integer(const char* name, std::int32_t& field) { return m_node.getInt(name, field); }

private:
    // The first test is negated because NaN fails every ordering comparison: it takes that return
    // and becomes 0, whereas a plain value <= -128.0f would let it through to the cast. What is
    // left lies between -128 and 128 and fits the integer.
    static std::int32_t truncate(float value)
    {
        // Far outside the priorities, and no undefined conversion for huge or NaN values.
        if (!(value > -128.0f))
            return kLowestPriority;
        if (value >= 128.0f)
            return kHighestPriority;
        return static_cast<std::int32_t>(value);
    }

    const enParamNode m_node;
    enEgg& m_egg;
};

// The chain stops at the first value that cannot be read, and the fields before it keep what was
// read. Version 1 has no 2D values and no group, so use2d stays 0 and hatch makes no 2D part.
bool readValuesV1(EggValueReader& read, enEgg& egg)
{
    return read.resourceName("Model Name", egg.modelName3d) && read.matrix("Matrix", egg.matrix3d) &&
           read.priorityFromFloat("Draw Priority", egg.drawPriority) &&
           read.priorityFromFloat("Tick Priority", egg.tickPriority) &&
           read.bit("Draw 2D", egg.flags3d, enEgg::kDraw2d) && read.bit("Freezable", egg.flags, enEgg::kFreezable) &&
           read.bit("Interpolated", egg.flags3d, enEgg::kInterpolated) &&
           read.bit("Visible", egg.flags3d, enEgg::kVisible) && read.bit("ZBuffered", egg.flags3d, enEgg::kZBuffered) &&
           read.bit("Hitable", egg.flags, enEgg::kHitable);
}

// Shared by versions 2 to 4: version 3 adds the group and version 4 the global 2D bit, each of
// them required from then on.
bool readValuesV2On(EggValueReader& read, enEgg& egg, int version)
{
    if (!(read.use2d() && read.bit("Freezable", egg.flags, enEgg::kFreezable) &&
          read.bit("Hitable", egg.flags, enEgg::kHitable) && read.priority("Draw Priority", egg.drawPriority) &&
          read.priority("Tick Priority", egg.tickPriority)))
        return false;
    if (version >= kV3 && !read.group())
        return false;
    if (!(read.resourceName("en3d Model Name", egg.modelName3d) && read.matrix("en3d Matrix", egg.matrix3d) &&
          read.bit("en3d Draw 2D", egg.flags3d, enEgg::kDraw2d) &&
          read.bit("en3d Interpolated", egg.flags3d, enEgg::kInterpolated) &&
          read.bit("en3d Visible", egg.flags3d, enEgg::kVisible) &&
          read.bit("en3d ZBuffered", egg.flags3d, enEgg::kZBuffered) &&
          read.resourceName("en2d Model Name", egg.imageBank2d) && read.matrix("en2d Matrix", egg.matrix2d) &&
          read.integer("en2d FileType", egg.fileType2d) && read.integer("en2d Image Bank Index", egg.imageIndex2d) &&
          read.bit("en2d Draw 2D", egg.flags2d, enEgg::kDraw2d) &&
          read.bit("en2d Interpolated", egg.flags2d, enEgg::kInterpolated) &&
          read.bit("en2d Visible", egg.flags2d, enEgg::kVisible) &&
          read.bit("en2d ZBuffered", egg.flags2d, enEgg::kZBuffered)))
        return false;
    // Up to version 3 the right side is not evaluated, and kGlobal2d stays clear because the
    // default part flags (0x1C) do not hold it (0x40).
    return version < kV4 || read.bit("en2d 2dGlobal", egg.flags2d, enEgg::kGlobal2d);
}

// The parameter element a slot keeps from the element stored after its
// "AI Name" value; none when the version or the behaviour gives none.
std::unique_ptr<enXmlElement> slotParams(enName behaviour, const enXmlElement* stored, int version)
{
    // A redundant slot keeps its name but gets no parameters, and the class lookup below is not
    // tried for it.
    if (stored == nullptr || behaviour.getId() == 0 || behaviour == enName(kRedundantSlot))
        return nullptr;
    std::unique_ptr<enXmlElement> params;
    if (version == kV1)
    {
        params = stored->clone();
    }
    else
    {
        // The class defaults with the stored values laid over them, so
        // parameters added since the file was written get their defaults.
        const enAI* prototype = enAIList::instance().find(behaviour);
        // Without a registered class there are no defaults to merge with; the slot keeps the
        // behaviour's name and has no parameters.
        if (prototype == nullptr)
            return nullptr;
        const std::unique_ptr<enXmlElement> defaults = prototype->writeParams();
        params = mergeParamElement(stored, defaults.get());
    }
    if (params)
        params->setTag(enName(kParamsTag));
    return params;
}

bool readSlots(const enXmlElement& eggElement, enEgg& egg, int version)
{
    // The behaviour list has to be the last child, after the Value children, which is where
    // writeEgg puts it.
    const enXmlElement* aiList = eggElement.getLastChild();
    if (aiList == nullptr || aiList->getTag() != enName("AI_List"))
        return false;
    // Position decides the slot; the No attribute is not read. With two AI children, slots 2 and 3
    // stay empty as constructed.
    int slotIndex = 0;
    // Files may hold more "AI" children than an egg has slots: the rest is ignored.
    for (const enXmlElement* ai = aiList->getFirstChild(); ai != nullptr && slotIndex < enEgg::kSlotCount;
         ai = ai->getNextSibling(), ++slotIndex)
    {
        if (ai->getTag() != enName("AI"))
            return false;
        const enXmlElement* nameValue = ai->getFirstChild();
        // Attributes 0 and 2 are read by index below, so all three must exist first.
        if (nameValue == nullptr || nameValue->getAttributeCount() < kAINameAttributes)
            return false;
        const enXmlAttribute& first = nameValue->getAttribute(0);
        const enXmlAttribute& third = nameValue->getAttribute(2);
        if (first.name != enName("Name") || first.value != enName("AI Name") || third.name != enName("Value"))
            return false;
        enEggAISlot& slot = egg.slots[slotIndex];
        slot.clear();
        slot.name = third.value;
        // The parameters are the element right after the name value, whatever its tag; with no
        // such element slotParams gets null and the slot has none.
        slot.setParams(slotParams(slot.name, nameValue->getNextSibling(), version));
    }
    return true;
}

bool readEgg(const enXmlElement& element, enEggList* list, int version)
{
    // createList refuses a name with a negative id, and the list arrives here as null.
    if (list == nullptr)
        return false;
    // Made before the checks: a broken egg stays in the list with its defaults.
    enEgg& egg = *enEgg::constructInList(*list);
    if (element.getTag() != enName("Egg") || !firstAttributeIs(element, "Name"))
        return false;
    // Set before the values are read, because matrix puts the name in its log line.
    egg.name = element.getAttribute(0).value;
    EggValueReader read(element, egg);
    const bool values = version == kV1 ? readValuesV1(read, egg) : readValuesV2On(read, egg, version);
    return values && readSlots(element, egg, version);
}

bool readList(const enXmlElement& element, int version)
{
    if (element.getTag() != enName("List") || !firstAttributeIs(element, "Name"))
        return false;
    // A list already stored under this name is deleted with its eggs, so of two equal names in a
    // section the later one stays.
    enEggList* list = enEggListManager::instance().createList(element.getAttribute(0).value);
    for (const enXmlElement* egg = element.getFirstChild(); egg != nullptr; egg = egg->getNextSibling())
    {
        if (!readEgg(*egg, list, version))
            return false;
    }
    return true;
}

bool readSection(const enXmlElement& section, int version)
{
    // The tag must fit the version the caller asked for, so a section of another version is
    // refused before any list is replaced.
    if (section.getTag() != enName(kSectionTags[version]))
        return false;
    for (const enXmlElement* list = section.getFirstChild(); list != nullptr; list = list->getNextSibling())
    {
        if (!readList(*list, version))
            return false;
    }
    return true;
}

std::unique_ptr<enXmlElement> writeSlot(const enEggAISlot& slot, int index)
{
    auto ai = std::make_unique<enXmlElement>(enName("AI"));
    char number[16];
    std::snprintf(number, sizeof number, "%d", index);
    ai->addAttribute(enName("No"), enName(number));
    // Empty slots are written too, since readSlots counts positions: a behaviour only in slot 2
    // comes back in slot 2.
    enParamNode(ai.get()).setString("AI Name", slot.name);
    if (slot.isEmpty())
        return ai;

    std::unique_ptr<enXmlElement> params;
    if (slot.getParams() != nullptr)
    {
        params = slot.getParams()->clone();
    }
    else if (const enAI* prototype = enAIList::instance().find(slot.name))
    {
        params = prototype->writeParams();
    }
    if (params)
    {
        // The behaviour's name serves as the tag only when it is a valid XML name; readSlots finds
        // the element by position, so both tags load alike.
        params->setTag(enXmlScanner::isName(slot.name.getText()) ? slot.name : enName(kParamsTag));
        ai->appendChild(std::move(params));
    }
    return ai;
}

// Writes each value that readValuesV2On asks for in version 4, under the same names; a name
// changed on one side makes the egg fail to load. Bit 7 of the flag bytes is not written, so it is
// clear in an egg read back.
std::unique_ptr<enXmlElement> writeEgg(const enEgg& egg)
{
    auto element = std::make_unique<enXmlElement>(enName("Egg"));
    element->addAttribute(enName("Name"), enXmlValueCodec().readable(egg.name));
    enParamNode node(element.get());
    node.setBool("Use en2d", egg.use2d != 0);
    node.setBool("Freezable", egg.hasFlag(enEgg::kFreezable));
    node.setBool("Hitable", egg.hasFlag(enEgg::kHitable));
    node.setInt("Draw Priority", egg.drawPriority);
    node.setInt("Tick Priority", egg.tickPriority);
    node.setInt("Egg Group", egg.group);
    node.setString("en3d Model Name", egg.modelName3d.toPath());
    node.setMatrix("en3d Matrix", egg.matrix3d);
    node.setBool("en3d Draw 2D", (egg.flags3d & enEgg::kDraw2d) != 0);
    node.setBool("en3d Interpolated", (egg.flags3d & enEgg::kInterpolated) != 0);
    node.setBool("en3d Visible", (egg.flags3d & enEgg::kVisible) != 0);
    node.setBool("en3d ZBuffered", (egg.flags3d & enEgg::kZBuffered) != 0);
    node.setString("en2d Model Name", egg.imageBank2d.toPath());
    node.setMatrix("en2d Matrix", egg.matrix2d);
    node.setInt("en2d FileType", egg.fileType2d);
    node.setInt("en2d Image Bank Index", egg.imageIndex2d);
    node.setBool("en2d Draw 2D", (egg.flags2d & enEgg::kDraw2d) != 0);
    node.setBool("en2d Interpolated", (egg.flags2d & enEgg::kInterpolated) != 0);
    node.setBool("en2d Visible", (egg.flags2d & enEgg::kVisible) != 0);
    node.setBool("en2d ZBuffered", (egg.flags2d & enEgg::kZBuffered) != 0);
    node.setBool("en2d 2dGlobal", (egg.flags2d & enEgg::kGlobal2d) != 0);

    // Appended after all values, because readSlots looks for it as the last child.
    enXmlElement* aiList = element->appendChild(std::make_unique<enXmlElement>(enName("AI_List")));
    for (int i = 0; i < enEgg::kSlotCount; ++i)
        aiList->appendChild(writeSlot(egg.slots[i], i));
    return element;
}
}

std::unique_ptr<enXmlElement> writeEggLists()
{
    const enEggListManager& manager = enEggListManager::instance();
    // Only an array without entries gives none; one whose lists were all deleted still yields a
    // root without children.
    if (manager.getSlotCount() == 0)
        return nullptr;
    auto root = std::make_unique<enXmlElement>(enName(kSectionTags[kV4]));
    for (int id = 0; id < manager.getSlotCount(); ++id)
    {
        const enEggList* list = manager.getSlot(id);
        if (list == nullptr)
            continue;
        enXmlElement* listElement = root->appendChild(std::make_unique<enXmlElement>(enName("List")));
        listElement->addAttribute(enName("Name"), enXmlValueCodec().readable(enName::fromId(id)));
        for (const std::unique_ptr<enEgg>& egg : list->getEggs())
            listElement->appendChild(writeEgg(*egg));
    }
    return root;
}

bool readEggListsV1(const enXmlElement& section)
{
    return readSection(section, kV1);
}

bool readEggListsV2(const enXmlElement& section)
{
    return readSection(section, kV2);
}

bool readEggListsV3(const enXmlElement& section)
{
    return readSection(section, kV3);
}

// The version writeEggLists produces, with the group and the global 2D bit both required.
bool readEggListsV4(const enXmlElement& section)
{
    return readSection(section, kV4);
}
