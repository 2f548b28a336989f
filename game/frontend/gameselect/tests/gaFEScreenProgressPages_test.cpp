// The progress pages: each page's list of titles, the neighbour a move of
// the list opens, once, and select or back to the main menu.

#include "game/frontend/gameselect/gaFEScreenProgress2AI.h"
#include "game/frontend/gameselect/gaFEScreenProgress3AI.h"
#include "game/frontend/gameselect/gaFEScreenProgress4AI.h"
#include "game/frontend/gameselect/gaFEScreenProgressAI.h"

#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaProgress.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using ProgressPageMaker = std::function<std::unique_ptr<gaFEScreenProgressPageAI>()>;

// Wraps a page class in a function that makes a new one, so tables can list different classes side
// by side and each case gets an untouched page.
template <class Page>
ProgressPageMaker progressPageOf()
{
    return [] { return std::make_unique<Page>(); };
}
} // namespace

// Stands in for the list control: a test writes the chosen index to the broker and steps the page,
// which reads it from there.
class gaFEScreenProgressPagesTest : public gaFrontendSetupScreenTest
{
protected:
    // Reads back the list the page published. A missing list gives an empty vector and a title
    // without text gives "", so a failure shows as a difference and not as a crash.
    std::vector<std::string> titles()
    {
        std::vector<std::string> names;
        if (const enStringList* list = broker.getStringList(enName("Frontend/Progress/ClassList")))
        {
            for (const enString& name : *list)
                names.emplace_back(name.getText() ? name.getText() : "");
        }
        return names;
    }
    void moveListTo(enAI& page, std::int32_t value)
    {
        broker.setInt(enName("Frontend/Progress/Class"), value);
        // The step carries no event, so what the page does can only come from the new index.
        step(page, Controller::kEventNone);
    }
};

// A title is a text id with its variant, and start is the index of the page's own title. The first
// page has nobody before it and starts at 0; the others have their left neighbour at 0 and
// themselves at 1.
TEST_F(gaFEScreenProgressPagesTest, EachPageListsItsTitlesWithItsOwnInPlace)
{
    const struct
    {
        ProgressPageMaker make;
        std::int32_t screen;
        std::vector<std::pair<std::int32_t, std::int32_t>> titles;
        std::int32_t start;
    } cases[] = {{progressPageOf<gaFEScreenProgressAI>(), 8, {{30, 1}, {30, 2}}, 0},
                 {progressPageOf<gaFEScreenProgress2AI>(), 48, {{30, 1}, {30, 2}, {30, 3}}, 1},
                 {progressPageOf<gaFEScreenProgress3AI>(), 49, {{30, 2}, {30, 3}, {8, 3}}, 1},
                 {progressPageOf<gaFEScreenProgress4AI>(), 50, {{30, 3}, {8, 3}}, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        const std::unique_ptr<gaFEScreenProgressPageAI> page = c.make();
        // Another control is made active beforehand, so the 1 read at the end must have been set
        // by the page's start.
        enUIBrokerAccess::instance().setActive(4);
        page->start(*screen);
        EXPECT_EQ(page->getPage().screen, c.screen);
        std::vector<std::string> expected;
        for (const auto& [id, variant] : c.titles)
            expected.push_back(localText(id, variant));
        EXPECT_EQ(titles(), expected);
        EXPECT_EQ(intOf("Frontend/Progress/Class"), c.start);
        EXPECT_EQ(intOf("UI/Active"), 1);
    }
}

// The index is a place in the page's own short list, not a page number. On screen 48, index 0
// opens 8, index 1 is the page itself and does nothing, and index 2 opens 49. An index past the
// list or below 0 opens nothing.
TEST_F(gaFEScreenProgressPagesTest, AMoveOfTheListOpensTheNeighbourThePageNames)
{
    const struct
    {
        ProgressPageMaker make;
        std::int32_t value;
        std::int32_t screen; // -1 none
    } cases[] = {{progressPageOf<gaFEScreenProgressAI>(), 0, -1},   {progressPageOf<gaFEScreenProgressAI>(), 1, 48},
                 {progressPageOf<gaFEScreenProgressAI>(), 2, -1},   {progressPageOf<gaFEScreenProgress2AI>(), 0, 8},
                 {progressPageOf<gaFEScreenProgress2AI>(), 1, -1},  {progressPageOf<gaFEScreenProgress2AI>(), 2, 49},
                 {progressPageOf<gaFEScreenProgress3AI>(), 0, 48},  {progressPageOf<gaFEScreenProgress3AI>(), 2, 50},
                 {progressPageOf<gaFEScreenProgress4AI>(), 0, 49},  {progressPageOf<gaFEScreenProgress4AI>(), 2, -1},
                 {progressPageOf<gaFEScreenProgress4AI>(), 7, -1},  {progressPageOf<gaFEScreenProgress2AI>(), -1, -1}};
    for (const auto& c : cases)
    {
        const std::unique_ptr<gaFEScreenProgressPageAI> page = c.make();
        SCOPED_TRACE(testing::Message() << page->getPage().screen << " class " << c.value);
        open(*page);
        moveListTo(*page, c.value);
        EXPECT_EQ(page->hasMoved(), c.screen >= 0);
        // An empty text means that no change was asked for, so the cases without a neighbour also
        // prove that no scene was requested.
        EXPECT_EQ(changeOf(*page), c.screen >= 0 ? sceneOf(c.screen) : "");
    }
}

// The list is moved to index 2, which alone would open screen 49, in the same update as the event.
// The main menu must win, so the event has to be able to replace a move already requested.
TEST_F(gaFEScreenProgressPagesTest, SelectOrBackOpensTheMainMenuAndReplacesAMoveOfTheSameUpdate)
{
    for (const std::int32_t event : {Controller::kEventSelect, Controller::kEventBack})
    {
        SCOPED_TRACE(event);
        gaFEScreenProgress2AI page;
        open(page);
        broker.setInt(enName("Frontend/Progress/Class"), 2);
        enUIBrokerAccess::instance().setActive(1);
        broker.setBool(enName("UI/Enabled"), true);
        step(page, event);
        EXPECT_EQ(changeOf(page), sceneOf(1));
    }
}

// Index 0 asks for screen 48. Index 2 would ask for 50 and back for the main menu, but both come
// after the move and must change nothing.
TEST_F(gaFEScreenProgressPagesTest, AfterAMoveThePageReactsNoMore)
{
    gaFEScreenProgress3AI page;
    open(page);
    moveListTo(page, 0);
    ASSERT_TRUE(page.hasMoved());
    broker.setInt(enName("Frontend/Progress/Class"), 2);
    // The change waits for the next tick; the scene it loads is still the first page's.
    const std::string first = changeOf(page);
    EXPECT_EQ(first, sceneOf(48));
    // The first change has been taken by now, so an empty result here means that the event asked
    // for no second one.
    step(page, Controller::kEventBack);
    EXPECT_EQ(changeOf(page), "");
}

// The overall page shows the championship's best time as a time: a dash
// before any, never the store's 600 s printed as a float.
TEST_F(gaFEScreenProgressPagesTest, TheChampionshipsBestTimeIsATimeOrADash)
{
    struct Case
    {
        const char* edge;
        float stored;
        const char* shown;
    };
    // 600 seconds is the value of a time never set and shows as dashes. 61.25 seconds is 1 minute,
    // 1 second and 25 hundredths, and a quarter is exact in a float, so rounding can't disturb the
    // text.
    for (const Case& c : {Case{"no time yet", 600.0f, "--:--:--"}, Case{"a time", 61.25f, "01:01:25"}})
    {
        SCOPED_TRACE(c.edge);
        // The time is stored before the page opens, because the text is read right after opening.
        gaProgress::instance().setBestTimes(gaProgress::kBestTimeChampionship, c.stored);
        gaFEScreenProgress4AI page;
        open(page);
        EXPECT_EQ(stringOf("Frontend/Progress/KorlanBestTime"), c.shown);
    }
}

// Each page's statuses are read as words: a cup, championship or invitation
// its best place or nothing, the challenges YES or NO; a page shows its own
// class's cups, never the store's numbers.
TEST_F(gaFEScreenProgressPagesTest, StatusesShowAsPlacesOrWordsOfThePagesOwnClass)
{
    gaProgress& progress = gaProgress::instance();
    // Starts from no results at all, so each place not set below has to show as an empty text.
    progress.resetWinStatus();
    // Class T1: Torvel won, Mirelo third, the championship second; class T2:
    // Calvek second; class T3 nothing. The challenges won, the invitation third.
    progress.setWinStatus(gaProgress::cupRaceIndex(0, 0, -1), 1);
    progress.setWinStatus(gaProgress::cupRaceIndex(0, 2, -1), 3);
    progress.setWinStatus(gaProgress::korlanStageIndex(0, 0), 2);
    progress.setWinStatus(gaProgress::cupRaceIndex(1, 1, -1), 2);
    progress.setWinStatus(gaProgress::kWinChallenges, 1);
    progress.setWinStatus(gaProgress::kWinInvitation, 3);
    // Each row is one class. The second cup of the second class must appear on page two alone, and
    // the third page stays blank though the other classes have results.
    const struct
    {
        ProgressPageMaker make;
        std::vector<std::string> cups;
        const char* korlan;
    } cases[] = {{progressPageOf<gaFEScreenProgressAI>(), {"1ST", "", "3RD", "", ""}, "2ND"},
                 {progressPageOf<gaFEScreenProgress2AI>(), {"", "2ND", "", "", ""}, ""},
                 {progressPageOf<gaFEScreenProgress3AI>(), {"", "", "", "", ""}, ""}};
    for (const auto& c : cases)
    {
        const std::unique_ptr<gaFEScreenProgressPageAI> page = c.make();
        SCOPED_TRACE(page->getPage().screen);
        open(*page);
        // Index 0 reads "Cup1Status". The loop goes through all five cups, so a result shown under
        // the wrong cup fails twice, where it is missing and where it appears.
        for (std::size_t cup = 0; cup < c.cups.size(); ++cup)
            EXPECT_EQ(stringOf(("Frontend/Progress/Cup" + std::to_string(cup + 1) + "Status").c_str()), c.cups[cup])
                << "cup " << cup;
        EXPECT_EQ(stringOf("Frontend/Progress/KorlanStatus"), c.korlan);
    }

    // The challenges are won only with the value 1: both 0 and 2 give "NO". The invitation is a
    // place, so 1 and 3 read as "1ST" and "3RD" and 0 as nothing.
    const struct
    {
        std::int32_t challenges, invitation;
        const char* challengesShown;
        const char* invitationShown;
    } overall[] = {{1, 3, "YES", "3RD"}, {0, 0, "NO", ""}, {2, 1, "NO", "1ST"}};
    for (const auto& c : overall)
    {
        SCOPED_TRACE(c.challengesShown);
        progress.setWinStatus(gaProgress::kWinChallenges, c.challenges);
        progress.setWinStatus(gaProgress::kWinInvitation, c.invitation);
        // A new page is opened for each row after its statuses are stored, so no text is judged on
        // a page opened with older values.
        gaFEScreenProgress4AI page;
        open(page);
        EXPECT_EQ(stringOf("Frontend/Progress/ChallengeStatus"), c.challengesShown);
        EXPECT_EQ(stringOf("Frontend/Progress/InvitationStatus"), c.invitationShown);
    }
}
