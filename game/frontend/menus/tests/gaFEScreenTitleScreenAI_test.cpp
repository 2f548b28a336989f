// The title screen: the three intro videos in turn (played, failed or
// skipped), the prompt with its music and texts, select to the main menu,
// and the attract race after 1200 steps at the prompt.

#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"
#include "game/frontend/menus/gaTitleVideoDone.h"

#include "framework/playback/enVideoRequest.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/data/gaFrontendSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// step() hands these to setEvent(); its default of 0 matches neither, so a plain step carries no
// select and no back.
constexpr std::int32_t kTitleEventSelect = 4;
constexpr std::int32_t kTitleEventBack = 5;

// What the video player does at the end of the requested video.
void titleVideoEnds(bool failed)
{
    // The listener is read before clear(), so the callback does not depend on what clear() leaves
    // behind and runs with the request already withdrawn. With no listener the end goes untold.
    enVideoRequest& request = enVideoRequest::instance();
    enVideoListener* listener = request.listener;
    request.clear();
    if (listener && failed)
        listener->videoFailed();
    else if (listener)
        listener->videoFinished();
}
} // namespace

// Runs the title screen as AI 0 of a screen entity and drives it one update at a time. The video
// request is a single shared instance that outlives a test, so it is reset on both sides of each
// one.
class gaFEScreenTitleScreenTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        resetRequest();
    }
    void TearDown() override
    {
        resetRequest();
        gaFrontendTestWorld::TearDown();
    }
    // Sets the listener and the name by hand as well as calling clear(). A value left by one test
    // could otherwise satisfy or break the next one's checks.
    static void resetRequest()
    {
        enVideoRequest& request = enVideoRequest::instance();
        request.clear();
        request.listener = nullptr;
        request.videoName = enName();
    }

    // The raw pointer is taken before the move and stays usable only while the entity keeps this
    // AI in slot 0. Tests that need other broker values set them before this call, because
    // attaching the AI already runs its start.
    gaFEScreenTitleScreenAI* startTitle()
    {
        m_screen = makeScreenEntity("Title");
        auto title = std::make_unique<gaFEScreenTitleScreenAI>();
        gaFEScreenTitleScreenAI* raw = title.get();
        m_screen->setAI(0, std::move(title));
        return raw;
    }
    // The event is set anew before each update, so it lasts one step: the next plain step() puts
    // it back to 0.
    void step(gaFEScreenTitleScreenAI* title, std::int32_t event = 0)
    {
        setEvent(event);
        title->update(*m_screen);
    }

    std::int32_t mode() { return broker.getInt(enName("Frontend/TitleMode")); }
    // A null text becomes "", since a std::string may not be built from null. An unset text and an
    // empty one therefore look alike to the checks.
    std::string text(const char* key)
    {
        const char* t = broker.getStringText(key).getText();
        return t ? t : "";
    }
    std::string requestedVideo()
    {
        const char* name = enVideoRequest::instance().videoName.getText();
        return name ? name : "";
    }

    enEntity* m_screen = nullptr;
};

// Tests the listener alone, without a title screen. Starting from a cleared broker, the three ends
// take the mode to 1, 2 and 3; a failed video counts like a finished one, and the played flag
// turns true at the third only. With no fixture to tidy up, the test clears the broker itself
// before and after.
TEST(gaTitleVideoDoneTest, EachEndedVideoAdvancesTheModeAndTheThirdEndsTheVideos)
{
    enBroker& broker = enBroker::instance();
    broker.clear();
    gaTitleVideoDone done;
    const struct
    {
        void (gaTitleVideoDone::*end)();
        std::int32_t mode;
        bool played;
    } cases[] = {{&gaTitleVideoDone::videoFinished, 1, false},
                 {&gaTitleVideoDone::videoFailed, 2, false},
                 {&gaTitleVideoDone::videoFinished, 3, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        (done.*c.end)();
        EXPECT_EQ(broker.getInt(enName("Frontend/TitleMode")), c.mode);
        EXPECT_EQ(broker.getBool(enName("Frontend/VideosHavePlayed")), c.played);
    }
    broker.clear();
}

TEST_F(gaFEScreenTitleScreenTest, AFreshRunPlaysTheThreeVideosInTurnThenShowsThePrompt)
{
    gaFEScreenTitleScreenAI* title = startTitle();
    EXPECT_EQ(broker.getInt(enName("Frontend/TitleScreen")), -1);
    const struct
    {
        const char* video;
        bool fails;
    } videos[] = {{"tamsor", false}, {"orvane", true}, {"quenlay", false}};
    // The index is also the mode expected before each video: 0 asks for the first, 1 for the
    // second, 2 for the third. The steps leave the mode alone; the end told to the listener moves
    // it on, even for the second video, which fails.
    for (std::int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(videos[i].video);
        EXPECT_EQ(mode(), i);
        step(title);
        step(title); // one request at a time: a pending one is not asked again
        EXPECT_TRUE(enVideoRequest::instance().isRequested());
        EXPECT_EQ(requestedVideo(), videos[i].video);
        EXPECT_EQ(enVideoRequest::instance().listener, title->getVideoDone());
        EXPECT_FALSE(gaFrontendSettings::instance().getShowEffects());
        EXPECT_FALSE(broker.getBool(enName("Frontend/StartFrontendMusic")));
        titleVideoEnds(videos[i].fails);
    }
    EXPECT_EQ(mode(), 3);
    EXPECT_TRUE(broker.getBool(enName("Frontend/VideosHavePlayed")));

    // The third end only sets mode 3. The next update does the rest: it takes the listener out,
    // starts the music and the fader, shows the prompt text and moves on to mode 4.
    step(title);
    EXPECT_FALSE(enVideoRequest::instance().isRequested());
    EXPECT_EQ(enVideoRequest::instance().listener, nullptr);
    EXPECT_TRUE(broker.getBool(enName("Frontend/StartFrontendMusic")));
    EXPECT_EQ(enFader::instance().state, enFader::kStartRequested);
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(broker.getInt(enName("Frontend/TitleScreen")), 3);
    EXPECT_EQ(text("Frontend/TitleScreen/ContinueText"), "PRESS SPACE");
    EXPECT_EQ(text("Frontend/TitleScreen/PressSpaceText"), "");
}

TEST_F(gaFEScreenTitleScreenTest, SelectAtThePromptShowsLoadingAndOpensTheMainMenu)
{
    makeRootEntity(true);
    // The played flag together with mode 3 lets the screen skip the videos, so the first step
    // already opens the prompt.
    broker.setBool(enName("Frontend/VideosHavePlayed"), true);
    broker.setInt(enName("Frontend/TitleMode"), 3);
    gaFEScreenTitleScreenAI* title = startTitle();
    step(title);
    // Drops the sounds gathered so far, so that the later check sees only the one select makes.
    takeSounds();
    step(title, kTitleEventSelect);
    EXPECT_EQ(text("Frontend/TitleScreen/ContinueText"), "");
    EXPECT_EQ(text("Frontend/TitleScreen/PressSpaceText"), "LOADING...");
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/ScreenPositive"});
    // The loading text comes one update before the load itself. Select is sent again in that next
    // update to show that the repeat does not queue a second load: exactly one is waiting.
    EXPECT_EQ(waitingLoads(), 0u);
    step(title, kTitleEventSelect);
    EXPECT_EQ(waitingLoads(), 1u);
    EXPECT_EQ(requestedScene(), "FrontendScreens/ShortDemo/MainMenu");
}

TEST_F(gaFEScreenTitleScreenTest, OnlyBackCountsDuringTheVideosAndNothingAfterThem)
{
    makeRootEntity(true);
    gaFEScreenTitleScreenAI* title = startTitle();
    step(title);
    step(title, kTitleEventSelect);
    EXPECT_TRUE(enVideoRequest::instance().isRequested()) << "select does not skip";
    EXPECT_EQ(mode(), 0);
    step(title);
    step(title, kTitleEventBack);
    EXPECT_FALSE(enVideoRequest::instance().isRequested()) << "back withdraws the video";
    EXPECT_TRUE(takeSounds().empty()) << "the videos are skipped in silence";
    // The mode ends at 1, not 2: skipping a video and the end told for it count as one advance
    // together.
    titleVideoEnds(false); // the player tells the end of the withdrawn video
    EXPECT_EQ(mode(), 1);

    // Two more ends without a step between them take the mode from 1 to 3, and the step after that
    // opens the prompt at 4.
    titleVideoEnds(false);
    titleVideoEnds(false);
    step(title);
    ASSERT_EQ(mode(), 4);
    step(title, kTitleEventBack);
    EXPECT_EQ(text("Frontend/TitleScreen/ContinueText"), "PRESS SPACE");
    EXPECT_FALSE(enVideoRequest::instance().isRequested());
    // A load would show up only one step after its event, as it does for select, so one more step
    // is needed before the count of 0 means anything.
    step(title);
    EXPECT_EQ(waitingLoads(), 0u);
}

TEST_F(gaFEScreenTitleScreenTest, VideosPlayedEarlierGoStraightToThePromptOrKeepIt)
{
    broker.setBool(enName("Frontend/VideosHavePlayed"), true);
    broker.setInt(enName("Frontend/TitleMode"), 3);
    gaFEScreenTitleScreenAI* title = startTitle();
    step(title);
    EXPECT_FALSE(enVideoRequest::instance().isRequested());
    EXPECT_EQ(mode(), 4);
    // The step that opens the prompt already counts, so 1199 of the 1200 steps are left after it.
    EXPECT_EQ(title->getAttractCountdown(), gaFEScreenTitleScreenAI::kAttractSteps - 1);

    // This ends the first title, so its pointer must not be used from here on. The broker keeps
    // mode 4, which the second title finds at its start; it keeps the prompt but never starts the
    // countdown, which stays at -1.
    m_screen->setAI(0, nullptr);
    gaFEScreenTitleScreenAI* again = startTitle();
    // Ten steps more than a running countdown would need, so an attract race would have shown by
    // now.
    for (int i = 0; i < gaFEScreenTitleScreenAI::kAttractSteps + 10; ++i)
        step(again);
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(again->getAttractCountdown(), -1);
    EXPECT_FALSE(broker.getBool(enName("Race/AttractMode")));
    EXPECT_FALSE(enVideoRequest::instance().isRequested());
}

TEST_F(gaFEScreenTitleScreenTest, TwelveHundredStepsAtThePromptStartAnAttractRace)
{
    makeRootEntity(true);
    broker.setBool(enName("Frontend/VideosHavePlayed"), true);
    broker.setInt(enName("Frontend/TitleMode"), 3);
    gaFEScreenTitleScreenAI* title = startTitle();
    // Counts from 1, so it makes 1199 steps and stops just short of the race.
    for (int i = 1; i < gaFEScreenTitleScreenAI::kAttractSteps; ++i)
        step(title);
    EXPECT_FALSE(broker.getBool(enName("Race/AttractMode")));
    step(title); // the 1200th update from the prompt's own
    EXPECT_TRUE(broker.getBool(enName("Race/AttractMode")));
    // The mode goes back from 4 to 3, the value from which a title opens its prompt with a full
    // countdown.
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(broker.getLevel(enName("Frontend/TitleMode")), 0);
    EXPECT_EQ(title->getAttractCountdown(), -1);
    // As with select, the scene is asked for in the update after the decision.
    step(title);
    EXPECT_EQ(requestedScene(), "FrontendScreens/Loading");
}

// The listener belongs to the title, so a request that kept it after the title went away would
// leave the player with a dead pointer. The first check makes sure the listener was set, or
// finding null at the end would prove nothing.
TEST_F(gaFEScreenTitleScreenTest, GoingAwayTakesItsListenerOutOfTheVideoRequest)
{
    gaFEScreenTitleScreenAI* title = startTitle();
    step(title);
    ASSERT_EQ(enVideoRequest::instance().listener, title->getVideoDone());
    m_screen->setAI(0, nullptr);
    EXPECT_EQ(enVideoRequest::instance().listener, nullptr);
}
