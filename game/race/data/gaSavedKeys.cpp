/*
 * Turns one table of key patterns into the set of broker values to save, and marks those values
 * for one of two save groups. The table is expanded once into plain names; isSaved, flagForSave
 * and declareFresh read that list, and the first two also match run-time keys by branch. Marking
 * ends in one place, flag, which sets the group's flag and level 0. flagForSave marks what the
 * broker already holds, while declareFresh writes the defaults first and so replaces present
 * values.
 */
#include "game/race/data/gaSavedKeys.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace
{
using Group = gaSavedKeys::Group;
constexpr Group kPS = Group::playerState;
constexpr Group kO = Group::options;
constexpr enXmlData::Type kInt = enXmlData::kInt;
constexpr enXmlData::Type kBool = enXmlData::kBool;
constexpr enXmlData::Type kFloat = enXmlData::kFloat;
constexpr enXmlData::Type kString = enXmlData::kString;

constexpr const char* kZero = "0";
constexpr const char* kFalse = "False";
constexpr const char* kNone = nullptr; // left undefined by fresh data

// A key, or a pattern whose one "%d" runs from first to last.
struct Row
{
    const char* pattern;
    Group group;
    enXmlData::Type type;
    // Points at a string literal, so copying the pointer into the expanded keys is enough; with
    // null no default is written.
    const char* fresh;
    int first = 0;
    int last = 0;
};

constexpr int kLastRow = 5;     // the result table's six rows
constexpr int kFirstClass = 1;  // "PlayerT1" .. "PlayerT3"
constexpr int kLastClass = 3;
constexpr int kLastJoystick = 15;
constexpr int kLastPlayer = 2;

// The order here is the order of keys(). A row must not lie under a branch of its own group, or
// flagForSave would collect the same value twice and return too high a count.
const Row kRows[] = {
    // The championship's resumable copy and the cars last chosen.
    {"Korlan/VehicleClass", kPS, kInt, kZero},
    {"Korlan/DifficultyLevel", kPS, kInt, kZero},
    {"Korlan/GameSaved", kPS, kBool, kFalse},
    {"Korlan/Stage", kPS, kInt, kZero},
    {"Korlan/SplitScreenMode", kPS, kBool, kFalse},
    {"Korlan/Car%d/CarID", kPS, kInt, kZero, 0, kLastRow},
    {"Korlan/Car%d/CarClass", kPS, kInt, kZero, 0, kLastRow},
    {"Korlan/Car%d/DriverID", kPS, kInt, kZero, 0, kLastRow},
    {"Korlan/Car%d/RaceTime", kPS, kFloat, kZero, 0, kLastRow},
    {"Korlan/Car%d/TotalTime", kPS, kFloat, kZero, 0, kLastRow},
    {"Korlan/Car%d/RacePosition", kPS, kInt, kZero, 0, kLastRow},
    {"Korlan/Car%d/TotalPosition", kPS, kInt, kZero, 0, kLastRow},
    {"Korlan/Car%d/Player", kPS, kBool, kFalse, 0, kLastRow},
    {"Korlan/PlayerT%dCar0", kPS, kInt, kZero, kFirstClass, kLastClass},
    {"Korlan/PlayerT%dCar1", kPS, kInt, kZero, kFirstClass, kLastClass},
    {"VandorCup/PlayerT%dCar0", kPS, kInt, kZero, kFirstClass, kLastClass},
    {"VandorCup/PlayerT%dCar1", kPS, kInt, kZero, kFirstClass, kLastClass},
    // The cup select's class and cup.
    {"Frontend/CupSelect/VandorCup", kPS, kInt, kZero},
    {"Frontend/VandorCup/CurrentClass", kPS, kInt, kZero},
    {"Frontend/VandorCup/CurrentCup", kPS, kInt, kZero},
    // The quick race's set-up.
    {"Frontend/QuickRace/Mode", kPS, kInt, kZero},
    {"Frontend/QuickRace/Track", kPS, kInt, kZero},
    {"Frontend/QuickRace/Car0", kPS, kInt, kZero},
    {"Frontend/QuickRace/Car1", kPS, kInt, kZero},
    {"Frontend/QuickRace/NumOpponents", kPS, kInt, kZero},
    {"Frontend/QuickRace/Difficulty", kPS, kInt, kZero},
    {"Frontend/QuickRace/CountdownDifficulty", kPS, kInt, kZero},
    // The game options and the names.
    {"Settings/SpeedUnits", kPS, kInt, kZero},
    {"Settings/Gearbox1", kPS, kInt, kZero},
    {"Settings/Gearbox2", kPS, kInt, kZero},
    {"Settings/Player1Name", kPS, kString, kNone},
    {"Settings/Player2Name", kPS, kString, kNone},
    {"Frontend/Name", kPS, kString, kNone},
    // The network car (none until chosen) and track.
    {"Frontend/Network/Car0", kPS, kInt, kNone},
    {"Frontend/Network/Track", kPS, kInt, kZero},
    // Audio: the three volumes, 0 to 1.
    {"Sound/Music/Volume", kO, kFloat, "0.8"},
    {"Sound/SFX/Volume", kO, kFloat, "0.8"},
    {"Sound/Engine/Volume", kO, kFloat, "0.8"},
    // The display mode, fresh as the renderer's own fallbacks.
    {"DirectX/Mode/Adapter", kO, kString, kNone},
    {"DirectX/Mode/Width", kO, kInt, "640"},
    {"DirectX/Mode/Height", kO, kInt, "480"},
    {"DirectX/Mode/Depth", kO, kInt, "16"},
    {"DirectX/Mode/Fullscreen", kO, kBool, kFalse},
    {"DirectX/Mode/PreferHardware", kO, kBool, kFalse},
    // Controllers: kinds, device maps and the force-feedback strength.
    {"Controller/Types/Joystick%d", kO, kInt, kNone, 0, kLastJoystick},
    {"Controller/DeviceMap/Player%d", kO, kString, kNone, 1, kLastPlayer},
    {"Controller/ForceFeedback/Strength", kO, kFloat, kNone},
};

// Keys made at run time under these branches: the progress, the vehicle
// set-up overrides ("Vehicles/<car>/Player1/Modifications/..."), the
// bindings and the graphics options.
struct Branch
{
    const char* prefix;
    const char* infix; // also somewhere after the prefix; "" for any
    Group group;
};
const Branch kBranches[] = {
    {"Progress/", "", kPS},
    {"Vehicles/", "/Player1/Modifications/", kPS},
    {"Vehicles/", "/Player2/Modifications/", kPS},
    {"Controller/Car/", "", kO},
    {"DirectX/Options/", "", kO},
};

// A pattern becomes one key per index: "Korlan/PlayerT%dCar0" with 1 to 3 gives PlayerT1Car0,
// PlayerT2Car0 and PlayerT3Car0 under "Korlan/", all with the row's group, type and default.
std::vector<gaSavedKeys::Key> expand()
{
    std::vector<gaSavedKeys::Key> keys;
    for (const Row& row : kRows)
    {
        const bool indexed = std::string_view(row.pattern).find("%d") != std::string_view::npos;
        // Without "%d" the upper end is first itself, so the loop runs exactly once.
        for (int index = row.first; index <= (indexed ? row.last : row.first); ++index)
        {
            std::string name(row.pattern);
            if (indexed)
                name.replace(name.find("%d"), 2, std::to_string(index));
            keys.push_back({std::move(name), row.group, row.type, row.fresh});
        }
    }
    return keys;
}

bool inBranch(std::string_view name, Group group)
{
    return std::any_of(std::begin(kBranches), std::end(kBranches), [&](const Branch& branch) {
        const std::string_view prefix(branch.prefix);
        // substr stops at the end of a name shorter than the prefix, which then fails the
        // comparison. The infix search starts after the prefix, so
        // "Vehicles/7/Player1/Modifications/x" matches but "Vehicles/Player1/Modifications/x" does
        // not: its "/Player1" begins at position 8 and the search at 9. An empty infix is found at
        // once.
        return branch.group == group && name.substr(0, prefix.size()) == prefix &&
               name.find(branch.infix, prefix.size()) != std::string_view::npos;
    });
}

void flag(enBroker& broker, enName key, Group group)
{
    if (group == kPS)
        broker.setPlayerStateFlag(key, true);
    else
        broker.setOptionsFlag(key, true);
    broker.setLevel(key, 0);
}

// The fresh text as the row's type; false when it does not read as one.
bool setFresh(enBroker& broker, enName key, enXmlData::Type type, const char* text)
{
    const std::string_view value(text);
    switch (type)
    {
    case enXmlData::kBool:
        // Only this exact text gives true; any other, "true" or "1" included, stores false and
        // still counts as read.
        broker.setBool(key, value == "True");
        return true;
    case enXmlData::kInt:
    {
        std::int32_t number = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc())
            return false;
        broker.setInt(key, number);
        return true;
    }
    case enXmlData::kFloat:
    {
        float number = 0.0f;
        // from_chars ignores the locale, so "0.8" reads the same where the decimal sign is a
        // comma. On failure nothing has been written.
        if (std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc())
            return false;
        broker.setFloat(key, number);
        return true;
    }
    case enXmlData::kString:
        broker.setString(key, enName(text));
        return true;
    default:
        return false;
    }
}
} // namespace

const std::vector<gaSavedKeys::Key>& gaSavedKeys::keys()
{
    // Built on the first call and kept for the run, so the returned reference stays valid for
    // callers.
    static const std::vector<Key> listed = expand();
    return listed;
}

bool gaSavedKeys::isSaved(enName key, Group group)
{
    const char* text = key.getText();
    if (text == nullptr)
        return false;
    const std::string_view name(text);
    const std::vector<Key>& listed = keys();
    // The group takes part in the match: "Settings/Gearbox1" is saved for playerState but not for
    // options.
    const bool found = std::any_of(listed.begin(), listed.end(),
                                   [&](const Key& k) { return k.group == group && k.name == name; });
    return found || inBranch(name, group);
}

const char* gaSavedKeys::groupName(Group group) { return group == kPS ? "PlayerState" : "options"; }

int gaSavedKeys::saveFilter(Group group)
{
    return group == kPS ? kSaveFilterPlayerState : kSaveFilterOptions;
}

std::int32_t gaSavedKeys::flagForSave(enBroker& broker, Group group)
{
    // Names are gathered first and flagged afterwards, so no entry is flagged while the scan by id
    // is still running.
    std::vector<enName> chosen;
    for (const Key& key : keys())
    {
        const enName name(key.name.c_str());
        if (key.group == group && broker.isDefined(name))
            chosen.push_back(name);
    }
    // Run-time keys have no list to look up, so the broker's entries are tested against the
    // branches. An id without an entry, or a name without text, is skipped before inBranch needs
    // the text.
    for (int id = 0; id < broker.getEntryCount(); ++id)
    {
        const enXmlData* entry = broker.findEntry(id);
        const char* text = entry != nullptr ? entry->getName().getText() : nullptr;
        if (text != nullptr && entry->getType() != enXmlData::kEmpty && inBranch(text, group))
            chosen.push_back(entry->getName());
    }
    for (enName key : chosen)
        flag(broker, key, group);
    return static_cast<std::int32_t>(chosen.size());
}

void gaSavedKeys::declareFresh(enBroker& broker, Group group)
{
    for (const Key& key : keys())
    {
        const enName name(key.name.c_str());
        // The order of the tests matters: group and null are settled before setFresh reads the
        // text, and flag runs only once a value is stored. For "DirectX/Mode/Width" the text "640"
        // is stored as Int 640 and flagged for options.
        if (key.group == group && key.fresh != nullptr && setFresh(broker, name, key.type, key.fresh))
            flag(broker, name, group);
    }
}
