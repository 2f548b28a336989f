// Player progress: the index arithmetic of cups and championships, the key
// of every list entry, the resets, indices outside the lists, and which
// progress keys the "PlayerState" save group writes.

#include "game/race/data/gaProgress.h"

#include "core/broker/enBrokerXml.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/tests/enGameFileTestTools.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/data/tests/gaBrokerTest.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// Sets progress values through gaProgress and looks them up in the broker under literal key
// strings, so the index functions, the lists of names and the stored type of a value are checked
// against each other. Tables of cases drive most tests: each row holds its expected result, and
// SCOPED_TRACE names the row that failed. The tests share one progress object and one broker, so a
// loop that reuses a value or a key has to clear or overwrite what the row before it left. The
// save test at the end uses another fixture and checks the written file instead.
class gaProgressTest : public gaBrokerTest
{
protected:
    // Bound to the shared instance, not to a new object for each test; what it stores is checked
    // through the fixture's broker.
    gaProgress& progress = gaProgress::instance();
};

// The position in this array is the cup number given to cupRaceIndex, so the order matters:
// CalvekCup is number 1 and its first entry in tier 0 is index 4.
const char* const kCupNames[] = {"TorvelCup", "CalvekCup", "MireloCup", "SondralCup", "VethraCup"};
} // namespace

TEST_F(gaProgressTest, CupRaceIndicesCountFourEntriesACupAndTwentyATier)
{
    struct Case
    {
        // Race -1 stands for the cup as a whole, and 0 to 2 for its races.
        std::int32_t tier, kind, race, index;
    };
    // For kinds 0 to 4 the index is tier * 20 + kind * 4 + race + 1, so {2, 4, 2} gives 40 + 16 +
    // 3 = 59. Kind 5 gives 106 + race whatever the tier, even for 9 or -4. Any other kind, or a
    // tier outside 0 to 2 with a cup kind, gives -1.
    const Case cases[] = {
        {0, 0, -1, 0},  {0, 0, 0, 1},   {2, 4, 2, 59},   {1, 0, -1, 20},  {0, 1, -1, 4},   {3, 0, 0, -1},
        {-1, 2, 0, -1}, {0, 5, 0, 106}, {2, 5, 0, 106},  {9, 5, 0, 106},  {-4, 5, -1, 105}, {1, 5, 2, 108},
        {0, 6, 0, -1},  {1, -1, 0, -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.tier) + " " + std::to_string(test.kind) + " " + std::to_string(test.race));
        EXPECT_EQ(gaProgress::cupRaceIndex(test.tier, test.kind, test.race), test.index);
    }
}

TEST_F(gaProgressTest, ChampionshipStagesFollowTheirTiersOwnEntry)
{
    struct Case
    {
        std::int32_t tier, stage, index;
    };
    // The stages start at 60, behind the 60 cup entries, with eleven to a tier: {2, 1} gives 60 +
    // 2 * 11 + 1 = 83. Stage 0 is the tier's own entry, and a tier outside 0 to 2 gives -1.
    const Case cases[] = {{0, 0, 60}, {0, 10, 70}, {1, 0, 71}, {1, 10, 81}, {2, 1, 83}, {3, 1, -1}, {-1, 1, -1}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.tier) + " " + std::to_string(test.stage));
        EXPECT_EQ(gaProgress::korlanStageIndex(test.tier, test.stage), test.index);
    }
}

// The keys of the lists, checked at the broker: a fault in one list entry
// would put a result where no screen or save file looks.
TEST_F(gaProgressTest, EveryIndexWritesTheKeyOfItsListEntry)
{
    struct Case
    {
        const char* path;
        enXmlData::Type type;
        std::function<void()> set;
        std::function<bool()> readsBack;
    };
    // Writes index + 1 so that entry 0 also gets a value other than the 0 an empty entry reads as.
    // The inner lambdas copy index because they run after this call has returned, when a reference
    // to the parameter would dangle.
    auto win = [&](std::int32_t index, const char* path) {
        return Case{path, enXmlData::kInt, [=, this] { progress.setWinStatus(index, index + 1); },
                    [=, this] { return progress.getWinStatus(index) == index + 1; }};
    };
    // Whole numbers this small are exact in a float, so comparing with == is sound; index 39
    // stores and expects 139.
    auto best = [&](std::int32_t index, const char* path) {
        return Case{path, enXmlData::kFloat, [=, this] { progress.setBestTimes(index, 100.0f + index); },
                    [=, this] { return progress.getBestTimes(index) == 100.0f + index; }};
    };
    using Setter = void (gaProgress::*)(std::int32_t, bool);
    using Getter = bool (gaProgress::*)(std::int32_t);
    // Member pointers let one helper serve the three lists of flags. It writes true because an
    // entry that was never set already reads as false.
    auto flag = [&](Setter set, Getter get, std::int32_t index, const char* path) {
        return Case{path, enXmlData::kBool, [=, this] { (progress.*set)(index, true); },
                    [=, this] { return (progress.*get)(index); }};
    };
    // The rows pick the ends of each run of names, where an entry missing or added in a list would
    // shift the rest. Best times have an order of their own: Korlan stages at 0 to 9, then three
    // races a cup without tiers, so CalvekCup1 is 10 + 1 * 3 = 13, and the whole Korlan comes last
    // in the table at 39.
    const std::vector<Case> cases = {
        win(0, "Progress/WinStatus/Won_T1_TorvelCup"),
        win(1, "Progress/WinStatus/Won_T1_TorvelCup1"),
        win(3, "Progress/WinStatus/Won_T1_TorvelCup3"),
        win(4, "Progress/WinStatus/Won_T1_CalvekCup"),
        win(20, "Progress/WinStatus/Won_T2_TorvelCup"),
        win(59, "Progress/WinStatus/Won_T3_VethraCup3"),
        win(60, "Progress/WinStatus/Won_T1Korlan"),
        win(61, "Progress/WinStatus/Won_T1Korlan_Stage1"),
        win(70, "Progress/WinStatus/Won_T1Korlan_Stage10"),
        win(81, "Progress/WinStatus/Won_T2Korlan_Stage10"),
        win(82, "Progress/WinStatus/Won_T3Korlan"),
        win(92, "Progress/WinStatus/Won_T3Korlan_Stage10"),
        win(93, "Progress/WinStatus/Won_Challenge"),
        win(94, "Progress/WinStatus/Won_Challenge1"),
        win(104, "Progress/WinStatus/Won_Challenge11"),
        win(105, "Progress/WinStatus/Won_Invitation"),
        win(108, "Progress/WinStatus/Won_Invitation3"),
        best(0, "Progress/BestTimes/BestTime_Korlan_Stage1"),
        best(9, "Progress/BestTimes/BestTime_Korlan_Stage10"),
        best(10, "Progress/BestTimes/BestTime_TorvelCup1"),
        best(13, "Progress/BestTimes/BestTime_CalvekCup1"),
        best(24, "Progress/BestTimes/BestTime_VethraCup3"),
        best(25, "Progress/BestTimes/BestTime_Challenge1"),
        best(35, "Progress/BestTimes/BestTime_Challenge11"),
        best(36, "Progress/BestTimes/BestTime_Invitation1"),
        best(39, "Progress/BestTimes/BestTime_Korlan"),
        flag(&gaProgress::setUnlockedCars, &gaProgress::getUnlockedCars, 0, "Progress/UnlockedCars/T1CupCar1"),
        flag(&gaProgress::setUnlockedCars, &gaProgress::getUnlockedCars, 8, "Progress/UnlockedCars/T3CupCar3"),
        flag(&gaProgress::setUnlockedCars, &gaProgress::getUnlockedCars, 11, "Progress/UnlockedCars/T3KorlanCar"),
        flag(&gaProgress::setUnlockedCars, &gaProgress::getUnlockedCars, 12, "Progress/UnlockedCars/ChallengeCar"),
        flag(&gaProgress::setUnlockedCars, &gaProgress::getUnlockedCars, 13, "Progress/UnlockedCars/Invitation"),
        flag(&gaProgress::setUnlockedCars, &gaProgress::getUnlockedCars, 15, "Progress/UnlockedCars/Bonus2"),
        flag(&gaProgress::setOpenedModes, &gaProgress::getOpenedModes, 0, "Progress/OpenedModes/T2Cup"),
        flag(&gaProgress::setOpenedModes, &gaProgress::getOpenedModes, 2, "Progress/OpenedModes/T1Korlan"),
        flag(&gaProgress::setOpenedModes, &gaProgress::getOpenedModes, 5, "Progress/OpenedModes/Invitation"),
        flag(&gaProgress::setCheats, &gaProgress::getCheats, 0, "Progress/Cheats/UnlockCars"),
        flag(&gaProgress::setCheats, &gaProgress::getCheats, 3, "Progress/Cheats/UnlockChallenges"),
        flag(&gaProgress::setCheats, &gaProgress::getCheats, 6, "Progress/Cheats/UnlockAll"),
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path);
        test.set();
        // Looks at the literal path, since reading back alone would also pass with a wrong key:
        // setter and getter would agree on the same wrong entry.
        EXPECT_EQ(broker.getEntry(enName(test.path))->getType(), test.type);
        EXPECT_TRUE(test.readsBack());
    }
}

// Every cup race the index arithmetic names holds the word of that cup and race.
TEST_F(gaProgressTest, EveryCupRaceIndexNamesItsOwnCupAndRace)
{
    for (std::int32_t tier = 0; tier < 3; ++tier)
    {
        for (std::int32_t cup = 0; cup < 5; ++cup)
        {
            for (std::int32_t race = -1; race < 3; ++race)
            {
                // Tier and race count from 0 in the index but from 1 in the key, and race -1 adds
                // no number. Tier 1, cup 1, race 1 is index 26 and the key ends in
                // Won_T2_CalvekCup2.
                std::string key = "Progress/WinStatus/Won_T" + std::to_string(tier + 1) + "_" + kCupNames[cup];
                if (race >= 0)
                    key += std::to_string(race + 1);
                SCOPED_TRACE(key);
                // Each pass writes the same 2, so the broker is emptied first; otherwise a value
                // left by an earlier pass could hide a write to the wrong key.
                broker.clear();
                progress.setWinStatus(gaProgress::cupRaceIndex(tier, cup, race), 2);
                EXPECT_EQ(broker.getInt(enName(key.c_str())), 2);
            }
        }
        for (std::int32_t stage = 0; stage <= 10; ++stage)
        {
            std::string key = "Progress/WinStatus/Won_T" + std::to_string(tier + 1) + "Korlan";
            if (stage > 0)
                key += "_Stage" + std::to_string(stage);
            SCOPED_TRACE(key);
            // Writes 3, which cannot be mistaken for the 2 left over from the cup loop.
            progress.setWinStatus(gaProgress::korlanStageIndex(tier, stage), 3);
            EXPECT_EQ(broker.getInt(enName(key.c_str())), 3);
        }
    }
}

// Entry 13 of the unlocked cars and entry 5 of the opened modes both end in the word Invitation
// and differ just in their group. Setting or clearing one must leave the other as it was.
TEST_F(gaProgressTest, TheInvitationWordServesTwoListsUnderTwoKeys)
{
    progress.setUnlockedCars(13, true);
    EXPECT_TRUE(progress.getUnlockedCars(13));
    EXPECT_FALSE(progress.getOpenedModes(5));
    progress.setOpenedModes(5, true);
    progress.setUnlockedCars(13, false);
    EXPECT_TRUE(progress.getOpenedModes(5));
}

TEST_F(gaProgressTest, ResetsGiveEveryEntryItsEmptyValue)
{
    // An emptied best time is 600, not 0, because a time of 0 could never be beaten by a lower
    // one.
    progress.resetBestTimes();
    for (std::int32_t index = 0; index < gaProgress::kBestTimesCount; ++index)
        EXPECT_EQ(progress.getBestTimes(index), 600.0f) << index;

    // Fills the whole list first, so an entry that resetAll skipped would still read 1 below.
    for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
        progress.setWinStatus(index, 1);
    progress.setUnlockedCars(15, true);
    progress.setOpenedModes(0, true);
    progress.setCheats(6, true);
    // Stands in for a real time, to show that resetAll covers the best times as well as the flags
    // and wins.
    progress.setBestTimes(39, 123.0f);
    progress.resetAll();
    for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
        EXPECT_EQ(progress.getWinStatus(index), 0) << index;
    for (std::int32_t index = 0; index < gaProgress::kUnlockedCarsCount; ++index)
        EXPECT_FALSE(progress.getUnlockedCars(index)) << index;
    for (std::int32_t index = 0; index < gaProgress::kOpenedModesCount; ++index)
        EXPECT_FALSE(progress.getOpenedModes(index)) << index;
    for (std::int32_t index = 0; index < gaProgress::kCheatsCount; ++index)
        EXPECT_FALSE(progress.getCheats(index)) << index;
    EXPECT_EQ(progress.getBestTimes(39), 600.0f);
    // The getter gives false both for a stored false and for an empty entry, so the type is what
    // tells them apart.
    EXPECT_EQ(broker.getEntry(enName("Progress/Cheats/UnlockAll"))->getType(), enXmlData::kBool)
        << "a reset writes the value, not an empty entry";
}

// Game modes compute indices from broker values: an unknown class or cup
// gives -1, which must neither read a stray value nor write anywhere.
TEST_F(gaProgressTest, AnIndexOutsideItsListReadsEmptyAndWritesNothing)
{
    struct Case
    {
        const char* group;
        std::int32_t size;
        std::function<void(std::int32_t)> set;
        // Empty means 0 or false here. For best times it is 0, not 600, because no reset runs in
        // this test.
        std::function<bool(std::int32_t)> readsEmpty;
    };
    const std::vector<Case> cases = {
        {"WinStatus", gaProgress::kWinStatusCount, [&](std::int32_t i) { progress.setWinStatus(i, 1); },
         [&](std::int32_t i) { return progress.getWinStatus(i) == 0; }},
        {"UnlockedCars", gaProgress::kUnlockedCarsCount, [&](std::int32_t i) { progress.setUnlockedCars(i, true); },
         [&](std::int32_t i) { return !progress.getUnlockedCars(i); }},
        {"OpenedModes", gaProgress::kOpenedModesCount, [&](std::int32_t i) { progress.setOpenedModes(i, true); },
         [&](std::int32_t i) { return !progress.getOpenedModes(i); }},
        {"Cheats", gaProgress::kCheatsCount, [&](std::int32_t i) { progress.setCheats(i, true); },
         [&](std::int32_t i) { return !progress.getCheats(i); }},
        {"BestTimes", gaProgress::kBestTimesCount, [&](std::int32_t i) { progress.setBestTimes(i, 42.0f); },
         [&](std::int32_t i) { return progress.getBestTimes(i) == 0.0f; }},
    };
    for (const Case& test : cases)
    {
        // One below the list, one past its end, and the two extremes, where arithmetic on the
        // index before the range check could overflow.
        for (std::int32_t index : {-1, test.size, INT32_MIN, INT32_MAX})
        {
            SCOPED_TRACE(std::string(test.group) + " " + std::to_string(index));
            // Counted anew for each index and compared before the reads of valid entries below, so
            // entries made by those reads cannot disturb the result.
            const int entriesBefore = broker.getEntryCount();
            test.set(index);
            EXPECT_TRUE(test.readsEmpty(index));
            EXPECT_EQ(broker.getEntryCount(), entriesBefore) << "no entry made";
            // The first and last entries must still be empty, which rules out a bad index being
            // clamped or wrapped into the list.
            EXPECT_TRUE(test.readsEmpty(0));
            EXPECT_TRUE(test.readsEmpty(test.size - 1));
        }
    }
}

TEST_F(gaProgressTest, TheCurrentChallengeCountsFromRaceTwentyFive)
{
    gaRaceData::instance().setRaceId(25);
    EXPECT_EQ(progress.currentChallenge(), 0);
    gaRaceData::instance().setRaceId(35);
    EXPECT_EQ(progress.currentChallenge(), 10);
    // The result counts from 0 while the keys count from 1: race 35 gives 35 - 25 = 10, which is
    // index 94 + 10 = 104 and the key Won_Challenge11.
    progress.setWinStatus(gaProgress::kWinFirstChallenge + progress.currentChallenge(), 1);
    EXPECT_EQ(broker.getInt(enName("Progress/WinStatus/Won_Challenge11")), 1);
}

namespace
{
// Built on GameFileTest for its file helpers, so it has no progress member and the test fetches
// the instance itself.
class gaProgressSaveTest : public GameFileTest
{
};
} // namespace

// Only what the group's file declared carries the player-state flag, so a
// progress key set but never declared lives for the run and is not saved.
TEST_F(gaProgressSaveTest, ThePlayerStateGroupSavesTheDeclaredKeysOnly)
{
    enGameFileManager& files = enGameFileManager::instance();
    writeGame("Game", value("Game/Value", "Int", "1"));
    // Declares the entry of the whole cup and leaves out that of its first race. Its value of 0
    // differs from the 2 set later, so finding 2 in the file proves that the new value was saved.
    writeRaw("PlayerState", "<Game>\r\n<Broker>\r\n"
                            "<Value Name=\"Progress/WinStatus/Won_T1_TorvelCup\" Type=\"Int\" Value=\"0\" "
                            "SaveOptions=\"False\" SavePlayerState=\"True\"/>\r\n"
                            "</Broker>\r\n</Game>\r\n");
    files.addSaveGroup(enName("Game"), true, true);
    files.addSaveGroup(enName("PlayerState"), false, true);

    gaProgress& progress = gaProgress::instance();
    // Set after the groups are added, so the 2 replaces the declared 0 and the 3 goes to a key the
    // file does not name.
    progress.setWinStatus(0, 2);
    progress.setWinStatus(1, 3);
    files.saveGame(enName("PlayerState"), kSaveFilterPlayerState);
    // Has to come between the save request and the reading of the file.
    serve();

    const std::string saved = fileTest::readAll("DataGame/PlayerState.xml");
    EXPECT_NE(saved.find("Name=\"Progress/WinStatus/Won_T1_TorvelCup\" Type=\"Int\" Value=\"2\""), std::string::npos)
        << saved;
    // The trailing 1 matters: without it the search would also match the declared key, which is
    // saved.
    EXPECT_EQ(saved.find("Won_T1_TorvelCup1"), std::string::npos) << saved;
    EXPECT_EQ(progress.getWinStatus(1), 3) << "held for the run";
}

// Each mode is open when its own opened flag, its own cheat or the unlock-all cheat is set. A
// cheat for something else, such as the cups, must open neither.
TEST_F(gaProgressTest, AModeOpensByProgressByItsOwnCheatOrByUnlockAll)
{
    struct Case
    {
        const char* what;
        std::int32_t mode;  // opened, -1 none
        std::int32_t cheat; // on, -1 none
        bool korlan;
        bool invitation;
    };
    const Case cases[] = {
        {"nothing", -1, -1, false, false},
        {"Korlan tier 1 won", gaProgress::kOpenedT1Korlan, -1, true, false},
        {"invitation won", gaProgress::kOpenedInvitation, -1, false, true},
        {"the Korlan cheat", -1, gaProgress::kUnlockKorlans, true, false},
        {"the invitation cheat", -1, gaProgress::kUnlockInvitation, false, true},
        {"unlock all", -1, gaProgress::kUnlockAll, true, true},
        {"another cheat", -1, gaProgress::kUnlockCups, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Writes all the flags in each pass, so nothing carries over from the row before. A mode
        // of -1 matches no index and leaves them all false; the cheats below work the same way.
        for (std::int32_t i = 0; i < gaProgress::kOpenedModesCount; ++i)
            progress.setOpenedModes(i, i == c.mode);
        for (std::int32_t i = 0; i < gaProgress::kCheatsCount; ++i)
            progress.setCheats(i, i == c.cheat);
        EXPECT_EQ(progress.isKorlanOpen(), c.korlan);
        EXPECT_EQ(progress.isInvitationOpen(), c.invitation);
        // Asks about one cheat in each row: it answers true for that cheat itself and for unlock
        // all, and false for the Korlan and invitation cheats.
        EXPECT_EQ(progress.cheatUnlocks(gaProgress::kUnlockCups),
                  c.cheat == gaProgress::kUnlockCups || c.cheat == gaProgress::kUnlockAll);
    }
}
