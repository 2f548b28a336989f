// The in-race game keys: pause, quit by race type, the network and attract
// exits, replays and the program's end without a frontend.
#include "game/race/control/gaGameController.h"

#include "core/files/enASyncFileQueue.h"
#include "framework/control/enController_Game.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <gtest/gtest.h>

namespace
{
// Reports an active network with no session behind it; tests install one to steer the controller's
// pause handling down its network path.
class ActiveNetwork : public gaPhysicsNetwork
{
public:
    bool isActive() override { return true; }
};

class gaGameControllerTest : public gaRaceTest
{
protected:
    void SetUp() override
    {
        gaRaceTest::SetUp();
        // Comes after the base set-up, because freshRace already works with the fixture's broker
        // and world.
        freshRace();
    }
    // A race with the frontend running, nothing else placed; also between cases.
    void freshRace()
    {
        // A loop calls this between cases, so a network installed by the case before must go
        // first; a case that wants one installs it after freshRace.
        gaPhysicsNetwork::install(nullptr);
        resetWorld();
        resetRace();
        // Both entries are written after the two resets, so they hold whatever a reset does to the
        // broker.
        broker.setBool(enName("Frontend/Active"), true);
        broker.setInt(enName("Frontend/ReturnScreen"), kUntouched);
    }
    void TearDown() override
    {
        // An installed network is a local of its test body, so the pointer is dropped before the
        // base fixture tears down.
        gaPhysicsNetwork::install(nullptr);
        gaRaceTest::TearDown();
    }

    // Puts a new controller into AI slot 0 of a new entity. The controller starts inside this call
    // and clears the quit and pause requests, so a test must raise its requests after place(), not
    // before.
    gaGameController& place()
    {
        auto* entity = new enEntity;
        auto controller = std::make_unique<gaGameController>();
        // Taken before the move and still valid afterwards: moving the unique_ptr hands over
        // ownership but leaves the object where it is.
        gaGameController& made = *controller;
        entity->setAI(0, std::move(controller));
        return made;
    }

    // A recording, so that a quit's finishRace shows.
    static void recordSomething() { gaSplineManager::instance().addRecording(enName(), enName(), 0, 0); }

    // Counts all queued reads, not just scene files, so tests compare it with a count taken right
    // before the tick.
    std::size_t sceneLoads() const { return enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::reads); }
    std::int32_t returnScreen() { return broker.getInt(enName("Frontend/ReturnScreen")); }

    // A quit went to the frontend: the scene asked for, the race's recordings done with.
    void expectFrontendLoaded(const gaGameController& controller, std::size_t loadsBefore)
    {
        EXPECT_TRUE(controller.done());
        EXPECT_EQ(sceneLoads(), loadsBefore + 1);
        EXPECT_EQ(enSceneManager::instance().getRequestedScene(), enName("Frontend"));
        EXPECT_TRUE(gaSplineManager::instance().recordings().empty());
    }

    // None of the screens a quit writes in these tests is 11, so reading 11 back proves that no
    // return screen was set.
    static constexpr std::int32_t kUntouched = 11;
};
} // namespace

TEST_F(gaGameControllerTest, StartClearsTheRequestsAndMakesTheGameKeys)
{
    // Requests left over from an earlier race: if the start did not clear them, the first tick
    // would quit or pause at once.
    broker.setBool(enName("Controller/QuitRace"), true);
    broker.setBool(enName("Controller/Pause"), true);
    gaGameController& controller = place();
    EXPECT_FALSE(broker.getBool(enName("Controller/QuitRace")));
    EXPECT_FALSE(broker.getBool(enName("Controller/Pause")));
    ASSERT_NE(controller.keys(), nullptr);
    EXPECT_EQ(controller.keys()->getIndex(), -1);
    EXPECT_EQ(controller.keys()->getKind(), enController::kGameKeys);
    // With both requests cleared and no key down, a tick must neither finish the controller nor
    // open the menu.
    manager.tick();
    EXPECT_FALSE(controller.done());
    EXPECT_FALSE(broker.getBool(enName("Race/PauseMenu/Enabled")));
}

TEST_F(gaGameControllerTest, PauseOpensThePauseMenu)
{
    gaGameController& controller = place();
    broker.setBool(enName("Controller/Pause"), true);
    manager.tick();
    EXPECT_TRUE(broker.getBool(enName("Race/PauseMenu/Enabled")));
    EXPECT_FALSE(controller.done());

    // Menu flag and request are both put back, so only the key command set next can open the menu
    // on the second tick.
    broker.setBool(enName("Race/PauseMenu/Enabled"), false);
    broker.setBool(enName("Controller/Pause"), false);
    controller.keys()->commands[enController_Game::kEscapePressed] = true;
    manager.tick();
    EXPECT_TRUE(broker.getBool(enName("Race/PauseMenu/Enabled"))) << "the pause key does the same";
    EXPECT_EQ(returnScreen(), kUntouched);
}

TEST_F(gaGameControllerTest, InAttractModePauseReturnsToTheMainMenuAtOnce)
{
    broker.setBool(enName("Race/AttractMode"), true);
    gaGameController& controller = place();
    recordSomething();
    const std::size_t before = sceneLoads();
    // The same key opened the pause menu in the test before; with attract mode on it has to skip
    // the menu and leave.
    controller.keys()->commands[enController_Game::kEscapePressed] = true;
    manager.tick();
    EXPECT_FALSE(broker.getBool(enName("Race/PauseMenu/Enabled")));
    EXPECT_EQ(returnScreen(), 1);
    expectFrontendLoaded(controller, before);

    // Done: nothing more, however often asked.
    broker.setBool(enName("Controller/QuitRace"), true);
    // The controller stays in its slot and is ticked again with a quit pending; the count must
    // stay at before + 1, not reach before + 2.
    manager.tick();
    EXPECT_EQ(sceneLoads(), before + 1);
}

TEST_F(gaGameControllerTest, InANetworkGamePauseQuitsToTheNetworkScreens)
{
    struct Case
    {
        const char* name;
        bool lostHost;
        bool internet;
        std::int32_t screen;
    };
    // With the host still there the screen is 34. Once the host is lost the internet flag decides:
    // 20 with it, 21 without.
    const Case cases[] = {
        {"host still there", false, true, 34},
        {"lost host on the internet", true, true, 20},
        {"lost host on the local network", true, false, 21},
    };
    ActiveNetwork network;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        freshRace();
        // Has to follow freshRace, which uninstalls any network.
        gaPhysicsNetwork::install(&network);
        broker.setBool(enName("Network/LostHost"), c.lostHost);
        broker.setBool(enName("Internet/GameSpy/Active"), c.internet);
        // An ordinary quit from type 5 returns to screen 29, so getting 34, 20 or 21 shows that
        // the network choice comes before the race type.
        broker.setInt(enName("Race/Type"), 5);
        gaGameController& controller = place();
        const std::size_t before = sceneLoads();
        broker.setBool(enName("Controller/Pause"), true);
        manager.tick();
        EXPECT_FALSE(broker.getBool(enName("Race/PauseMenu/Enabled")));
        EXPECT_EQ(returnScreen(), c.screen);
        expectFrontendLoaded(controller, before);
    }
}

TEST_F(gaGameControllerTest, QuitReturnsByRaceType)
{
    // Pairs of race type and expected return screen. Types 3 and 0 both give 25, while the other
    // four each have a screen of their own.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{5, 29}, {6, 17}, {8, 2}, {7, 39}, {3, 25}, {0, 25}};
    for (const auto& [type, screen] : cases)
    {
        SCOPED_TRACE(type);
        // Each type needs a new controller and a return screen back at 11, since a controller that
        // is done ignores further quits.
        freshRace();
        broker.setInt(enName("Race/Type"), type);
        gaGameController& controller = place();
        recordSomething();
        const std::size_t before = sceneLoads();
        broker.setBool(enName("Controller/QuitRace"), true);
        manager.tick();
        EXPECT_EQ(returnScreen(), screen);
        expectFrontendLoaded(controller, before);
    }
}

TEST_F(gaGameControllerTest, QuittingAReplayKeepsTheScreenItWasLaunchedFrom)
{
    broker.setBool(enName("Race/PlaybackReplay"), true);
    // Type 5 would normally write screen 29; the value staying at 11 shows that a replay skips the
    // choice by race type but still loads the frontend.
    broker.setInt(enName("Race/Type"), 5);
    gaGameController& controller = place();
    const std::size_t before = sceneLoads();
    broker.setBool(enName("Controller/QuitRace"), true);
    manager.tick();
    EXPECT_EQ(returnScreen(), kUntouched);
    expectFrontendLoaded(controller, before);
}

TEST_F(gaGameControllerTest, WithoutAFrontendAQuitEndsTheProgram)
{
    // Overrides the true that freshRace wrote during set-up.
    broker.setBool(enName("Frontend/Active"), false);
    gaGameController& controller = place();
    const std::size_t before = sceneLoads();
    broker.setBool(enName("Controller/QuitRace"), true);
    manager.tick();
    EXPECT_TRUE(broker.getBool(enName("Game/Quit")));
    // The quit is passed on through "Game/Quit" alone: the controller is not done, no scene is
    // queued and the return screen stays as it was.
    EXPECT_FALSE(controller.done());
    EXPECT_EQ(sceneLoads(), before);
    EXPECT_EQ(returnScreen(), kUntouched);
}

TEST_F(gaGameControllerTest, TheChatKeyRaisesTheChatRequestAndNeverClearsIt)
{
    gaGameController& controller = place();
    controller.keys()->commands[enController_Game::kF8Pressed] = true;
    manager.tick();
    EXPECT_TRUE(broker.getBool(enName("Network/ChatRequest")));
    // Letting go of the key must not withdraw the request; whoever reads it has to clear it.
    controller.keys()->commands[enController_Game::kF8Pressed] = false;
    manager.tick();
    EXPECT_TRUE(broker.getBool(enName("Network/ChatRequest")));
}
