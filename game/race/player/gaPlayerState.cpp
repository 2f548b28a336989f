/*
 * Holds the roster, race and music tables and answers lookups by number. The instance fills its
 * roster and race tables from the constants below; after that setRaceEntry overwrites single races
 * and resetForTests runs the same build again. Car and race lookups return references into these
 * tables or to a static empty object, so a caller that needs a value to survive a later change
 * must copy it.
 */
#include "game/race/player/gaPlayerState.h"

namespace
{
// Cars 0 to 7 as the game has always had them; 22 to 25 are ours: the T3
// extras of the line-ups (22 the T3 championship's prize, 23 the challenges',
// 24 the invitation's, 25 a bonus), so they race in class 2 beside 4 to 7.
// The names are the vehicle parameter sets and models of the game's data.
const gaRosterCar kRoster[] = {
    {0, 0, 3, 3, 5, 7, 22, "TamsorVela", {0.837736f, 0.845283f, 0.724528f, 1.0f}},
    {1, 0, 3, 5, 4, 4, 17, "VorelliStrada", {0.962264f, 0.962264f, 0.0792453f, 1.0f}},
    {2, 0, 3, 4, 4, 4, 15, "KastenQR9", {0.649057f, 0.705660f, 0.720755f, 1.0f}},
    {3, 0, 4, 4, 5, 2, 20, "Bravik440T", {0.762264f, 0.784906f, 0.796226f, 1.0f}},
    {4, 2, 9, 9, 8, 7, 11, "OrlaneSirio", {0.128302f, 0.245283f, 0.483019f, 1.0f}},
    {5, 2, 7, 6, 8, 8, 3, "HeskettMarauder", {0.452830f, 0.626415f, 0.8f, 1.0f}},
    {6, 2, 8, 9, 7, 5, 25, "MiranKodiak", {0.739623f, 0.611321f, 0.105660f, 1.0f}},
    {7, 2, 6, 6, 8, 8, 0, "DuvalEpsilon", {0.0679245f, 0.535849f, 0.483019f, 1.0f}},
    {22, 2, 9, 8, 9, 8, 26, "MiranSteppe", {0.2f, 0.2f, 0.22f, 1.0f}},
    {23, 2, 8, 8, 8, 9, 27, "DuvalZenith", {0.85f, 0.1f, 0.1f, 1.0f}},
    {24, 2, 4, 3, 5, 10, 28, "PelloIceCreamVan", {0.98f, 0.85f, 0.9f, 1.0f}},
    {25, 2, 10, 10, 9, 6, 29, "KorlanPrototype", {0.95f, 0.6f, 0.05f, 1.0f}},
};
// rosterIndex counts on this layout: cars 0 to 7 at their own index, then the extra cars in number
// order. The assert checks the count, not the order, so a new row has to go where rosterIndex
// looks for it.
static_assert(std::size(kRoster) == gaPlayerState::kRosterCars + gaPlayerState::kExtraCars);

constexpr std::int32_t kFrance1 = 0;
constexpr std::int32_t kItaly2 = 3;

// The position is the track number. A list shorter than the count would still compile and leave
// null pointers at its end, which getMusicTrackName would hand out, so the names and
// kMusicTrackCount must grow together.
constexpr std::array<const char*, gaPlayerState::kMusicTrackCount> kMusicTracks{
    "Music/TitleScreen",  "Music/Frontend",    "Music/NothinToSay",     "Music/TooTuff",
    "Music/Finish2",      "Music/Feelin",      "Music/Micro",           "",
    "Music/BeachKorlan",  "Music/Wallpaper",   "Music/LongWayOff",      "Music/Cheeky",
    "Music/DarkKorlan",   "Music/EthnicNews",  "Music/HouseKorlan",     "Music/Creeper",
    "Music/TaxDisco",     "Music/HouseKorlansMistress", "Music/Assassin", "Music/Engineer",
    "Music/DigitalWreck", "Music/FatKorlan",   "Music/SpitPop",         "Music/ChemicalKorlan",
    "Music/Cake",         "Music/FarToGo",     "Music/SinisterBubble",  "Music/EasyHouse",
};

// Roster index of a car number, or -1.
std::int32_t rosterIndex(std::int32_t car)
{
    if (car >= 0 && car < gaPlayerState::kRosterCars)
        return car;
    // Car 24 becomes 8 + (24 - 22) = 10, its place in the roster; 8 to 21 match neither range and
    // end at -1.
    constexpr std::int32_t kLastExtraCar = gaPlayerState::kFirstExtraCar + gaPlayerState::kExtraCars - 1;
    if (car >= gaPlayerState::kFirstExtraCar && car <= kLastExtraCar)
        return gaPlayerState::kRosterCars + (car - gaPlayerState::kFirstExtraCar);
    return -1;
}
} // namespace

gaPlayerState& gaPlayerState::instance()
{
    static gaPlayerState* state = new gaPlayerState;
    return *state;
}

gaPlayerState::gaPlayerState() { build(); }

void gaPlayerState::build()
{
    std::copy(std::begin(kRoster), std::end(kRoster), m_roster.begin());
    // Clears every race first, so a rebuild also drops the records that setRaceEntry stored.
    m_races.fill(gaRaceTableEntry{});

    gaRaceTableEntry& france = m_races[kFrance1];
    france.image = 0;
    france.scene = "RaceTest/France1";
    france.distance = 5.0f;

    // Fields not set here keep the entry's defaults: distance 0 and no cars.
    gaRaceTableEntry& italy = m_races[kItaly2];
    italy.image = 3;
    italy.value2 = 2;
    italy.nameNumber = 3;
    italy.rating = 1;
    italy.scene = "RaceTest/Italy2";
}

const gaRosterCar& gaPlayerState::getCar(std::int32_t car) const
{
    // Static, because the returned reference must outlive the call.
    static const gaRosterCar kEmpty;
    const std::int32_t index = rosterIndex(car);
    return index < 0 ? kEmpty : m_roster[static_cast<std::size_t>(index)];
}

const gaRaceTableEntry& gaPlayerState::getRaceEntry(std::int32_t race) const
{
    static const gaRaceTableEntry kEmpty;
    if (race < 0 || race >= kRaceCount)
        return kEmpty;
    return m_races[static_cast<std::size_t>(race)];
}

const char* gaPlayerState::getMusicTrackName(std::int32_t track)
{
    if (track < 0 || track >= kMusicTrackCount)
        return "";
    return kMusicTracks[static_cast<std::size_t>(track)];
}

void gaPlayerState::setRaceEntry(std::int32_t race, const gaRaceTableEntry& entry)
{
    if (race >= 0 && race < kRaceCount)
        m_races[static_cast<std::size_t>(race)] = entry;
}

void gaPlayerState::resetForTests() { build(); }
