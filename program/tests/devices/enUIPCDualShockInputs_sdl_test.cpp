// A common pad on SDL2 drives the menus through the pad producer: it reports
// the sixteen buttons the producer looks for.
#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUIPCDualShockInputs.h"
#include "behaviours/ui/tests/uiTestTools.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "media/input/wsInputManager.h"
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/tests/VirtualJoystick.h"

#include <gtest/gtest.h>

namespace
{
using sdl::testing::VirtualJoystick;

class SdlPadMenuTest : public UITest
{
protected:
    // The headless devices are reset first, then SDL's input is installed over them; the test
    // initialises the device manager after this, so it finds SDL's pads.
    void SetUp() override
    {
        UITest::SetUp();
        diHeadlessMachine::current().reset();
        ASSERT_TRUE(input.start()) << input.whyNot();
        input.install();
    }
    void TearDown() override
    {
        // The manager's devices come from the installed input, so they are let go before it is
        // uninstalled.
        devices.shutdown();
        input.uninstall();
        UITest::TearDown();
    }

    sdl::SdlInput input;
    wsInputManager devices;
};

TEST_F(SdlPadMenuTest, TheStickAndTheFaceButtonsGiveTheMenuCodes)
{
    // Attached before the manager's init, so that the pad is there when devices are looked for;
    // the producer then has it as pad 0.
    VirtualJoystick pad("Test Pad");
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    ASSERT_TRUE(devices.init(win32::WindowHandle::None));
    enEntity* entity = makeEntity(false);
    enUIPCDualShockInputs producer;
    enXmlElement element{enName(enUIPCDualShockInputs::kClassName)};
    enParamNode(&element).setInt("Button Config", 1); // back is the second button: B
    producer.readParams(entity, element);
    producer.start(*entity);
    ASSERT_EQ(producer.getPadIndex(), 0);

    // The idle steps between the presses expect code 0, which proves that a released control stops
    // giving its code before the next one is tried.
    const struct
    {
        const char* name;
        int button; // an SDL game controller button, or -1 for the stick
        Sint16 stickY;
        std::int32_t code;
    } steps[] = {
        {"idle", -1, 0, 0},         {"stick up", -1, -32768, 7}, {"idle", -1, 0, 0},
        {"A accepts", SDL_CONTROLLER_BUTTON_A, 0, 4}, {"idle", -1, 0, 0},
        {"B goes back", SDL_CONTROLLER_BUTTON_B, 0, 5}, {"idle", -1, 0, 0},
        {"X is the third", SDL_CONTROLLER_BUTTON_X, 0, 6},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        // Set in each step, so the idle step after "stick up" brings the stick back from -32768,
        // its full upward push, to the centre.
        pad.axis(SDL_CONTROLLER_AXIS_LEFTY, step.stickY);
        if (step.button >= 0)
            pad.button(step.button, true);
        // The manager polls the pad first, as the producer turns the polled state into the menu
        // code read below.
        devices.update();
        producer.update(*entity);
        EXPECT_EQ(enUIBrokerAccess::instance().getControl(), step.code);
        // Released after the check; the next step's poll is the first to see it.
        if (step.button >= 0)
            pad.button(step.button, false);
    }
}

} // namespace
