// The screen table and the screen controller: which scene a change loads,
// the result codes and sounds of each event, the remembered control, the
// arming against a held select, and the two update orders screens use.

#include "game/frontend/screens/gaFrontendScreenController.h"

#include "core/tests/enLogCapture.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/data/gaFrontendSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// The key below spells out the same id, so the two must be changed together.
constexpr std::int32_t kScreenUnderTest = 12;
const char* const kScreenLastActive = "Frontend/LastActive/12";

// A controller that has seen one step without select or back.
std::unique_ptr<gaFrontendScreenController> armedController(std::int32_t screen)
{
    auto controller = std::make_unique<gaFrontendScreenController>(screen);
    enUIBrokerAccess::instance().setControl(0);
    // No change is waiting at this point, so the tick does nothing but arm.
    controller->tick();
    return controller;
}
} // namespace

class gaFrontendScreenControllerTest : public gaFrontendTestWorld
{
};

// Covers both ends of the table, a few names between them, and ids just outside it.
TEST(gaFrontendScreenNames, NamesEveryIdAndNothingOutsideTheTable)
{
    // The last row is the lowest 32-bit value. It is written as a difference because 2147483648
    // doesn't fit a 32-bit int before the minus sign is applied.
    const struct
    {
        std::int32_t screen;
        const char* name;
    } cases[] = {{0, "Title"},         {1, "ShortDemo/MainMenu"}, {9, "ShortDemo/RaceSelect"}, {27, "QuickRace"},
                 {36, "RaceDetails"},  {52, "Title"},             {53, "RaceDetails2"},        {-1, ""},
                 {54, ""},             {-2147483647 - 1, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(gaFrontendScreenNames::name(c.screen), c.name);
        EXPECT_EQ(gaFrontendScreenNames::scenePath(c.screen), std::string("FrontendScreens/") + c.name);
    }
}

// Each change leaves exactly one load waiting, for the path of the requested screen. Ids 0 and 52
// lead to the same scene.
TEST_F(gaFrontendScreenControllerTest, AChangeLoadsTheScreensSceneBesideTheRoot)
{
    const struct
    {
        std::int32_t screen;
        const char* scene;
    } cases[] = {{0, "FrontendScreens/Title"}, {52, "FrontendScreens/Title"}, {1, "FrontendScreens/ShortDemo/MainMenu"}};
    // Made once for all rows: the root outlives each change, which the next row depends on.
    makeRootEntity(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        // The controller's own screen, 3, has no part in which scene is loaded; only the requested
        // id has.
        gaFrontendScreenController controller(3);
        controller.requestChange(c.screen);
        EXPECT_TRUE(controller.changePending());
        controller.tick();
        EXPECT_FALSE(controller.changePending());
        EXPECT_EQ(waitingLoads(), 1u);
        EXPECT_EQ(requestedScene(), c.scene);
        // Empties the queue, so that the next row again counts one load and not two.
        fileTest::drainFileQueue();
    }
}

// An id outside the table is not refused by the controller. It still queues a load, of a path
// without a name, which fails when the queue runs.
TEST_F(gaFrontendScreenControllerTest, AnIdOutsideTheTableLoadsNothingAndDropsTheChange)
{
    makeRootEntity(true);
    // The first id beyond each end of the table.
    for (const std::int32_t screen : {-1, 54})
    {
        SCOPED_TRACE(screen);
        gaFrontendScreenController controller(3);
        controller.requestChange(screen);
        controller.tick();
        EXPECT_FALSE(controller.changePending());
        EXPECT_EQ(waitingLoads(), 1u);
        // The capture starts before the queue is drained, because the message is written only when
        // the file is looked for.
        enLogCapture log;
        fileTest::drainFileQueue();
        EXPECT_EQ(log.text(), "enSceneASyncFile: The file 'DataScene/FrontendScreens/.xml' does not exist/can't be created\n");
        // A failed load leaves the root alive, though the old screen is gone by then.
        EXPECT_EQ(enEntityManager::instance().findEntity(enName("Frontend"))->isKilled(), false);
        fileTest::drainFileQueue();
    }
}

// Each row sets the active control, the enabled flag and the event, then checks the result, the
// sounds, the remembered control and that the event itself is left alone.
TEST_F(gaFrontendScreenControllerTest, ProcessTurnsTheEventIntoAResultWithItsSound)
{
    struct Case
    {
        const char* name;
        std::int32_t active;
        std::int32_t event;
        // Kept apart from false, so that the row with no flag at all proves it counts as disabled.
        std::optional<bool> enabled; // none: "UI/Enabled" never written
        bool sounds;
        std::int32_t result;
        std::vector<std::string> played;
        std::optional<std::int32_t> lastActive; // none: left as it was (5)
    };
    // Only a select on an enabled control and a back change the remembered 5: the first to the
    // control's id, the second to -1. A disabled control or a move between controls leaves it.
    const Case cases[] = {
        {"select on an enabled control", 3, 4, true, true, 3, {"Frontend/ButtonPositive"}, 3},
        {"select with no control (0)", 0, 4, true, true, -2, {"Frontend/ScreenPositive"}, {}},
        {"select with no control (-1)", -1, 4, true, true, -2, {"Frontend/ScreenPositive"}, {}},
        {"select with no control, silent", -1, 4, true, false, -2, {}, {}},
        {"select on a disabled control", 3, 4, false, true, -1, {"Frontend/ButtonDisabled"}, {}},
        {"select with enabled never written", 3, 4, std::nullopt, true, -1, {"Frontend/ButtonDisabled"}, {}},
        {"select on an enabled control, silent", 2, 4, true, false, 2, {}, 2},
        {"back", 3, 5, true, true, -3, {"Frontend/ButtonNegative"}, -1},
        {"down", 3, 1, true, true, -6, {}, {}},
        {"left", 3, 2, true, true, -5, {}, {}},
        {"right", 3, 3, true, true, -4, {}, {}},
        {"up", 3, 7, true, true, -7, {}, {}},
        {"left held", 3, 8, true, true, -9, {}, {}},
        {"right held", 3, 9, true, true, -8, {}, {}},
        {"no event", 3, 0, true, true, -1, {}, {}},
        {"third button", 3, 6, true, true, -1, {}, {}},
        {"an unknown event", 3, 12, true, true, -1, {}, {}},
    };
    const enName lastActive(kScreenLastActive);
    const enName enabled("UI/Enabled");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Also removes the enabled flag of the row before, which the row without one relies on.
        broker.clear();
        // A value and a level that no row produces by itself, so both a write and a missing write
        // can be seen.
        broker.setInt(lastActive, 5);
        broker.setLevel(lastActive, 2);
        auto controller = armedController(kScreenUnderTest);
        // Set after the controller is made, since its constructor makes the remembered 5 the
        // active control.
        enUIBrokerAccess::instance().setActive(c.active);
        if (c.enabled)
            broker.setBool(enabled, *c.enabled);
        setEvent(c.event);
        // Drops any sound from the preparation, so that only those of process are compared.
        takeSounds();

        EXPECT_EQ(controller->process(c.sounds), c.result);
        EXPECT_EQ(takeSounds(), c.played);
        EXPECT_EQ(broker.getInt(lastActive), c.lastActive.value_or(5));
        // Select sets the global level; back keeps the level it had.
        EXPECT_EQ(broker.getLevel(lastActive), c.result > 0 ? 0 : 2);
        EXPECT_EQ(enUIBrokerAccess::instance().getControl(), c.event);
    }
}

// A select that opened this screen may still be reported in its first steps; it must not press a
// button here as well.
TEST_F(gaFrontendScreenControllerTest, ASelectHeldFromTheLastScreenWaitsForAStepWithoutIt)
{
    enUIBrokerAccess::instance().setActive(2);
    broker.setBool(enName("UI/Enabled"), true);
    gaFrontendScreenController controller(kScreenUnderTest);
    // The constructor found nothing remembered and set the active control to -1, so 2 is chosen
    // again. Without this the last select would give -2.
    enUIBrokerAccess::instance().setActive(2);
    // Changing from select to back and again to select doesn't arm the controller, since no step
    // was without either.
    for (const std::int32_t held : {4, 5, 4})
    {
        setEvent(held);
        controller.tick();
        EXPECT_EQ(controller.process(true), -1);
    }
    EXPECT_TRUE(takeSounds().empty());
    // The back among the held events was ignored too; otherwise the key would now hold -1.
    EXPECT_FALSE(broker.isDefined(enName(kScreenLastActive)));

    setEvent(0);
    // This tick arms the controller; the step itself has no event, so process still answers -1.
    controller.tick();
    EXPECT_EQ(controller.process(true), -1);
    setEvent(4);
    // A tick that sees the select leaves the controller armed, so process now accepts it.
    controller.tick();
    EXPECT_EQ(controller.process(true), 2);
}

// Follows the menu effects and the remembered control through three controllers: a first visit, a
// return to the same screen and a visit to another one.
TEST_F(gaFrontendScreenControllerTest, ANewControllerOpensOnTheRememberedControl)
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    {
        gaFrontendScreenController fresh(kScreenUnderTest);
        EXPECT_EQ(enUIBrokerAccess::instance().getActive(), -1);
        EXPECT_TRUE(settings.getShowEffects());
        // The request alone turns the effects off. No tick follows, so this controller ends
        // without loading anything.
        fresh.requestChange(3);
        EXPECT_FALSE(settings.getShowEffects());
    }
    broker.setInt(enName(kScreenLastActive), 4);
    gaFrontendScreenController again(kScreenUnderTest);
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 4);
    EXPECT_TRUE(settings.getShowEffects());
    // Another screen remembers its own.
    gaFrontendScreenController other(kScreenUnderTest + 1);
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), -1);
}

// There is one place for a waiting change, not a queue: 27 replaces 1 before the tick, and a
// second tick finds nothing to do.
TEST_F(gaFrontendScreenControllerTest, TwoRequestsBeforeATickLoadTheSecondOnly)
{
    makeRootEntity(true);
    gaFrontendScreenController controller(kScreenUnderTest);
    controller.requestChange(1);
    controller.requestChange(27);
    controller.tick();
    EXPECT_EQ(waitingLoads(), 1u);
    EXPECT_EQ(requestedScene(), "FrontendScreens/QuickRace");
    controller.tick();
    EXPECT_EQ(waitingLoads(), 1u);
}

// The four UI values must end at 0 on the global level, and the screen's entities must die while
// the root stays.
TEST_F(gaFrontendScreenControllerTest, TheChangeClearsTheUiValuesAndKillsTheScreensGroup)
{
    enEntity* root = makeRootEntity(true);
    enEntity* button = makeScreenEntity("Button");
    enEntityManager::instance().tick();
    const char* const paths[] = {"UI/ChangeTo", "UI/Active", "UI/Control", "UI/LastControl"};
    for (const char* path : paths)
    {
        // Both the value and the level start away from 0, so that resetting only one of them would
        // fail. The constructor below then sets the active control to -1, which must become 0 as
        // well.
        broker.setInt(enName(path), 6);
        broker.setLevel(enName(path), 3);
    }
    gaFrontendScreenController controller(kScreenUnderTest);
    controller.requestChange(1);
    controller.tick();
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(broker.getInt(enName(path)), 0);
        EXPECT_EQ(broker.getLevel(enName(path)), 0);
    }
    EXPECT_TRUE(button->isKilled());
    EXPECT_FALSE(root->isKilled());
    EXPECT_EQ(waitingLoads(), 1u);
}

// First there is no root at all, then a root without its behaviour; neither leads to a load.
TEST_F(gaFrontendScreenControllerTest, WithoutTheRootOrItsBehaviourNothingLoads)
{
    for (const bool rootExists : {false, true})
    {
        SCOPED_TRACE(rootExists);
        enEntityManager::instance().clear();
        // Passing false makes the root without its behaviour, where the other tests pass true.
        if (rootExists)
            makeRootEntity(false);
        enEntity* picture = makeScreenEntity("Picture");
        enEntityManager::instance().tick();
        gaFrontendScreenController controller(kScreenUnderTest);
        controller.requestChange(1);
        controller.tick();
        EXPECT_FALSE(controller.changePending());
        // The old screen dies even though no scene follows it, and the request is not kept for a
        // later try.
        EXPECT_TRUE(picture->isKilled());
        EXPECT_EQ(waitingLoads(), 0u);
    }
}

namespace
{
// A screen in one of the two update orders that asks for a change on select.
class gaOrderedScreenStub : public enAI
{
public:
    explicit gaOrderedScreenStub(bool tickFirst) : enAI(enName("OrderedScreenStub")), m_tickFirst(tickFirst) {}

    void start(enEntity&) override { m_controller = std::make_unique<gaFrontendScreenController>(kScreenUnderTest); }

    void update(enEntity&) override
    {
        // When this tick performs a change it also zeroes the UI event, so the process call
        // further down finds nothing to select.
        if (m_tickFirst)
            m_controller->tick();
        if (m_controller->changePending())
            return;
        // Only a positive result is a chosen control; moves, back and a select without a control
        // are negative and ask for nothing.
        if (m_controller->process(true) > 0)
            m_controller->requestChange(1);
        if (!m_tickFirst)
            m_controller->tick();
    }

private:
    bool m_tickFirst;
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
} // namespace

// The order of tick and process decides when a request is carried out: with tick first it waits
// one update, with tick last it happens in the same one.
TEST_F(gaFrontendScreenControllerTest, TickFirstChangesInTheNextUpdateTickLastInTheSame)
{
    for (const bool tickFirst : {true, false})
    {
        SCOPED_TRACE(tickFirst ? "tick first" : "tick last");
        // The round before leaves its load in the queue, which would spoil the counts of this one.
        fileTest::drainFileQueue();
        enEntityManager::instance().clear();
        broker.clear();
        makeRootEntity(true);
        enEntity* screen = makeScreenEntity("Screen");
        screen->setAI(0, std::make_unique<gaOrderedScreenStub>(tickFirst));
        // Process gives a positive result only for a positive active control that is enabled, so
        // both are set up here.
        enUIBrokerAccess::instance().setActive(2);
        broker.setBool(enName("UI/Enabled"), true);
        setEvent(0);
        enEntityManager::instance().tick(); // arms it

        setEvent(4);
        enEntityManager::instance().tick();
        // With tick first, the tick has already run when the select is processed, so nothing is
        // loaded yet and the screen is still alive.
        EXPECT_EQ(waitingLoads(), tickFirst ? 0u : 1u);
        EXPECT_EQ(screen->isKilled(), !tickFirst);
        if (tickFirst)
        {
            // The second update's tick finds the waiting request and performs it before anything
            // else.
            enEntityManager::instance().tick();
            EXPECT_EQ(waitingLoads(), 1u);
            EXPECT_TRUE(screen->isKilled());
        }
        // Both orders end with the same scene, that of id 1.
        EXPECT_EQ(requestedScene(), "FrontendScreens/ShortDemo/MainMenu");
    }
}
