// The three producers of menu control events: keyboard, pad and the menu
// controller with its repeat.

#include "behaviours/ui/enUIController.h"
#include "behaviours/ui/enUIPCDualShockInputs.h"
#include "behaviours/ui/enUIPCKeyboardInputs.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/services/enJoystick.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/enController_Menu.h"
#include "uiTestTools.h"

namespace
{
// Keyboard whose held keys are flags that a test flips between updates. Queries not overridden
// here keep what enKeyboard answers.
class ArrowKeyboard : public enKeyboard
{
public:
    bool isUpHeld() override { return up; }
    bool isRightHeld() override { return right; }
    bool isReturnHeld() override { return enter; }
    bool up = false;
    bool right = false;
    bool enter = false;
};

// Pad driven by the test: axis 0 reads x and any other index reads y. The button count is fixed at
// construction, as it decides whether a producer uses the pad.
class ScriptedPad : public enJoystick
{
public:
    explicit ScriptedPad(int buttons) : m_buttons(buttons) {}
    bool isButtonHeld(int button) override { return held.count(button) != 0; }
    float getAxis(int axis) override { return axis == 0 ? x : y; }
    int getButtonCount() override { return m_buttons; }
    int getAxisCount() override { return 2; }

    std::set<int> held;
    float x = 0.0f;
    float y = 0.0f;

private:
    int m_buttons;
};

class enUIInputProducersTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The devices get the address of a fixture member, so the flags can still change after
        // this call.
        enInputDevices::instance().setKeyboard(&arrows);
        entity = makeEntity(false);
    }

    std::int32_t control() { return enUIBrokerAccess::instance().getControl(); }
    std::int32_t device() { return enBroker::instance().getInt(enName("GameData/Controller")); }

    ArrowKeyboard arrows;
    enEntity* entity = nullptr;
};

TEST_F(enUIInputProducersTest, KeyboardGivesOneEventPerPressAfterARelease)
{
    enUIPCKeyboardInputs keys;
    keys.start(*entity);
    // Needed before the press: a key counts only after a step in which no watched key was down.
    keys.update(*entity); // a step with no watched key down
    arrows.up = true;
    std::vector<std::int32_t> codes;
    for (int step = 0; step < 3; ++step)
    {
        keys.update(*entity);
        codes.push_back(control());
    }
    // A second key gives nothing while the first is held, since an event needs all watched keys up
    // beforehand. The recorded codes are 7 for the press, 0 for two held steps, 0 here, 0 for the
    // release and 7 again.
    arrows.right = true; // while up is still held
    keys.update(*entity);
    codes.push_back(control());
    arrows.up = false;
    arrows.right = false;
    keys.update(*entity);
    codes.push_back(control());
    arrows.up = true;
    keys.update(*entity);
    codes.push_back(control());
    EXPECT_EQ(codes, (std::vector<std::int32_t>{7, 0, 0, 0, 0, 7}));
}

TEST_F(enUIInputProducersTest, KeyAlreadyDownAtCreationGivesNothingUntilReleased)
{
    // Down before the first update, so the key has to be seen up once before it can give code 4.
    arrows.enter = true;
    enUIPCKeyboardInputs keys;
    keys.update(*entity);
    EXPECT_EQ(control(), 0);
    arrows.enter = false;
    keys.update(*entity);
    arrows.enter = true;
    keys.update(*entity);
    EXPECT_EQ(control(), 4);
}

TEST_F(enUIInputProducersTest, IdleKeyboardLeavesThePadsEventsAlone)
{
    enUIPCKeyboardInputs keys;
    keys.start(*entity);
    keys.update(*entity);
    // Device 2 and code 3 imitate an event of the pad. The idle keyboard must not write its 0 over
    // it, while a real press publishes 7 and takes the UI back as device 1.
    enBroker::instance().setInt(enName("GameData/Controller"), 2);
    enUIBrokerAccess::instance().setControl(3);
    keys.update(*entity);
    EXPECT_EQ(control(), 3) << "idle, and another device holds the UI";

    arrows.up = true;
    keys.update(*entity);
    EXPECT_EQ(control(), 7);
    EXPECT_EQ(device(), 1);
}

TEST_F(enUIInputProducersTest, ProducersAreSilentWhileEditorsAreOpen)
{
    enUIPCKeyboardInputs keys;
    keys.update(*entity);
    enBroker::instance().setInt(enName("Editing/EditorsOpen"), 1);
    // 9 is a marker: had either producer published, the code would be 7 or 0 instead.
    enUIBrokerAccess::instance().setControl(9);
    arrows.up = true;
    keys.update(*entity);
    enUIController menu;
    menu.getMenuController().up = true;
    menu.update(*entity);
    EXPECT_EQ(control(), 9);
}

TEST_F(enUIInputProducersTest, PadNeedsSixteenButtonsAndAKnownConfiguration)
{
    struct Case
    {
        const char* name;
        int buttons;
        std::int32_t config;
        std::int32_t backButton;
        bool used;
    };
    const Case cases[] = {
        {"twelve buttons", 12, 0, 0, false},
        {"config 0", 16, 0, 0, true},
        {"config 1", 16, 1, 1, true},
        {"config 2", 16, 2, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the pad of the case before, which was destroyed at the end of the loop body. The
        // keyboard is then registered again.
        enInputDevices::instance().reset();
        enInputDevices::instance().setKeyboard(&arrows);
        ScriptedPad pad(c.buttons);
        enInputDevices::instance().addJoystick(&pad);
        enUIPCDualShockInputs producer;
        enXmlElement element{enName(enUIPCDualShockInputs::kClassName)};
        enParamNode(&element).setInt("Button Config", c.config);
        producer.readParams(entity, element);
        producer.start(*entity);
        // start claims the UI for device 2 even in the cases where the pad goes unused.
        EXPECT_EQ(device(), 2);
        // -1 tells a producer that stays silent from one that publishes 0.
        enUIBrokerAccess::instance().setControl(-1);

        producer.update(*entity);
        pad.held.insert(c.backButton);
        producer.update(*entity);
        EXPECT_EQ(control(), c.used ? 5 : -1);
    }
}

TEST_F(enUIInputProducersTest, PadStickComesBeforeButtons)
{
    ScriptedPad pad(16);
    enInputDevices::instance().addJoystick(&pad);
    enUIPCDualShockInputs producer;
    producer.start(*entity);
    ASSERT_EQ(producer.getPadIndex(), 0);
    struct Step
    {
        float x, y;
        std::set<int> held;
        std::int32_t code;
    };
    // Centred steps stand between the inputs because a new event needs a release. In the second
    // step the stick is up while button 2 is held, and 7 wins over the button's 4.
    const std::vector<Step> steps = {
        {0, 0, {}, 0}, {0, -0.6f, {2}, 7}, {0, 0, {}, 0}, {0, 0.6f, {}, 1}, {0, 0, {}, 0}, {-0.6f, 0, {}, 2},
        {0, 0, {}, 0}, {0.6f, 0, {}, 3}, {0, 0, {}, 0}, {0, 0, {2}, 4}, {0, 0, {}, 0}, {0, 0, {3}, 6},
    };
    int index = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(index++);
        pad.x = step.x;
        pad.y = step.y;
        pad.held = step.held;
        producer.update(*entity);
        EXPECT_EQ(control(), step.code);
    }
}

TEST_F(enUIInputProducersTest, MenuUpRepeatsAfterFourteenStepsThenEveryFourth)
{
    enUIController producer;
    producer.getMenuController().up = true;
    std::vector<int> steps;
    for (int step = 1; step <= 23; ++step)
    {
        producer.update(*entity);
        if (control() != 0)
        {
            EXPECT_EQ(control(), 7);
            steps.push_back(step);
        }
    }
    // Step 1 fires, the first repeat comes 14 steps later at 15, then one every 4 steps at 19 and
    // 23; the steps between give 0.
    EXPECT_EQ(steps, (std::vector<int>{1, 15, 19, 23}));
}

TEST_F(enUIInputProducersTest, MenuLeftGivesHeldEventsAndRepeatsEveryTwentySixSteps)
{
    enUIController producer;
    producer.getMenuController().left = true;
    std::vector<std::int32_t> codes;
    for (int step = 1; step <= 27; ++step)
    {
        producer.update(*entity);
        codes.push_back(control());
    }
    // Unlike up, a held left gives 8 between its events. Index 0 is step 1 and index 25 is step
    // 26, where 2 comes again.
    std::vector<std::int32_t> expected(27, 8);
    expected[0] = 2;
    expected[25] = 2;
    EXPECT_EQ(codes, expected);
}

TEST_F(enUIInputProducersTest, MenuSelectGivesOneEventPerPressAndFirstActiveTakesFocus)
{
    enUIController producer;
    enXmlElement element{enName(enUIController::kClassName)};
    enParamNode(&element).setInt("First active", 6);
    // The focus moves to 6 during the read, before any update.
    producer.readParams(entity, element);
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 6);

    producer.getMenuController().select = true;
    std::vector<std::int32_t> codes;
    for (int step = 0; step < 3; ++step)
    {
        producer.update(*entity);
        codes.push_back(control());
    }
    producer.getMenuController().select = false;
    producer.update(*entity);
    producer.getMenuController().select = true;
    producer.update(*entity);
    codes.push_back(control());
    EXPECT_EQ(codes, (std::vector<std::int32_t>{4, 0, 0, 4}));
}
}
