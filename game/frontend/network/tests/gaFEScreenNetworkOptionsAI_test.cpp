// The network race options: the page and arrows a race type opens with, the
// race type and parameter stored on select, the opponent count raised to
// one, and the pages killed before every change back to the lobby.

#include "game/frontend/network/gaFEScreenNetworkOptionsAI.h"

#include "framework/entities/enEntityManager.h"
#include "game/frontend/network/tests/gaNetworkScreenTest.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

// Checks how the options screen turns saved settings into a page, arrows and list positions, and
// how a selection turns them back into race type and parameter. The screen and the tests share the
// broker: start writes the mode and choices there, a test overwrites them as the lists would, and
// the next step acts on them. Mode 0 is the race page, whose first line is control 2; mode 1 is
// the checkpoint page, which begins at control 4. Page entities have to be live before the screen
// opens, and are built again with a new screen entity where a test runs several cases.
class gaFEScreenNetworkOptionsAITest : public gaNetworkScreenTest
{
protected:
    // One entity of each mode page, live.
    void makePages()
    {
        // Page n goes into entity group n + 2, so the four pages fill groups 2 to 5. Two of them
        // belong to modes not opened here and must stay hidden.
        for (std::int32_t page = 0; page < 4; ++page)
        {
            enEntity* entity = makeScreenEntity(("Page" + std::to_string(page)).c_str());
            entity->setGroup(2 + page);
            entity->set2d(std::make_unique<en2d>());
            pages[static_cast<std::size_t>(page)] = entity;
        }
        enEntityManager::instance().tick(); // takes the pages in among the live entities
    }

    gaFrontendSettings& settings = gaFrontendSettings::instance();
    gaRaceData& race = gaRaceData::instance();
    std::array<enEntity*, 4> pages{};
};

TEST_F(gaFEScreenNetworkOptionsAITest, ItOpensOnThePageOfTheRaceTypeWithItsArrows)
{
    struct Case
    {
        std::int32_t type, checkpoint, countdown;
        std::int32_t mode, active;
        std::array<std::int32_t, 6> arrows; // left and right of lines 1, 2-3, 2-2
    };
    // Type 0 is not a network type, yet it opens like type 9, on the race page.
    for (const Case& c : {Case{10, 1, 2, 1, 4, {1, 0, 1, 0, 1, 0}}, Case{0, 1, 2, 0, 2, {0, 1, 0, 0, 0, 0}},
                          Case{9, 0, 0, 0, 2, {0, 1, 0, 0, 0, 0}}, Case{10, 0, 1, 1, 4, {1, 0, 0, 1, 1, 1}}})
    {
        SCOPED_TRACE(c.type * 100 + c.checkpoint * 10 + c.countdown);
        // Clearing removes the old screen and pages, so the screen pointer and the pages are made
        // anew before anything uses them.
        enEntityManager::instance().clear();
        makeRootEntity(true);
        screen = makeScreenEntity("Screen");
        makePages();
        race.setRaceType(c.type);
        settings.setNetworkCheckpointMode(c.checkpoint);
        settings.setQuickRaceCountdownDifficulty(c.countdown);
        gaFEScreenNetworkOptionsAI ai;
        open(ai);
        EXPECT_EQ(intOf("Frontend/NetworkOptions/Mode"), c.mode);
        EXPECT_EQ(ai.getShownMode(), c.mode);
        for (std::int32_t page = 0; page < 4; ++page)
            EXPECT_EQ(visible(pages[static_cast<std::size_t>(page)]), page == c.mode) << page;
        EXPECT_EQ(intOf("UI/Active"), c.active);
        // Same order as the expected arrows: left before right, then line by line.
        const char* keys[] = {"LeftArrow1", "RightArrow1", "LeftArrow2-3", "RightArrow2-3", "LeftArrow2-2",
                              "RightArrow2-2"};
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(intOf(("Frontend/NetworkOptions/" + std::string(keys[k])).c_str()), c.arrows[k]) << keys[k];
        EXPECT_TRUE(boolOf("Frontend/NetworkOptions/Arrow1"));
        EXPECT_FALSE(boolOf("Frontend/NetworkOptions/Arrow2"));
    }
}

TEST_F(gaFEScreenNetworkOptionsAITest, AChangedModeSwapsThePageAndTheActiveLine)
{
    makePages();
    race.setRaceType(9);
    gaFEScreenNetworkOptionsAI ai;
    open(ai);
    // Stands in for the player moving the mode list; the page changes in the step that follows.
    broker.setInt(enName("Frontend/NetworkOptions/Mode"), 1);
    step(ai, Controller::kEventNone);
    EXPECT_FALSE(visible(pages[0]));
    EXPECT_TRUE(visible(pages[1]));
    EXPECT_EQ(intOf("UI/Active"), 4);
    // Control 30 belongs to the third line, so the marker has to move from Arrow1 to Arrow3 in the
    // next step.
    enUIBrokerAccess::instance().setActive(30);
    step(ai, Controller::kEventNone);
    EXPECT_FALSE(boolOf("Frontend/NetworkOptions/Arrow1"));
    EXPECT_TRUE(boolOf("Frontend/NetworkOptions/Arrow3"));
}

TEST_F(gaFEScreenNetworkOptionsAITest, NoOpponentsOpenAsOneAndTheListsAreWritten)
{
    settings.setQuickRaceNumOpponents(0);
    gaFEScreenNetworkOptionsAI ai;
    ai.start(*screen);
    EXPECT_EQ(settings.getQuickRaceNumOpponents(), 1);
    // The list position is the number of opponents less one, so one opponent is entry 0.
    EXPECT_EQ(intOf("Frontend/NetworkOptions/NumRocks"), 0);
    EXPECT_EQ(listOf("Frontend/NetworkOptions/ModeList"), (std::vector<std::string>{"RACE", "CHECKPOINT"}));
    EXPECT_EQ(listOf("Frontend/NetworkOptions/CheckpointList"),
              (std::vector<std::string>{"COOPERATIVE", "NON-COOPERATIVE"}));
    EXPECT_EQ(listOf("Frontend/NetworkOptions/CountdownDifficultyList").size(), 3u);
    EXPECT_EQ(listOf("Frontend/NetworkOptions/NumRocksList").size(), 4u);
}

// Saved choices past the lists' ends (a step below the lowest count
// overflowed here) open on entries of the lists.
TEST_F(gaFEScreenNetworkOptionsAITest, SavedChoicesOutsideTheListsOpenOnTheirEntries)
{
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        // One stored value goes into three settings whose lists hold four, two and three entries.
        // The value 4 is a valid count and opens on entry 3, but is past the end for the other
        // two, which stop at 1 and 2.
        std::int32_t stored;
        std::int32_t rocks, checkpoint, countdown;
    };
    for (const Case& c : {Case{kLeast, 0, 0, 0}, Case{kMost, 3, 1, 2}, Case{4, 3, 1, 2}, Case{-7, 0, 0, 0}})
    {
        SCOPED_TRACE(c.stored);
        settings.setQuickRaceNumOpponents(c.stored);
        settings.setNetworkCheckpointMode(c.stored);
        settings.setQuickRaceCountdownDifficulty(c.stored);
        gaFEScreenNetworkOptionsAI ai;
        ai.start(*screen);
        EXPECT_EQ(intOf("Frontend/NetworkOptions/NumRocks"), c.rocks);
        EXPECT_EQ(intOf("Frontend/NetworkOptions/Checkpoint"), c.checkpoint);
        EXPECT_EQ(intOf("Frontend/NetworkOptions/CountdownDifficulty"), c.countdown);
        // The corrected count is stored as well, not just shown: the largest integer becomes 3 + 1
        // = 4.
        EXPECT_EQ(settings.getQuickRaceNumOpponents(), c.rocks + 1) << "written back";
    }
}

TEST_F(gaFEScreenNetworkOptionsAITest, SelectStoresTheModeBackDoesNotAndBothKillThePages)
{
    struct Case
    {
        const char* title;
        std::int32_t mode, checkpoint, countdown;
        std::int32_t control; // 0: back
        // Type is 9 plus the mode. In checkpoint mode the parameter is the checkpoint choice times
        // 16 plus the countdown: 1 and 0 give 0x10, 0 and 2 give 2. In race mode the old 0x12
        // stays.
        std::int32_t type, param;
    };
    for (const Case& c : {Case{"race keeps the parameter", 0, 1, 1, 2, 9, 0x12},
                          Case{"cooperative, hard", 1, 0, 2, 4, 10, 2},
                          Case{"non-cooperative, easy, on the countdown line", 1, 1, 0, 30, 10, 0x10},
                          Case{"back stores nothing", 1, 0, 2, 0, 12, 0x12}})
    {
        SCOPED_TRACE(c.title);
        enEntityManager::instance().clear();
        makeRootEntity(true);
        screen = makeScreenEntity("Screen");
        makePages();
        // Neither mode stores type 12, so the back case can tell an untouched type from one
        // written again.
        race.setRaceType(12);
        race.setRaceParam(0x12);
        gaFEScreenNetworkOptionsAI ai;
        open(ai);
        // Set after opening, because start fills these entries from the settings and would
        // overwrite them.
        broker.setInt(enName("Frontend/NetworkOptions/Mode"), c.mode);
        broker.setInt(enName("Frontend/NetworkOptions/Checkpoint"), c.checkpoint);
        broker.setInt(enName("Frontend/NetworkOptions/CountdownDifficulty"), c.countdown);
        // Has to come before the selection: changing the mode also moves the active line, which
        // would otherwise undo the control chosen below.
        step(ai, Controller::kEventNone); // the mode's page, with its first line active
        if (c.control > 0)
            selectOn(ai, c.control);
        else
            step(ai, Controller::kEventBack);
        EXPECT_EQ(race.getRaceType(), c.type);
        EXPECT_EQ(race.getRaceParam(), c.param);
        // The hidden pages have to go too, not just the one on show.
        for (const enEntity* page : pages)
            EXPECT_TRUE(page->isKilled());
        EXPECT_EQ(changeOf(ai), sceneOf(34));
    }
}
