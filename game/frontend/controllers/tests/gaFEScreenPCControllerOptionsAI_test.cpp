/*
 * Checks the controller options screen on a headless machine with a chosen number of joysticks.
 * The fixture builds the buttons and the screen entity, starts the screen and runs one update; the
 * tests then read the results from the broker and the buttons. Closing the screen is what may
 * write the options file, so the save tests change broker values, close, and look for the file on
 * disk.
 */
#include "game/frontend/controllers/gaFEScreenPCControllerOptionsAI.h"
#include "game/frontend/controllers/tests/gaControllerTestWorld.h"
#include "game/race/text/gaLocal.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
class gaControllerOptionsTest : public gaControllerTestWorld
{
protected:
    // The order matters: joysticks are added before the input layer starts, and the buttons exist
    // before the screen that shows, hides and links them is started.
    void open(int joysticks)
    {
        for (int n = 0; n < joysticks; ++n)
            machine.addController(("Stick " + std::to_string(n)).c_str());
        startInput();
        for (int k = 1; k <= 4; ++k)
            controllerButtons.push_back(makeButton(("COP_Controller" + std::to_string(k)).c_str()));
        slider = makeButton("ForceFeedbackSlider", 1);
        strengthButton = makeButton("ForceFeedbackButton", 1);
        screenEntity = makeScreenEntity("PCControllerOptions");
        auto behaviour = std::make_unique<gaFEScreenPCControllerOptionsAI>();
        screen = behaviour.get();
        screenEntity->setAI(0, std::move(behaviour));
        screen->start(*screenEntity);
        step();
    }

    // The input update runs first and the event is set after it, so the screen's update sees the
    // event the test asked for.
    void step(std::int32_t event = 0)
    {
        inputStep(event);
        screen->update(*screenEntity);
    }

    // Right and left are expected to be 0 because these buttons are linked only vertically.
    static void expectNavigation(const gaFrontendStandardButtonAI* button, std::int32_t up, std::int32_t down)
    {
        EXPECT_EQ(button->getNavigation().up, up);
        EXPECT_EQ(button->getNavigation().right, 0);
        EXPECT_EQ(button->getNavigation().down, down);
        EXPECT_EQ(button->getNavigation().left, 0);
    }

    // These pointers do not own anything: the entities hold the behaviours, so closeScreens()
    // leaves them dangling.
    std::vector<gaFrontendStandardButtonAI*> controllerButtons;
    gaFrontendStandardButtonAI* slider = nullptr;
    gaFrontendStandardButtonAI* strengthButton = nullptr;
    enEntity* screenEntity = nullptr;
    gaFEScreenPCControllerOptionsAI* screen = nullptr;
};

TEST_F(gaControllerOptionsTest, WithoutJoysticksOnlyTheLayoutsShow)
{
    open(0);
    EXPECT_TRUE(controllerButtons[0]->isVisible());
    EXPECT_TRUE(controllerButtons[1]->isVisible());
    EXPECT_FALSE(controllerButtons[2]->isVisible());
    EXPECT_FALSE(controllerButtons[3]->isVisible());
    // With two buttons showing, the second leads down to 9, and both force feedback buttons lead
    // back up to 2, the last visible controller.
    expectNavigation(controllerButtons[0], 11, 2);
    expectNavigation(controllerButtons[1], 1, 9);
    expectNavigation(slider, 2, 10);
    expectNavigation(strengthButton, 2, 10);
    EXPECT_FALSE(broker.isDefined(enName("Frontend/ControllerOptions/ControllerLabel0")));
    EXPECT_EQ(broker.getStringList(enName("Frontend/ControllerOptions/Player1List"))->size(), 2u);
    EXPECT_EQ(intOf("Controller/DeviceMapCopy/Player1"), 0);
    EXPECT_EQ(intOf("Controller/DeviceMapCopy/Player2"), 1);
    EXPECT_TRUE(broker.getOptionsFlag(enName("Controller/ForceFeedback/Strength")));
}

// Two layouts and three joysticks make five list entries but there are only four buttons, so the
// third joystick appears in the lists and gets no label.
TEST_F(gaControllerOptionsTest, ThreeJoysticksFillEveryButtonAndList)
{
    open(3);
    for (auto* button : controllerButtons)
        EXPECT_TRUE(button->isVisible());
    expectNavigation(controllerButtons[3], 3, 9);
    expectNavigation(slider, 4, 10);
    EXPECT_EQ(stringOf("Frontend/ControllerOptions/ControllerLabel0"), "STICK 0");
    EXPECT_EQ(stringOf("Frontend/ControllerOptions/ControllerLabel1"), "STICK 1");
    EXPECT_FALSE(broker.isDefined(enName("Frontend/ControllerOptions/ControllerLabel2")));
    for (const char* key : {"Frontend/ControllerOptions/Player1List", "Frontend/ControllerOptions/Player2List"})
    {
        const enStringList* list = broker.getStringList(enName(key));
        ASSERT_EQ(list->size(), 5u);
        EXPECT_STREQ((*list)[0].getText(), gaLocal::instance().textVariant(86, 1));
        EXPECT_STREQ((*list)[4].getText(), "STICK 2");
    }
}

// Map values 0 and 1 are the layouts and 2 is the first joystick. With one joystick attached, 3
// points at nothing, and both players go back to the layouts although player 1's value was still
// valid.
TEST_F(gaControllerOptionsTest, MapOfADetachedJoystickResetsBoth)
{
    broker.setInt(enName("Controller/DeviceMapCopy/Player1"), 2);
    broker.setInt(enName("Controller/DeviceMapCopy/Player2"), 3);
    open(1);
    EXPECT_EQ(intOf("Controller/DeviceMapCopy/Player1"), 0);
    EXPECT_EQ(intOf("Controller/DeviceMapCopy/Player2"), 1);
    EXPECT_EQ(broker.getLevel(enName("Controller/DeviceMapCopy/Player2")), 0);
    EXPECT_TRUE(broker.getOptionsFlag(enName("Controller/DeviceMapCopy/Player1")));
}

TEST_F(gaControllerOptionsTest, StrengthTexts)
{
    open(0);
    // Percentages are cut, not rounded: 0.999 shows 99%. Half a percent falls to zero and shows
    // the special text, as does NaN, while values above the range show 100%.
    const std::vector<std::pair<float, std::string>> cases{
        {0.005f, gaLocal::instance().textVariant(84, 9)}, {0.5f, "50%"}, {0.999f, "99%"}, {1.0f, "100%"},
        // From a damaged options file: shown within the range, never cast as they are.
        {1.0e30f, "100%"}, {std::numeric_limits<float>::infinity(), "100%"},
        {std::numeric_limits<float>::quiet_NaN(), gaLocal::instance().textVariant(84, 9)}};
    for (const auto& [strength, text] : cases)
    {
        broker.setFloat(enName("Controller/ForceFeedback/Strength"), strength);
        screen->writeStrengthText();
        EXPECT_EQ(stringOf("Controller/ForceFeedback/StrengthText"), text) << strength;
    }
}

TEST_F(gaControllerOptionsTest, NamesAreCutAtTheirLimit)
{
    machine.addController(std::string(24, 'a').c_str());
    machine.addController(std::string(25, 'b').c_str());
    startInput();
    EXPECT_EQ(gaFEScreenPCControllerOptionsAI::displayName(0, 24), std::string(24, 'A'));
    // A name of 24 letters is within the limit and stays whole; one of 25 keeps its first 22
    // letters and gains three dots.
    EXPECT_EQ(gaFEScreenPCControllerOptionsAI::displayName(1, 24), std::string(22, 'B') + "...");
}

// The first two buttons are the keyboard layouts, so the third opens joystick 0.
TEST_F(gaControllerOptionsTest, ThirdButtonOpensTheFirstJoystick)
{
    open(1);
    broker.setInt(enName("UI/Active"), 3);
    broker.setBool(enName("UI/Enabled"), true);
    step(4);
    EXPECT_EQ(intOf("Frontend/ControllerSetup/Controller"), 0);
    EXPECT_EQ(broker.getLevel(enName("Frontend/ControllerSetup/Controller")), 0);
}

// Opening the screen already marks the strength for the options file; that alone must not count as
// a change.
TEST_F(gaControllerOptionsTest, LeavingUnchangedWritesNothing)
{
    open(1);
    closeScreens();
    EXPECT_FALSE(optionsWritten());
}

TEST_F(gaControllerOptionsTest, ChangedMapOrStrengthWrites)
{
    for (const char* key : {"Controller/DeviceMapCopy/Player2", "Controller/ForceFeedback/Strength"})
    {
        SCOPED_TRACE(key);
        open(1);
        if (std::string(key).find("Strength") != std::string::npos)
            broker.setFloat(enName(key), 0.25f);
        else
            broker.setInt(enName(key), 2);
        closeScreens();
        EXPECT_TRUE(optionsWritten());
        // The file must go before the next round, or its check would pass on the file written by
        // this one.
        std::filesystem::remove(optionsFile());
        // Both rounds share one SetUp, so the input layer, the machine and the stale button
        // pointers are reset by hand before open() runs again.
        manager.shutdown();
        machine.reset();
        enInputDevices::instance().reset();
        controllerButtons.clear();
    }
}
} // namespace
