// The options menu's routes, changed in the update that selects them, and
// the console controller page's hand-over of the UI.

#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/options/gaFEScreenPS2ControllerOptionsAI.h"

#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"

#include <gtest/gtest.h>

namespace
{
// A screen behaviour on its own entity, started, after one quiet step.
template <class Screen>
Screen* optionsMenuStartScreen(enEntity* entity)
{
    // setAI takes ownership of the behaviour, so a raw pointer is kept beforehand to drive update
    // by hand. It is usable only as long as the entity keeps this AI.
    auto screen = std::make_unique<Screen>();
    Screen* raw = screen.get();
    entity->setAI(0, std::move(screen));
    // Clears any event left by an earlier step, so the update that starts the screen can't take it
    // for a press.
    enUIBrokerAccess::instance().setControl(gaFrontendScreenController::kEventNone);
    raw->update(*entity);
    return raw;
}
} // namespace

class gaFEScreenOptionsMenuTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        makeRootEntity(true);
        broker.setBool(enName("UI/Enabled"), true);
    }
};

TEST_F(gaFEScreenOptionsMenuTest, EachButtonAndBackChangeScreenInTheSameUpdate)
{
    // Each row holds the active button, the event and the screen number expected: select on button
    // 1 must request screen 37. The last row presses back with button 2 active and expects screen
    // 1, not that button's own 14, which shows that back doesn't depend on the highlighted button.
    const struct
    {
        std::int32_t active;
        std::int32_t event;
        std::int32_t screen;
    } cases[] = {{1, gaFrontendScreenController::kEventSelect, 37}, {2, gaFrontendScreenController::kEventSelect, 14},
                 {3, gaFrontendScreenController::kEventSelect, 51}, {4, gaFrontendScreenController::kEventSelect, 15},
                 {5, gaFrontendScreenController::kEventSelect, 44}, {2, gaFrontendScreenController::kEventBack, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        enEntity* entity = makeScreenEntity("Options");
        gaFEScreenOptionsAI* screen = optionsMenuStartScreen<gaFEScreenOptionsAI>(entity);
        enUIBrokerAccess::instance().setActive(c.active);
        setEvent(c.event);
        screen->update(*entity);
        // One update after the press the load is already queued, and a count of exactly one also
        // rules out a doubled request.
        EXPECT_EQ(waitingLoads(), 1u);
        EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(c.screen));
        // All rows share one world, so the queued load is drained and the entities are cleared
        // before the next row. Otherwise waitingLoads would still count the earlier request. The
        // root entity is made anew after the clear.
        fileTest::drainFileQueue();
        enEntityManager::instance().clear();
        makeRootEntity(true);
    }
}

TEST_F(gaFEScreenOptionsMenuTest, OpensOnTheFirstButtonUnlessOneIsRemembered)
{
    enEntity* entity = makeScreenEntity("Options");
    optionsMenuStartScreen<gaFEScreenOptionsAI>(entity);
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 1);

    // The remembered button is kept under the screen's number, 12, the same screen the console
    // page returns to below. A second entity gets a fresh behaviour, so the start runs again and
    // must pick 4 in place of the default 1.
    broker.setInt(enName("Frontend/LastActive/12"), 4);
    enEntity* again = makeScreenEntity("Options2");
    optionsMenuStartScreen<gaFEScreenOptionsAI>(again);
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 4);
}

TEST_F(gaFEScreenOptionsMenuTest, OtherResultsChangeNothing)
{
    enEntity* entity = makeScreenEntity("Options");
    gaFEScreenOptionsAI* screen = optionsMenuStartScreen<gaFEScreenOptionsAI>(entity);
    for (const std::int32_t event : {gaFrontendScreenController::kEventDown, gaFrontendScreenController::kEventLeft})
    {
        setEvent(event);
        screen->update(*entity);
    }
    // Buttons 1 to 5 have routes, so 9 matches none and even select must queue nothing. The single
    // check at the end covers all three updates.
    enUIBrokerAccess::instance().setActive(9);
    setEvent(gaFrontendScreenController::kEventSelect);
    screen->update(*entity);
    EXPECT_EQ(waitingLoads(), 0u);
}

TEST_F(gaFEScreenOptionsMenuTest, ConsolePageSelectHandsTheUiToTheNextDevice)
{
    // Value and level both start away from zero, so the zeros checked below can only come from the
    // select.
    broker.setInt(enName("GameData/Controller"), 2);
    broker.setLevel(enName("GameData/Controller"), 3);
    enEntity* entity = makeScreenEntity("Console");
    gaFEScreenPS2ControllerOptionsAI* screen = optionsMenuStartScreen<gaFEScreenPS2ControllerOptionsAI>(entity);
    enUIBrokerAccess::instance().setActive(1);
    setEvent(gaFrontendScreenController::kEventSelect);
    screen->update(*entity);
    EXPECT_EQ(broker.getInt(enName("GameData/Controller")), 0);
    EXPECT_EQ(broker.getLevel(enName("GameData/Controller")), 0);
    EXPECT_EQ(waitingLoads(), 0u); // carried out by the next tick
    screen->update(*entity);
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(12));
}

TEST_F(gaFEScreenOptionsMenuTest, ConsolePageBackLeavesTheDeviceAlone)
{
    broker.setInt(enName("GameData/Controller"), 2);
    enEntity* entity = makeScreenEntity("Console");
    gaFEScreenPS2ControllerOptionsAI* screen = optionsMenuStartScreen<gaFEScreenPS2ControllerOptionsAI>(entity);
    setEvent(gaFrontendScreenController::kEventBack);
    screen->update(*entity);
    // This page changes screen one update after the press, so back needs two updates before the
    // scene can be checked. The device value 2 must survive both.
    screen->update(*entity);
    EXPECT_EQ(broker.getInt(enName("GameData/Controller")), 2);
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(12));
}
