// The standard and the always-enabled button: focus, events, the looks of
// each state, the pulse and the pulser that follows the active button.

#include "game/frontend/buttons/gaFrontendEnabledButtonAI.h"
#include "game/frontend/buttons/gaFrontendPulserAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"

#include "framework/entities/enEntityManager.h"
#include "game/frontend/tests/gaFrontendWidgetTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr std::int32_t kStandardButtonId = 5;

// The paths come in the order up, right, down, left, the same as in setNavigation; 0 means no
// neighbour that way. The returned function does the writing later, on the node that addWidget's
// caller passes it for.
gaFrontendWidgetTest::Fill standardButtonParams(std::int32_t up, std::int32_t right, std::int32_t down,
                                                std::int32_t left, bool enabled = true)
{
    return [=](enParamNode& node) {
        node.setInt("Button ID", kStandardButtonId);
        node.setInt("Up Path", up);
        node.setInt("Right Path", right);
        node.setInt("Down Path", down);
        node.setInt("Left Path", left);
        node.setBool("Enabled", enabled);
        node.setBool("Pulse", true);
    };
}
} // namespace

class gaFrontendStandardButtonTest : public gaFrontendWidgetTest
{
};

// Four distinct targets (13 up, 12 right, 11 down, 14 left) show which path was taken. Select and
// held left leave the focus on 5, even though a left path exists, but they too are noted in
// UI/LastControl and cleared from UI/Control.
TEST_F(gaFrontendStandardButtonTest, TheActiveButtonMovesTheFocusAlongItsPathsAndConsumesEveryEvent)
{
    const struct
    {
        const char* name;
        std::int32_t event;
        std::int32_t active;
        bool click;
    } cases[] = {
        {"down", 1, 11, true}, {"left", 2, 14, true},        {"right", 3, 12, true},
        {"up", 7, 13, true},   {"select stays", 4, 5, false}, {"left held stays", 8, 5, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* entity = makeWidgetEntity("Button");
        auto* button = addWidget<gaFrontendStandardButtonAI>(entity, standardButtonParams(13, 12, 11, 14));
        enUIBrokerAccess::instance().setActive(kStandardButtonId);
        setEvent(c.event);
        button->update(*entity);
        EXPECT_EQ(intOf("UI/Active"), c.active);
        EXPECT_EQ(intOf("UI/LastControl"), c.event);
        EXPECT_EQ(intOf("UI/Control"), 0);
        EXPECT_TRUE(broker.getBool(enName("UI/Enabled")));
        EXPECT_EQ(takeSounds(), c.click ? std::vector<std::string>{"Frontend/ButtonClick"} : std::vector<std::string>{});
        clearWorld();
    }
}

// Event 1 is down and the down path is 0, so the event is noted and cleared, the focus stays on 5
// and no click sounds.
TEST_F(gaFrontendStandardButtonTest, APathOfZeroConsumesTheEventWithoutMoving)
{
    enEntity* entity = makeWidgetEntity("Button");
    auto* button = addWidget<gaFrontendStandardButtonAI>(entity, standardButtonParams(0, 0, 0, 0, false));
    enUIBrokerAccess::instance().setActive(kStandardButtonId);
    // Preset to true, so the false checked below must have been written by the button.
    broker.setBool(enName("UI/Enabled"), true);
    setEvent(1);
    button->update(*entity);
    EXPECT_EQ(intOf("UI/Active"), kStandardButtonId);
    EXPECT_EQ(intOf("UI/LastControl"), 1);
    EXPECT_EQ(intOf("UI/Control"), 0);
    EXPECT_FALSE(broker.getBool(enName("UI/Enabled"))) << "a disabled button says so";
    EXPECT_TRUE(takeSounds().empty());
}

// Goes through the entity manager, because the result depends on the order in which entities
// update. In the first half the first button moves the focus to 21, so the second no longer finds
// its id active and its path to 22 goes unused.
TEST_F(gaFrontendStandardButtonTest, OfTwoButtonsWithOneIdTheFirstToTickMovesTheFocus)
{
    enEntity* first = makeWidgetEntity("First");
    addWidget<gaFrontendStandardButtonAI>(first, standardButtonParams(0, 0, 21, 0));
    enEntity* second = makeWidgetEntity("Second");
    addWidget<gaFrontendStandardButtonAI>(second, standardButtonParams(0, 0, 22, 0));
    enEntityManager::instance().tick(); // takes both in
    // Focus and event are set after the first tick, so only the second tick can act on them.
    enUIBrokerAccess::instance().setActive(kStandardButtonId);
    setEvent(1);
    enEntityManager::instance().tick();
    EXPECT_EQ(intOf("UI/Active"), 21);

    // The first consumes the event without moving; the second, still
    // active, sees no event.
    clearWorld();
    first = makeWidgetEntity("First");
    addWidget<gaFrontendStandardButtonAI>(first, standardButtonParams(0, 0, 0, 0));
    second = makeWidgetEntity("Second");
    addWidget<gaFrontendStandardButtonAI>(second, standardButtonParams(0, 0, 22, 0));
    enEntityManager::instance().tick();
    enUIBrokerAccess::instance().setActive(kStandardButtonId);
    setEvent(1);
    enEntityManager::instance().tick();
    EXPECT_EQ(intOf("UI/Active"), kStandardButtonId);
    EXPECT_EQ(intOf("UI/LastControl"), 0) << "the second wrote the consumed step's event";
}

// One update of a new button puts the pulse counter at 1, so an active button has alpha sin(0.1) *
// 0.2 + 0.9, about 0.92. A disabled active button pulses as well but does not raise the pulser.
// The frames run 0 normal, 1 active, 2 disabled, 3 disabled and active.
TEST_F(gaFrontendStandardButtonTest, EachStateShowsItsFrameCaptionAndPulse)
{
    const struct
    {
        const char* name;
        bool enabled;
        bool active;
        std::int32_t image;
        float caption[4];
        float alpha;
        bool pulser;
    } cases[] = {
        {"normal", true, false, 0, {1, 1, 1, 1}, 1.0f, false},
        {"active", true, true, 1, {1, 1, 1, 1}, std::sin(0.1f) * 0.2f + 0.9f, true},
        {"disabled", false, false, 2, {0.9f, 0.9f, 0.9f, 0.5f}, 1.0f, false},
        {"disabled and active", false, true, 3, {0.9f, 0.9f, 0.9f, 0.5f}, std::sin(0.1f) * 0.2f + 0.9f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* entity = makeWidgetEntity("Button", true, 40.0f, 60.0f);
        auto* button = addWidget<gaFrontendStandardButtonAI>(entity, standardButtonParams(0, 0, 0, 0, c.enabled));
        // All flags start cleared, so the part can only be shown afterwards because update set the
        // visible flag.
        entity->get2d()->flags = 0;
        // Id 1 belongs to no button here, which leaves this one inactive.
        enUIBrokerAccess::instance().setActive(c.active ? kStandardButtonId : 1);
        const std::int32_t revision = entity->get2d()->getAppearanceRevision();
        button->update(*entity);
        EXPECT_EQ(face(entity).getImageIndex(), c.image);
        EXPECT_COLOUR(face(entity).getTextColour(), c.caption[0], c.caption[1], c.caption[2], c.caption[3]);
        EXPECT_COLOUR(colourOf(entity), 1.0f, 1.0f, 1.0f, c.alpha);
        EXPECT_GT(entity->get2d()->getAppearanceRevision(), revision);
        EXPECT_TRUE(shown(entity)) << "the visible flag is copied every step";
        EXPECT_EQ(broker.getBool(enName("Frontend/ButtonPulser/Visible")), c.pulser);
        if (c.pulser)
        {
            // The button publishes its own place, the 40 and 60 given to its entity, for the
            // pulser to follow.
            const geF3v& at = broker.getVector3(enName("Frontend/ButtonPulser/Position"));
            EXPECT_FLOAT_EQ(at.x, 40.0f);
            EXPECT_FLOAT_EQ(at.y, 60.0f);
        }
        clearWorld();
    }
}

// The formula passes 1 once the sine exceeds 0.5: step 5 gives about 0.996, while step 6 would
// give about 1.013 and is held at 1. The counter goes up to 360, and the 361st update puts it back
// to 0, where the sine is 0 and the alpha 0.9.
TEST_F(gaFrontendStandardButtonTest, ThePulseRestartsAfter361StepsAndItsAlphaStopsAtOne)
{
    enEntity* entity = makeWidgetEntity("Button");
    auto* button = addWidget<gaFrontendStandardButtonAI>(entity, standardButtonParams(0, 0, 0, 0));
    enUIBrokerAccess::instance().setActive(kStandardButtonId);
    for (int step = 1; step <= 360; ++step)
    {
        button->update(*entity);
        const float wanted = std::min(1.0f, std::sin(static_cast<float>(step) * 0.1f) * 0.2f + 0.9f);
        // Ends the test at the first wrong step, as one slip in the counter would spoil the steps
        // after it too.
        ASSERT_FLOAT_EQ(colourOf(entity).w, wanted) << "step " << step;
    }
    EXPECT_EQ(button->getPulseCounter(), 360);
    button->update(*entity);
    EXPECT_EQ(button->getPulseCounter(), 0) << "361 becomes 0 in the same step";
    EXPECT_FLOAT_EQ(colourOf(entity).w, 0.9f);
}

// The whole update is skipped: the down event stays in UI/Control, the focus does not go to 9 and
// the pulse does not count.
TEST_F(gaFrontendStandardButtonTest, NothingRunsWhileAnEditorIsOpen)
{
    enEntity* entity = makeWidgetEntity("Button");
    auto* button = addWidget<gaFrontendStandardButtonAI>(entity, standardButtonParams(0, 0, 9, 0));
    enUIBrokerAccess::instance().setActive(kStandardButtonId);
    broker.setInt(enName("Editing/EditorsOpen"), 1);
    setEvent(1);
    button->update(*entity);
    EXPECT_EQ(intOf("UI/Active"), kStandardButtonId);
    EXPECT_EQ(intOf("UI/Control"), 1);
    EXPECT_EQ(button->getPulseCounter(), 0);
}

// Focus handling does not depend on having something to draw, so the move to 9 happens, but
// without a 2D part the pulser is not raised.
TEST_F(gaFrontendStandardButtonTest, WithoutA2dPartTheButtonStillHandlesFocus)
{
    enEntity* entity = makeScreenEntity("Bare");
    auto* button = addWidget<gaFrontendStandardButtonAI>(entity, standardButtonParams(0, 0, 9, 0));
    enUIBrokerAccess::instance().setActive(kStandardButtonId);
    setEvent(1);
    button->update(*entity);
    EXPECT_EQ(intOf("UI/Active"), 9);
    EXPECT_FALSE(broker.getBool(enName("Frontend/ButtonPulser/Visible")));
}

TEST_F(gaFrontendStandardButtonTest, TheEnabledButtonReportsEnabledMovesAndGreysWhenInactive)
{
    enEntity* entity = makeWidgetEntity("Always");
    // No Enabled parameter is given; this button reports itself enabled without one.
    auto* button = addWidget<gaFrontendEnabledButtonAI>(entity, [](enParamNode& node) {
        node.setInt("Button ID", 4);
        node.setInt("Right Path", 6);
    });
    // Greyed from its start.
    EXPECT_COLOUR(colourOf(entity), 0.4f, 0.4f, 0.4f, 0.8f);
    enUIBrokerAccess::instance().setActive(4);
    setEvent(3);
    button->update(*entity);
    EXPECT_TRUE(broker.getBool(enName("UI/Enabled")));
    EXPECT_EQ(intOf("UI/Active"), 6);
    EXPECT_EQ(intOf("UI/Control"), 0);
    // The step that moves the focus away still draws the button as active; the grey returns on the
    // next update.
    EXPECT_COLOUR(colourOf(entity), 1.0f, 1.0f, 1.0f, 1.0f);
    button->update(*entity);
    EXPECT_COLOUR(colourOf(entity), 0.4f, 0.4f, 0.4f, 0.8f);

    // Without a 2D part it does nothing at all.
    enEntity* bare = makeScreenEntity("Bare");
    // The first button left 6 active, so this one has the focus without a call to setActive.
    // Unlike a standard button without a 2D part, it leaves both the focus and the event as they
    // were.
    auto* bareButton = addWidget<gaFrontendEnabledButtonAI>(bare, [](enParamNode& node) {
        node.setInt("Button ID", 6);
        node.setInt("Right Path", 8);
    });
    setEvent(3);
    bareButton->update(*bare);
    EXPECT_EQ(intOf("UI/Active"), 6);
    EXPECT_EQ(intOf("UI/Control"), 3);
}

TEST_F(gaFrontendStandardButtonTest, ThePulserJumpsToTheActiveButtonPlusItsOffset)
{
    enEntity* entity = makeWidgetEntity("Pulser", false);
    auto* pulser = addWidget<gaFrontendPulserAI>(entity, [](enParamNode& node) {
        node.setVector3("Offset", geF3v(-4.0f, 2.0f, 0.5f));
    });
    broker.setBool(enName("Frontend/ButtonPulser/Visible"), true);
    broker.setVector3(enName("Frontend/ButtonPulser/Position"), geF3v(100.0f, 50.0f, 1.0f));
    // Zeroed so that the check for 1 below shows that setPosition writes this last element as well
    // as x, y and z.
    entity->get2d()->matrix.m[3][3] = 0.0f;
    pulser->update(*entity);
    const en2d& part = *entity->get2d();
    EXPECT_FLOAT_EQ(part.matrix.m[3][0], 96.0f);
    EXPECT_FLOAT_EQ(part.matrix.m[3][1], 52.0f);
    EXPECT_FLOAT_EQ(part.matrix.m[3][2], 1.5f);
    EXPECT_FLOAT_EQ(part.matrix.m[3][3], 1.0f);
    EXPECT_EQ(part.flags & en2d::kInterpolated, 0) << "it jumps rather than glides";
    EXPECT_TRUE(shown(entity));

    broker.setBool(enName("Frontend/ButtonPulser/Visible"), false);
    // Moved while hidden: a pulser that still followed would end at x = -4, the new 0 plus its
    // offset, instead of staying at 96.
    broker.setVector3(enName("Frontend/ButtonPulser/Position"), geF3v(0.0f, 0.0f, 0.0f));
    pulser->update(*entity);
    EXPECT_FALSE(shown(entity));
    EXPECT_FLOAT_EQ(part.matrix.m[3][0], 96.0f) << "hidden where it was";
}
