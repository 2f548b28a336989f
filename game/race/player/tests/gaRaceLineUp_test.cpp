// Line-ups drawn from the roster and the unlocked extra cars, and the best
// times kept after a quick race with the "PlayerState" save they cause.

#include "game/race/player/gaRaceLineUp.h"

#include "core/broker/enBrokerXml.h"
#include "core/sim/enRandom.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/tests/enGameFileTestTools.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/data/tests/gaBrokerTest.h"
#include "game/race/player/gaDrawDeck.h"
#include "game/race/player/gaPlayerState.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Checks how opponents are dealt into race slots and when a quick race's time replaces the stored
// best. The line-up cases call the builder and read the slots back through the race data, and ask
// the broker itself whether a slot was written at all. Exact draws are predicted by copying the
// shared random generator before the build and shuffling the same deck with the copy's next
// number. Broker values last until a case clears them, so a second build can find the first one's
// slots. The result cases start from a known best time in memory and on disk, then compare both.
class gaRaceLineUpTest : public gaBrokerTest
{
protected:
    // The car numbers of the slots, checking each slot's class on the way.
    std::vector<std::int32_t> cars(std::int32_t first, std::int32_t count)
    {
        std::vector<std::int32_t> ids;
        for (std::int32_t slot = first; slot < first + count; ++slot)
        {
            const std::int32_t car = race.getCarId(slot);
            // Compared with the class the player state gives for that car, so a slot with the
            // right car but another car's class fails too.
            EXPECT_EQ(race.getCarClass(slot), gaPlayerState::instance().getCarClass(car)) << "slot " << slot;
            ids.push_back(car);
        }
        return ids;
    }

    bool slotWritten(std::int32_t slot)
    {
        // Asks whether the value exists instead of reading it: car 0 is a valid draw, so a number
        // alone could not tell an untouched slot from a filled one.
        return broker.isDefined(enName(("Race/Car" + std::to_string(slot) + "/CarID").c_str()));
    }

    // Works on a copy, so the caller's list keeps its draw order.
    static std::vector<std::int32_t> sorted(std::vector<std::int32_t> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    void unlockAllExtras()
    {
        // Together these unlocks put cars 22 to 25 within reach of a deck; the cases further down
        // show unlock 12 alone adding car 23.
        for (const std::int32_t unlock : {11, 12, 13, 14})
            gaProgress::instance().setUnlockedCars(unlock, true);
    }

    gaRaceData& race = gaRaceData::instance();
    gaRaceLineUp& lineUp = gaRaceLineUp::instance();
};
} // namespace

TEST_F(gaRaceLineUpTest, AQuickRaceDrawsTheOtherCarsOfTheClassOnceACycle)
{
    // Slots 1 to 3 in class 0, with the player in car 2. The class has cars 0 to 3, so the deck is
    // 0, 1 and 3, and three draws use it up exactly.
    lineUp.buildQuickRace(1, 3, 0, 2, -1);
    EXPECT_EQ(sorted(cars(1, 3)), (std::vector<std::int32_t>{0, 1, 3}));
    EXPECT_FALSE(slotWritten(0)) << "the player's slot stays";
    EXPECT_FALSE(slotWritten(4));

    // Five opponents: a full cycle, then two cars of a new one.
    broker.clear();
    lineUp.buildQuickRace(1, 5, 0, 2, -1);
    const std::vector<std::int32_t> drawn = cars(1, 5);
    // The braces build a vector from two iterators, which cannot convert to numbers, so this is
    // the first three draws and not a list of two elements.
    EXPECT_EQ(sorted({drawn.begin(), drawn.begin() + 3}), (std::vector<std::int32_t>{0, 1, 3}));
    for (std::size_t i = 3; i < 5; ++i)
        EXPECT_TRUE(drawn[i] == 0 || drawn[i] == 1 || drawn[i] == 3) << drawn[i];
    // Both draws belong to the second cycle, so they must differ. Indexes 2 and 3 lie on either
    // side of the new shuffle and are not compared.
    EXPECT_NE(drawn[3], drawn[4]);

    // Two players: both cars stay out of the deck.
    broker.clear();
    // The players hold cars 3 and 0, which leaves 1 and 2 for slots 2 and 3.
    lineUp.buildQuickRace(2, 2, 0, 3, 0);
    EXPECT_EQ(sorted(cars(2, 2)), (std::vector<std::int32_t>{1, 2}));
}

// The deck's order decides the draws, so the extras must join in their order.
TEST_F(gaRaceLineUpTest, AT3QuickRaceAddsTheUnlockedExtrasInTheirOrder)
{
    unlockAllExtras();
    // A copy, so that predicting the shuffle does not advance the shared generator. Drawing from
    // the shared one here would give the build a different seed.
    enRandom random = enRandom::instance();
    // The T3 roster cars without the player's car 5, then the extras. The list must have the
    // deck's order before the shuffle, as the same seed applied to another order gives other
    // draws.
    std::vector<std::int32_t> expected{4, 6, 7, 23, 24, 25, 22};
    gaDrawDeck::shuffle(expected, static_cast<std::uint32_t>(random.getIntRange(0, 65535)));
    // Cards are drawn from the end of the shuffled deck, so the first slot gets its last card.
    std::reverse(expected.begin(), expected.end());

    lineUp.buildQuickRace(1, 7, 2, 5, -1);
    EXPECT_EQ(cars(1, 7), expected);

    struct Case
    {
        const char* name;
        std::vector<std::int32_t> unlocks;
        std::int32_t carClass;
        std::vector<std::int32_t> deck;
    };
    // Car 5 is the player's and so is missing from the T3 decks, while the T1 deck keeps all four
    // of its cars. Class 4 draws on the same roster cars as class 2.
    const Case cases[] = {
        {"nothing unlocked", {}, 2, {4, 6, 7}},
        {"the challenge car", {12}, 2, {4, 6, 7, 23}},
        {"the invitation and the T3 championship", {13, 11}, 4, {4, 6, 7, 22, 24}},
        {"extras never join T1", {11, 12, 13, 14}, 0, {0, 1, 2, 3}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Also drops the unlocks of the case before, and at first those of unlockAllExtras. If
        // they stayed, "nothing unlocked" could draw an extra.
        broker.clear();
        for (const std::int32_t unlock : test.unlocks)
            gaProgress::instance().setUnlockedCars(unlock, true);
        // As many slots as cards makes one full cycle, so the sorted slots are the whole deck and
        // an extra that should not be there cannot stay undrawn.
        const auto count = static_cast<std::int32_t>(test.deck.size());
        lineUp.buildQuickRace(1, count, test.carClass, 5, -1);
        EXPECT_EQ(sorted(cars(1, count)), test.deck);
    }
}

TEST_F(gaRaceLineUpTest, NoCardWritesNoSlotAndNoSlotLiesBeyondTheRace)
{
    // Remembered to show that a class without cards uses up no random number, which would shift
    // later draws.
    const std::int32_t state = enRandom::instance().getState();
    for (const std::int32_t carClass : {1, 3, -1})
    {
        SCOPED_TRACE(carClass);
        lineUp.buildQuickRace(1, 3, carClass, 4, -1);
        for (std::int32_t slot = 0; slot < 4; ++slot)
            EXPECT_FALSE(slotWritten(slot)) << slot;
    }
    EXPECT_EQ(enRandom::instance().getState(), state);

    // Five cars from slot 6 would reach slot 10, but slot 7 is the last of a race, so two are
    // written and the rest dropped.
    lineUp.buildQuickRace(6, 5, 0, -1, -1);
    EXPECT_TRUE(slotWritten(6));
    EXPECT_TRUE(slotWritten(7));
    EXPECT_FALSE(slotWritten(8));
    // Asks for slots -2, -1 and 0, of which only 0 exists.
    lineUp.buildQuickRace(-2, 3, 0, -1, -1);
    EXPECT_TRUE(slotWritten(0));
    EXPECT_FALSE(slotWritten(-1));
    EXPECT_FALSE(slotWritten(1));
    // First slot plus count does not fit in 32 bits here. Slot 1 is the one checked because the
    // calls above left it unwritten, while 0, 6 and 7 are still filled.
    lineUp.buildQuickRace(2147483647, 2147483647, 0, -1, -1);
    EXPECT_FALSE(slotWritten(1));
}

TEST_F(gaRaceLineUpTest, ARaceWithoutPlayersFillsEverySlotFromTheRosterAndTheUnlockedExtras)
{
    // Six draws from a roster of eight stay inside one cycle, so no car may repeat.
    race.setNumCars(6);
    lineUp.buildForRace(true);
    const std::vector<std::int32_t> drawn = sorted(cars(0, 6));
    EXPECT_GE(drawn.front(), 0);
    EXPECT_LE(drawn.back(), 7);
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end()) << "no car twice in one cycle";
    EXPECT_FALSE(slotWritten(6));

    unlockAllExtras();
    race.setNumCars(100);
    // Copied after the first build, because that build has already drawn from the shared
    // generator.
    enRandom random = enRandom::instance();
    std::vector<std::int32_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 23, 24, 25, 22};
    gaDrawDeck::shuffle(expected, static_cast<std::uint32_t>(random.getIntRange(0, 65535)));
    std::reverse(expected.begin(), expected.end());
    // Cut only after the reversal, which leaves the first eight draws of the twelve-card deck.
    // Cutting earlier would keep the cards that are drawn last.
    expected.resize(gaRaceLineUp::kMaxCars);
    lineUp.buildForRace(false);
    EXPECT_EQ(cars(0, gaRaceLineUp::kMaxCars), expected);
    EXPECT_FALSE(slotWritten(gaRaceLineUp::kMaxCars)) << "a race holds eight cars";
}

namespace
{
constexpr const char* kBestTimeKey = "Progress/BestTimes/BestTime_Korlan_Stage4"; // race 3

class gaQuickRaceResultTest : public GameFileTest
{
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        writeGame("Game", value("Game/Value", "Int", "1"));
        // The file holds 120 for race 3, the same best that each case sets in memory.
        writeRaw("PlayerState", kStored);
        files.addSaveGroup(enName("Game"), true, true);
        files.addSaveGroup(enName("PlayerState"), false, true);
    }

    std::string savedFile() { return fileTest::readAll("DataGame/PlayerState.xml"); }

    // Compared as a whole when nothing may be saved, so a rewrite that changes any character is
    // noticed.
    static constexpr const char* kStored =
        "<Game>\r\n<Broker>\r\n"
        "<Value Name=\"Progress/BestTimes/BestTime_Korlan_Stage4\" Type=\"Float\" Value=\"120\" "
        "SaveOptions=\"False\" SavePlayerState=\"True\"/>\r\n"
        "</Broker>\r\n</Game>\r\n";

    enGameFileManager& files = enGameFileManager::instance();
};
} // namespace

TEST_F(gaQuickRaceResultTest, ATimeNoSlowerThanTheBestIsKeptAndSaved)
{
    struct Case
    {
        const char* name;
        std::int32_t raceId;
        bool splitScreen;
        float first, second;
        float best;
        bool saved;
    };
    // The times are tried in turn against the best so far, starting from 120. With 130 and 110 the
    // first fails and the second sets 110; with 100 and 110 the first sets 100 and the second then
    // fails. Without split screen the second time does not count, as the 50 beside the slower 130
    // shows.
    const Case cases[] = {
        {"equal to the best", 3, false, 120.0f, 0.0f, 120.0f, true},
        {"faster", 3, false, 95.5f, 0.0f, 95.5f, true},
        {"slower", 3, false, 130.0f, 50.0f, 120.0f, false},
        {"split screen: the second beats the best", 3, true, 130.0f, 110.0f, 110.0f, true},
        {"split screen: the second against the first's new best", 3, true, 100.0f, 110.0f, 100.0f, true},
        {"split screen: both faster, the second more", 3, true, 115.0f, 110.0f, 110.0f, true},
        {"split screen: both slower", 3, true, 121.0f, 122.0f, 120.0f, false},
        {"a race number without a best time", 40, false, 1.0f, 0.0f, 120.0f, false},
        {"a negative race number", -1, false, 1.0f, 0.0f, 120.0f, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // File and memory both go back to 120, since an earlier case may have stored a faster
        // time.
        writeRaw("PlayerState", kStored);
        gaProgress::instance().setBestTimes(3, 120.0f);
        gaRaceData::instance().setRaceId(test.raceId);
        gaFrontendSettings::instance().setSplitScreen(test.splitScreen);
        gaCompetitorTable::instance().setCompetitorRaceTime(0, test.first);
        gaCompetitorTable::instance().setCompetitorRaceTime(1, test.second);

        gaRaceLineUp::instance().recordQuickRaceResult();
        serve();

        // Race 3 is checked even when the result was recorded for race 40 or -1, so a bad number
        // that reached its entry would show.
        EXPECT_EQ(gaProgress::instance().getBestTimes(3), test.best);
        const std::string saved = savedFile();
        if (test.saved)
        {
            // Holds for the equal time too: the best is still 120, but the file must have been
            // written again.
            EXPECT_NE(saved, kStored);
            char value[64];
            // There is no closing quote after the number, so 95.5 is found whether the file spells
            // it 95.5 or 95.500000.
            std::snprintf(value, sizeof value, "Value=\"%g", test.best);
            EXPECT_NE(saved.find(std::string("Name=\"") + kBestTimeKey + "\" Type=\"Float\" " + value),
                      std::string::npos)
                << saved;
        }
        else
        {
            EXPECT_EQ(saved, kStored) << "nothing saved";
        }
    }
}
