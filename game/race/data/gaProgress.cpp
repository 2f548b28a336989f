/*
 * Maps small integer indices to broker entries under "Progress/" and reads, writes and resets
 * them. Five constant key lists are filled during static initialisation from tier, cup, stage and
 * race names. A word's position in its list is its index, so the order in which the builders push
 * words must agree with the sums in korlanStageIndex and cupRaceIndex and with the numbers in the
 * header. An accessor checks the index against its list, turns the stored text into an enName and
 * makes one typed broker call.
 */
#include "game/race/data/gaProgress.h"

#include "core/broker/enBroker.h"
#include "game/race/data/gaRaceData.h"

#include <array>
#include <string>
#include <vector>

namespace
{
constexpr std::int32_t kTierCount = 3;
constexpr std::int32_t kCupCount = 5;
constexpr std::int32_t kRacesPerCup = 3;
constexpr std::int32_t kStageCount = 10;
constexpr std::int32_t kChallengeCount = 11;
constexpr std::int32_t kInvitationRaces = 3;
// A cup takes one entry for the whole and one for each race, so 4; five cups make 20 per tier, and
// three tiers make the 60 at which the championships begin.
constexpr std::int32_t kEntriesPerCup = 1 + kRacesPerCup;
constexpr std::int32_t kEntriesPerTier = kEntriesPerCup * kCupCount;
constexpr std::int32_t kWinChampionship = kTierCount * kEntriesPerTier; // 60
constexpr std::int32_t kEntriesPerChampionship = 1 + kStageCount;
constexpr std::int32_t kInvitationKind = 5;
constexpr std::int32_t kFirstChallengeRace = 25;

// The order here is the cup number and the text is part of the key, so moving or renaming a cup
// makes its old results unreachable under the same index.
constexpr std::array<const char*, kCupCount> kCupNames = {"TorvelCup", "CalvekCup", "MireloCup", "SondralCup",
                                                          "VethraCup"};
// The header's count fixes the array size: a word too many does not compile, and a word too few
// leaves a null pointer from which wordsOf cannot make a std::string. The same holds for the two
// lists below.
constexpr std::array<const char*, gaProgress::kUnlockedCarsCount> kUnlockedCars = {
    "T1CupCar1", "T1CupCar2",   "T1CupCar3",   "T2CupCar1",   "T2CupCar2",    "T2CupCar3",  "T3CupCar1", "T3CupCar2",
    "T3CupCar3", "T1KorlanCar", "T2KorlanCar", "T3KorlanCar", "ChallengeCar", "Invitation", "Bonus1",    "Bonus2"};
constexpr std::array<const char*, gaProgress::kOpenedModesCount> kOpenedModes = {"T2Cup",    "T3Cup",    "T1Korlan",
                                                                                 "T2Korlan", "T3Korlan", "Invitation"};
constexpr std::array<const char*, gaProgress::kCheatsCount> kCheats = {
    "UnlockCars", "UnlockCups", "UnlockKorlans", "UnlockChallenges", "UnlockInvitation", "WonAll", "UnlockAll"};

// One group of keys: the prefix joined to each word of its list.
class KeyList
{
public:
    // Joins prefix and word once and keeps plain text. The enName is made later, in key(), so
    // building the lists before main interns nothing.
    KeyList(const char* prefix, const std::vector<std::string>& words)
    {
        m_keys.reserve(words.size());
        for (const std::string& word : words)
            m_keys.push_back(prefix + word);
    }

    std::int32_t size() const { return static_cast<std::int32_t>(m_keys.size()); }
    bool holds(std::int32_t index) const { return index >= 0 && index < size(); }
    // Does no range check: the caller must have tested holds(index) or be looping inside the list.
    enName key(std::int32_t index) const { return enName(m_keys[static_cast<std::size_t>(index)].c_str()); }

private:
    std::vector<std::string> m_keys;
};

// The push order defines the WinStatus indices. Adding a word anywhere but at the end shifts the
// ones after it, and the count must stay equal to kWinStatusCount: 60 + 33 + 12 + 4 = 109.
std::vector<std::string> winStatusWords()
{
    std::vector<std::string> words;
    for (std::int32_t tier = 0; tier < kTierCount; ++tier)
    {
        for (const char* cup : kCupNames)
        {
            // Tiers count from 0 in the index but from 1 in the text: tier 1, cup 2 is entry 20 +
            // 8 = 28, "Won_T2_MireloCup", and its first race is entry 29, "Won_T2_MireloCup1".
            const std::string whole = "Won_T" + std::to_string(tier + 1) + "_" + cup;
            words.push_back(whole);
            for (std::int32_t race = 1; race <= kRacesPerCup; ++race)
                words.push_back(whole + std::to_string(race));
        }
    }
    for (std::int32_t tier = 0; tier < kTierCount; ++tier)
    {
        // No underscore stands between tier and "Korlan", unlike the cups. Tier 2, stage 4 is
        // entry 60 + 22 + 4 = 86, "Won_T3Korlan_Stage4".
        const std::string whole = "Won_T" + std::to_string(tier + 1) + "Korlan";
        words.push_back(whole);
        for (std::int32_t stage = 1; stage <= kStageCount; ++stage)
            words.push_back(whole + "_Stage" + std::to_string(stage));
    }
    // Entry 93. The numbered words after it start at 1 while challenges count from 0, so challenge
    // 0 is "Won_Challenge1" at 94.
    words.emplace_back("Won_Challenge");
    for (std::int32_t challenge = 1; challenge <= kChallengeCount; ++challenge)
        words.push_back("Won_Challenge" + std::to_string(challenge));
    words.emplace_back("Won_Invitation");
    for (std::int32_t race = 1; race <= kInvitationRaces; ++race)
        words.push_back("Won_Invitation" + std::to_string(race));
    return words;
}

// Unlike WinStatus this list has no tiers, so a stage or cup race shares one time across the three
// tiers. The order follows the race ids, and the championship total comes last at 39, after the 10
// + 15 + 11 + 3 single races.
std::vector<std::string> bestTimeWords()
{
    std::vector<std::string> words;
    for (std::int32_t stage = 1; stage <= kStageCount; ++stage)
        words.push_back("BestTime_Korlan_Stage" + std::to_string(stage));
    // Cup 3, race 1 lands at 10 + 9 + 1 = 20, "BestTime_SondralCup2".
    for (const char* cup : kCupNames)
        for (std::int32_t race = 1; race <= kRacesPerCup; ++race)
            words.push_back(std::string("BestTime_") + cup + std::to_string(race));
    for (std::int32_t challenge = 1; challenge <= kChallengeCount; ++challenge)
        words.push_back("BestTime_Challenge" + std::to_string(challenge));
    for (std::int32_t race = 1; race <= kInvitationRaces; ++race)
        words.push_back("BestTime_Invitation" + std::to_string(race));
    words.emplace_back("BestTime_Korlan");
    return words;
}

template <std::size_t N> std::vector<std::string> wordsOf(const std::array<const char*, N>& list)
{
    return {list.begin(), list.end()};
}

// Made when the program starts, never changed.
const KeyList kWinStatusKeys("Progress/WinStatus/", winStatusWords());
const KeyList kUnlockedCarsKeys("Progress/UnlockedCars/", wordsOf(kUnlockedCars));
const KeyList kOpenedModesKeys("Progress/OpenedModes/", wordsOf(kOpenedModes));
const KeyList kCheatsKeys("Progress/Cheats/", wordsOf(kCheats));
const KeyList kBestTimesKeys("Progress/BestTimes/", bestTimeWords());

enBroker& progressBroker() { return enBroker::instance(); }

// Stages and races come from broker values, so the sums are made wide; one
// beyond an int is no index at all.
std::int32_t indexOrNone(std::int64_t index)
{
    // -1 fails holds() in every list, so a sum that does not fit ends as a read of the empty value
    // or a set that does nothing, not as a wrapped index that might hit a real entry.
    return index >= INT32_MIN && index <= INT32_MAX ? static_cast<std::int32_t>(index) : -1;
}

void setFlag(const KeyList& keys, std::int32_t index, bool value)
{
    if (keys.holds(index))
        progressBroker().setBool(keys.key(index), value);
}

// The range test comes first, so an index outside the list never reaches key() or the broker.
bool getFlag(const KeyList& keys, std::int32_t index) { return keys.holds(index) && progressBroker().getBool(keys.key(index)); }

void resetFlags(const KeyList& keys)
{
    for (std::int32_t index = 0; index < keys.size(); ++index)
        progressBroker().setBool(keys.key(index), false);
}
} // namespace

gaProgress& gaProgress::instance()
{
    static gaProgress* progress = new gaProgress;
    return *progress;
}

void gaProgress::setWinStatus(std::int32_t index, std::int32_t value)
{
    if (kWinStatusKeys.holds(index))
        progressBroker().setInt(kWinStatusKeys.key(index), value);
}

std::int32_t gaProgress::getWinStatus(std::int32_t index)
{
    return kWinStatusKeys.holds(index) ? progressBroker().getInt(kWinStatusKeys.key(index)) : 0;
}

void gaProgress::setUnlockedCars(std::int32_t index, bool unlocked) { setFlag(kUnlockedCarsKeys, index, unlocked); }
bool gaProgress::getUnlockedCars(std::int32_t index) { return getFlag(kUnlockedCarsKeys, index); }
void gaProgress::setOpenedModes(std::int32_t index, bool opened) { setFlag(kOpenedModesKeys, index, opened); }
bool gaProgress::getOpenedModes(std::int32_t index) { return getFlag(kOpenedModesKeys, index); }
void gaProgress::setCheats(std::int32_t index, bool on) { setFlag(kCheatsKeys, index, on); }
bool gaProgress::getCheats(std::int32_t index) { return getFlag(kCheatsKeys, index); }

// Asks for the single cheat first, then for kUnlockAll, so callers need not test the general cheat
// themselves.
bool gaProgress::cheatUnlocks(Cheat cheat) { return getCheats(cheat) || getCheats(kUnlockAll); }

bool gaProgress::isKorlanOpen() { return getOpenedModes(kOpenedT1Korlan) || cheatUnlocks(kUnlockKorlans); }

bool gaProgress::isInvitationOpen() { return getOpenedModes(kOpenedInvitation) || cheatUnlocks(kUnlockInvitation); }

void gaProgress::setBestTimes(std::int32_t index, float seconds)
{
    if (kBestTimesKeys.holds(index))
        progressBroker().setFloat(kBestTimesKeys.key(index), seconds);
}

float gaProgress::getBestTimes(std::int32_t index)
{
    return kBestTimesKeys.holds(index) ? progressBroker().getFloat(kBestTimesKeys.key(index)) : 0.0f;
}

std::int32_t gaProgress::korlanStageIndex(std::int32_t tier, std::int32_t stage)
{
    if (tier < 0 || tier >= kTierCount)
        return -1;
    // Tier 1, stage 3 gives 60 + 11 + 3 = 74. The stage is not checked here: stage 11 of tier 0
    // would give 71, the next tier's championship, so callers must keep it within 0 to 10.
    return indexOrNone(std::int64_t{kWinChampionship} + kEntriesPerChampionship * tier + stage);
}

std::int32_t gaProgress::cupRaceIndex(std::int32_t tier, std::int32_t kind, std::int32_t race)
{
    if (kind >= 0 && kind < kCupCount)
    {
        if (tier < 0 || tier >= kTierCount)
            return -1;
        // The 64-bit 1 comes first so that adding an extreme race cannot overflow; the products
        // stay small because tier and kind were checked. Tier 2, cup 4, race 2 gives 1 + 40 + 16 +
        // 2 = 59, the last cup entry.
        return indexOrNone(std::int64_t{1} + kEntriesPerTier * tier + kEntriesPerCup * kind + race);
    }
    if (kind == kInvitationKind)
        return indexOrNone(std::int64_t{kWinInvitation} + 1 + race);
    return -1;
}

std::int32_t gaProgress::currentChallenge()
{
    const std::int64_t challenge = std::int64_t{gaRaceData::instance().getRaceId()} - kFirstChallengeRace;
    // Subtracting 25 can pass the lower int limit but not the upper one, so one clamp is enough.
    // Race id 27 gives 2; ids below 25 give a negative number, which is no challenge.
    return challenge < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(challenge);
}

void gaProgress::resetWinStatus()
{
    // Runs to the header's count without holds(), so the list must have at least that many words.
    for (std::int32_t index = 0; index < kWinStatusCount; ++index)
        progressBroker().setInt(kWinStatusKeys.key(index), 0);
}

void gaProgress::resetUnlockedCars() { resetFlags(kUnlockedCarsKeys); }
void gaProgress::resetOpenedModes() { resetFlags(kOpenedModesKeys); }
void gaProgress::resetCheats() { resetFlags(kCheatsKeys); }

void gaProgress::resetBestTimes()
{
    // Writes 600 rather than 0: a time never written reads 0.0, which is not the kNoBestTime mark
    // and would pass for an unbeatable time.
    for (std::int32_t index = 0; index < kBestTimesCount; ++index)
        progressBroker().setFloat(kBestTimesKeys.key(index), kNoBestTime);
}

void gaProgress::resetAll()
{
    resetWinStatus();
    resetUnlockedCars();
    resetOpenedModes();
    resetCheats();
    resetBestTimes();
}
