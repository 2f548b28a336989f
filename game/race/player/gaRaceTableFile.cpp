/*
 * Replaces built-in race entries with those of the game's race table file. load reads and parses
 * the file and hands the document to apply, which works in two passes: it gathers the values of
 * each race into a record, then checks whole records and stores the accepted ones in the player
 * state. write goes the other way, and kFields serves both directions, so names and types agree. A
 * file that cannot be used leaves the table as it is and gives 0; a refused record leaves just its
 * own race unchanged.
 */
#include "game/race/player/gaRaceTableFile.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/files/enFilePath.h"
#include "core/files/wsFile.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "framework/scene/enGameASyncFile.h"
#include "game/race/player/gaPlayerState.h"

#include <charconv>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr const char* kRootTag = "Game";
constexpr const char* kBrokerTag = "Broker";
constexpr std::int32_t kRaceTableFileNoCar = -1;

// One field of a record: its broker name and where it lives in the entry.
struct RaceTableFileField
{
    const char* name;
    enXmlData::Type type;
    std::int32_t gaRaceTableEntry::*number; // for the whole-number fields
};

// Rows with a null number pointer are told apart by type alone: the float goes to distance and the
// string to scene. A second float or string field therefore needs new code in both readField and
// write.
constexpr RaceTableFileField kFields[] = {
    {"Image", enXmlData::kInt, &gaRaceTableEntry::image},
    {"Value2", enXmlData::kInt, &gaRaceTableEntry::value2},
    {"NameNumber", enXmlData::kInt, &gaRaceTableEntry::nameNumber},
    {"Rating", enXmlData::kInt, &gaRaceTableEntry::rating},
    {"Value5", enXmlData::kInt, &gaRaceTableEntry::value5},
    {"Value6", enXmlData::kInt, &gaRaceTableEntry::value6},
    {"PlayerCar", enXmlData::kInt, &gaRaceTableEntry::playerCar},
    {"OpponentCar", enXmlData::kInt, &gaRaceTableEntry::opponentCar},
    {"Scene", enXmlData::kString, nullptr},
    {"Distance", enXmlData::kFloat, nullptr},
};

const RaceTableFileField* findField(std::string_view name)
{
    for (const RaceTableFileField& field : kFields)
    {
        if (name == field.name)
            return &field;
    }
    return nullptr;
}

std::string valueName(std::int32_t race, const char* field)
{
    return std::string(gaRaceTableFile::kPrefix) + std::to_string(race) + "/" + field;
}

// A value's name split into its record's text ("Race12") and number and its
// field; false for a name of another shape.
struct ValueName
{
    std::string_view record;
    // 64 bits, so that a number too big for 32 bits is reported as outside the table and not cut
    // down to a valid race.
    std::int64_t race = 0;
    std::string_view field;
};

// Splits at the first slash after the prefix: a name ending in "Race12/Image" gives record
// "Race12", race 12 and field "Image". The views point into name, so they last only as long as its
// text.
bool splitName(std::string_view name, ValueName& parts)
{
    const std::string_view prefix(gaRaceTableFile::kPrefix);
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    const std::size_t slash = name.find('/', prefix.size());
    // A slash right after the prefix means no digits; refusing it here keeps digits non-empty for
    // front() below.
    if (slash == std::string_view::npos || slash == prefix.size())
        return false;
    const std::string_view digits = name.substr(prefix.size(), slash - prefix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parts.race);
    // from_chars stops at the first character it cannot use, so "12x" is caught by the end test.
    // It accepts a minus sign, which is why that is tested as well.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-')
        return false;
    parts.record = name.substr(prefix.size() - 4, slash - prefix.size() + 4); // "Race" and the number
    parts.field = name.substr(slash + 1);
    return true;
}

bool isCarOrNone(const gaPlayerState& state, std::int32_t car)
{
    return car == kRaceTableFileNoCar || state.getCar(car).id == car;
}

// Why the record read so far cannot be used; null when it can.
const char* refusal(const gaPlayerState& state, const gaRaceTableEntry& entry)
{
    // A race with no scene in the table needs one in the file; race 0 may leave it out, as its
    // record starts from the built-in entry.
    if (entry.scene.empty() || !enFilePath::isSafeDataName(entry.scene))
        return "its scene name is empty or leaves the scene folder";
    if (!isCarOrNone(state, entry.playerCar) || !isCarOrNone(state, entry.opponentCar))
        return "it names a car outside the roster";
    // The top value gives picture 2 x 32767 + 1 = 65535, the last 16-bit number.
    if (entry.image < -1 || entry.image > gaRaceTableEntry::kMostImage)
        return "its image is outside -1 to 32767";
    if (entry.nameNumber < 0 || entry.nameNumber > gaRaceTableEntry::kMostNameNumber)
        return "its name number is outside 0 to 32767";
    return nullptr;
}

// One value into the record; false when it is no field of ours or of
// another type.
bool readField(const enXmlData& value, std::string_view name, gaRaceTableEntry& entry)
{
    const RaceTableFileField* field = findField(name);
    // The types must match exactly: a Distance held as a whole number is refused, not converted.
    if (field == nullptr || value.getType() != field->type)
        return false;
    if (field->number != nullptr)
        entry.*(field->number) = value.getInt();
    else if (field->type == enXmlData::kFloat)
        entry.distance = value.getFloat();
    else
    {
        // A std::string cannot be assigned from null, so null text becomes an empty scene, which
        // refusal then turns down.
        const char* text = value.getString().getText();
        entry.scene = text != nullptr ? text : "";
    }
    return true;
}

struct Record
{
    gaRaceTableEntry entry;
    const char* refused = nullptr;
};

bool readBytes(const char* path, std::vector<char>& bytes)
{
    wsFile file;
    if (!file.open(path, false, true))
        return false;
    const std::uint32_t size = file.size();
    // Checked before the resize, so an oversized file is never given a buffer.
    if (size > gaRaceTableFile::kMaxFileSize)
        return false;
    bytes.resize(size);
    return size == 0 || file.read(bytes.data(), size);
}
} // namespace

int gaRaceTableFile::load(gaPlayerState& state)
{
    enName path;
    if (!enGameASyncFile::gamePath(kGroup, path))
        return 0;
    std::vector<char> bytes;
    if (!readBytes(path.getText(), bytes))
    {
        logPrintf("gaRaceTableFile: cannot read '%s' - the built-in races stay\n", path.getText());
        return 0;
    }
    enXmlParser parser;
    const std::unique_ptr<enXmlElement> document = parser.parse(bytes.data(), bytes.size());
    if (!document)
    {
        logPrintf("gaRaceTableFile: '%s' is no XML (line %d) - the built-in races stay\n", path.getText(),
                  parser.getLine());
        return 0;
    }
    return apply(*document, state);
}

int gaRaceTableFile::apply(const enXmlElement& document, gaPlayerState& state)
{
    const enXmlElement* section = document.getTag() == enName(kRootTag) ? document.findChild(enName(kBrokerTag)) : nullptr;
    const std::unique_ptr<enBroker> values = section ? brokerReadXml(*section, enName(kGroup), false) : nullptr;
    if (!values)
    {
        logPrintf("gaRaceTableFile: no readable broker values in the race table - the built-in races stay\n");
        return 0;
    }
    std::map<std::int32_t, Record> records;
    std::set<std::string, std::less<>> outside;
    for (int id = 0; id < values->getEntryCount(); ++id)
    {
        const enXmlData* value = values->findEntry(id);
        if (value == nullptr || value->getType() == enXmlData::kEmpty)
            continue;
        const char* text = value->getName().getText();
        const std::string_view name = text != nullptr ? text : "";
        ValueName parts;
        if (!splitName(name, parts))
        {
            logPrintf("gaRaceTableFile: skipped '%.*s' - no race record's value\n", static_cast<int>(name.size()),
                      name.data());
            continue;
        }
        if (parts.race < 0 || parts.race >= gaPlayerState::kRaceCount)
        {
            // The set remembers the records already reported, so Race40/Image and Race40/Scene
            // give one log line.
            if (outside.emplace(parts.record).second)
                logPrintf("gaRaceTableFile: skipped record %.*s - races are numbered 0 to %d\n",
                          static_cast<int>(parts.record.size()), parts.record.data(), gaPlayerState::kRaceCount - 1);
            continue;
        }
        const auto race = static_cast<std::int32_t>(parts.race);
        // The first value of a race starts its record from the entry now in the table, so fields
        // the file leaves out keep their present values. The values of one race need not be
        // adjacent.
        auto [at, added] = records.try_emplace(race);
        if (added)
            at->second.entry = state.getRaceEntry(race);
        // One bad value refuses the whole record, and later good ones do not lift that.
        if (!readField(*value, parts.field, at->second.entry))
            at->second.refused = "it holds a value of another name or type";
    }
    int loaded = 0;
    for (auto& [race, record] : records)
    {
        // The check waits until all values are in, since they may come in any order and the scene
        // or a car may arrive last.
        const char* why = record.refused ? record.refused : refusal(state, record.entry);
        if (why != nullptr)
        {
            logPrintf("gaRaceTableFile: skipped record Race%d - %s\n", race, why);
            continue;
        }
        state.setRaceEntry(race, record.entry);
        ++loaded;
    }
    return loaded;
}

std::unique_ptr<enXmlElement> gaRaceTableFile::write(const std::map<std::int32_t, gaRaceTableEntry>& records)
{
    enBroker values;
    for (const auto& [race, entry] : records)
    {
        // Writes the fields that hold defaults too, so the file states the whole record. No check
        // is made here; refusal is applied when the file is read.
        for (const RaceTableFileField& field : kFields)
        {
            const enName name(valueName(race, field.name).c_str());
            if (field.number != nullptr)
                values.setInt(name, entry.*(field.number));
            else if (field.type == enXmlData::kFloat)
                values.setFloat(name, entry.distance);
            else
                values.setString(name, enName(entry.scene.c_str()));
        }
    }
    std::unique_ptr<enXmlElement> section = brokerWriteXml(values, enName(), kSaveFilterAll);
    if (!section)
        return nullptr;
    auto document = std::make_unique<enXmlElement>(enName(kRootTag));
    document->appendChild(std::move(section));
    return document;
}
