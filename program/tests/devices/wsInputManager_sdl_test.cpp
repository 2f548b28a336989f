// The game's input manager on SDL2's devices: virtual joysticks for the pads
// and wheels, a recording haptic device for their force feedback, and the
// keyboard of a window on an X server of the test's own.
#include "core/tests/enTestPatience.h"
#include "framework/control/enController_Car.h"
#include "media/input/ControllerCarParams.h"
#include "media/input/tests/inputFixture.h"
#include "media/input/wsInputDeviceCtrl.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/tests/RecordingHapticPort.h"
#include "platform/sdl/tests/VirtualJoystick.h"
#include "platform/sdl/tests/XvfbServer.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace
{
using sdl::testing::HapticCall;
using sdl::testing::VirtualJoystick;
using P = ControllerCarParams;

constexpr const char* kUnplugged = "wsInputDeviceCtrl: error - DIERR_UNPLUGGED\n";
constexpr const char* kInBackground = "wsInputDeviceCtrl: error - DIERR_OTHERAPPHASPRIO\n";

// The X server and SDL's video for the whole program: the keyboard comes from a window.
class DisplayEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_server.start(error)) << error;
        ASSERT_TRUE(m_video.start()) << m_video.whyNot();
    }
    void TearDown() override
    {
        m_video.stop();
        m_server.stop();
    }

private:
    sdl::testing::XvfbServer m_server;
    sdl::SdlVideo m_video;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// The input manager started on SDL2's backend; devices attached before
// start() are the ones it finds.
class SdlInputGameTest : public inputTest::InputFixture
{
protected:
    SdlInputGameTest()
    {
        EXPECT_TRUE(input.start()) << input.whyNot();
        input.install();
        input.setHapticOpener([this](SDL_Joystick*) -> std::unique_ptr<sdl::HapticPort> {
            if (!m_hapticWanted)
                return nullptr;
            return std::make_unique<sdl::testing::RecordingHapticPort>(haptics, m_hapticEffects, m_hapticRumbles);
        });
    }
    ~SdlInputGameTest() override
    {
        // The devices go before SDL's joysticks stop.
        manager.shutdown();
        input.uninstall();
    }

    void wantHaptics(std::set<diEffectType> effects, bool rumbles)
    {
        m_hapticWanted = true;
        m_hapticEffects = std::move(effects);
        m_hapticRumbles = rumbles;
    }
    static enJoystick& joystick(int index) { return enInputDevices::instance().getJoystick(index); }
    static wsInputDeviceCtrl& controller(int index) { return dynamic_cast<wsInputDeviceCtrl&>(joystick(index)); }
    int countLogged(const std::string& line) const
    {
        const std::string text = log.text();
        int count = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++count;
        return count;
    }

    sdl::SdlInput input;
    sdl::testing::HapticRecord haptics;
    enLogCapture log;

private:
    bool m_hapticWanted = false;
    std::set<diEffectType> m_hapticEffects;
    bool m_hapticRumbles = false;
};

TEST_F(SdlInputGameTest, AxesAndButtonsReachTheGameScaledAndAHeldButtonIsPressedOnce)
{
    VirtualJoystick wheel(SDL_JOYSTICK_TYPE_WHEEL, 4, 12, 1, "Test Wheel");
    ASSERT_TRUE(wheel.attached()) << SDL_GetError();
    start();
    ASSERT_EQ(enInputDevices::instance().getJoystickCount(), 1);
    enJoystick& stick = joystick(0);
    EXPECT_STREQ(stick.getName(), "Test Wheel");
    EXPECT_EQ(stick.getButtonCount(), 12);
    EXPECT_EQ(stick.getAxisCount(), 8);

    wheel.axis(0, -32768);
    wheel.axis(1, 16384);
    wheel.axis(2, 32767);
    wheel.button(3, true);
    step();
    const float axes[] = {-1.0f, 0.5f, 32767.0f / 32768.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int axis = 0; axis < 8; ++axis)
        EXPECT_EQ(stick.getAxis(axis), axes[axis]) << axis;

    const struct
    {
        bool down;
        bool pressed;
    } steps[] = {{true, true}, {true, false}, {true, false}, {false, false}, {true, true}};
    int index = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(index++);
        wheel.button(3, s.down);
        step();
        EXPECT_EQ(stick.isButtonPressed(3), s.pressed);
        EXPECT_EQ(stick.isButtonHeld(3), s.down);
    }
}

TEST_F(SdlInputGameTest, AnUnpluggedPadLogsTheLostCodeOnceAndKeepsItsLastState)
{
    VirtualJoystick pad("Test Pad");
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    start();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    step();
    ASSERT_EQ(joystick(0).getAxis(0), 0.5f);
    log.clear();

    pad.unplug();
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_EQ(log.text(), kUnplugged);
    EXPECT_EQ(joystick(0).getAxis(0), 0.5f);
    EXPECT_TRUE(joystick(0).isButtonHeld(2));
}

// A wheel whose device plays every effect, and one that can only rumble.
TEST_F(SdlInputGameTest, ForceFeedbackFollowsTheSettingAndResendsTheLastValues)
{
    const auto all = {diEffectType::sine, diEffectType::friction, diEffectType::constantForce, diEffectType::spring};
    wantHaptics(all, false);
    VirtualJoystick wheel(SDL_JOYSTICK_TYPE_WHEEL, 2, 8, 0, "Test Wheel");
    start();
    step(); // the first poll makes the effects
    ASSERT_EQ(haptics.only("upload").size(), 4u);
    wsInputDeviceCtrl& device = controller(0);
    device.setVibration(0.5f, 50.0f);
    device.setFriction(0.25f);
    device.setConstantForce(0.75f);
    device.setSpring(1.0f);
    haptics.calls.clear();

    setBool("Controller/ForceFeedback/Enabled", true);
    step();
    EXPECT_EQ(haptics.only("run").size(), 4u);
    const std::vector<HapticCall> resent = haptics.only("change");
    ASSERT_EQ(resent.size(), 4u);
    auto sentOf = [&](diEffectType type) {
        for (const HapticCall& call : resent)
            if (call.effect.type == type)
                return call.effect;
        ADD_FAILURE() << "nothing sent";
        return sdl::HapticEffect{};
    };
    EXPECT_EQ(sentOf(diEffectType::sine).level, 16383);
    EXPECT_EQ(sentOf(diEffectType::sine).period, 20);
    EXPECT_EQ(sentOf(diEffectType::friction).positiveCoefficient, 8191);
    EXPECT_EQ(sentOf(diEffectType::constantForce).level, 24575);
    EXPECT_EQ(sentOf(diEffectType::spring).negativeCoefficient, 32767);

    haptics.calls.clear();
    setBool("Controller/ForceFeedback/Enabled", false);
    step();
    EXPECT_EQ(haptics.only("halt").size(), 4u);
    EXPECT_EQ(haptics.calls.size(), 4u);
}

TEST_F(SdlInputGameTest, ARumbleOnlyPadGetsTheVibrationAsRumbleAndNothingElse)
{
    wantHaptics({}, true);
    VirtualJoystick pad("Test Pad");
    start();
    step();
    wsInputDeviceCtrl& device = controller(0);
    device.setVibration(0.5f, 50.0f);
    device.setFriction(0.25f);
    device.setConstantForce(0.75f);
    device.setSpring(1.0f);
    setBool("Controller/ForceFeedback/Enabled", true);
    step();
    ASSERT_FALSE(haptics.calls.empty());
    for (const HapticCall& call : haptics.calls)
    {
        EXPECT_EQ(call.what, "rumble");
        EXPECT_EQ(call.strength, 32767);
    }
    setBool("Controller/ForceFeedback/Enabled", false);
    step();
    EXPECT_EQ(haptics.calls.back().what, "rumble");
    EXPECT_EQ(haptics.calls.back().strength, 0);
}

// The keyboard of a window on the display, and a pad beside it.
class SdlKeyboardGameTest : public SdlInputGameTest
{
protected:
    SdlKeyboardGameTest()
    {
        display.install();
        display.setKeyHook([this](int scancode, bool down) { input.keyEvent(scancode, down); });
        display.setFocusHook([this](bool active) { input.focusChanged(active); });
        win32::registerClass({kClass, 0, win32::defaultWindowProc});
        window = win32::createWindow({kClass, "Korlan", win32::style::overlappedWindow | win32::style::visible, 40, 40,
                                      320, 240, win32::WindowHandle::None, nullptr});
        settle();
        awaitServerFocus();
        // Fast enough that one step reaches any target.
        for (P::Value rate : {P::DigitalSteerRiseRate, P::DigitalSteerFallRate, P::DigitalAccelRiseRate,
                              P::DigitalAccelFallRate, P::DigitalBrakeRiseRate, P::DigitalBrakeFallRate})
            params.set(rate, 60.0f);
    }
    ~SdlKeyboardGameTest() override
    {
        win32::destroyWindow(window);
        display.setKeyHook(nullptr);
        display.setFocusHook(nullptr);
        display.uninstall();
    }

    // Car 0 on the first keyboard map.
    std::unique_ptr<enController_Car> makeCar()
    {
        enBroker::instance().setXmlData(enName("Controller/Responses"), params.clone());
        setInt("Controller/DeviceMap/Player1", 0);
        auto car = std::make_unique<enController_Car>(0, enController_Car::ControlBlock{});
        car->maxSpeed = 20.0f;
        car->maxSteer = 1.0f;
        return car;
    }

    // Hands every event of the display to its window.
    void settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            SDL_GetGlobalMouseState(nullptr, nullptr); // a round trip to the server
            win32::Message m;
            while (win32::peekMessage(m, win32::Peek::Remove))
                win32::dispatchMessage(m);
        }
    }
    // The server focuses a new window when it gets to it, which on a busy
    // machine is after the round trips of settle(): waited for here, so that
    // its focus change never lands between those a test pushes. A server that
    // focuses nothing leaves it to the wait's end.
    void awaitServerFocus()
    {
        constexpr int kPatienceSeconds = 5;
        constexpr auto kPause = std::chrono::milliseconds(10);
        const auto end = std::chrono::steady_clock::now() + enTestPatience(kPatienceSeconds);
        while ((SDL_GetWindowFlags(display.sdlWindow(window)) & SDL_WINDOW_INPUT_FOCUS) == 0 &&
               std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(kPause);
            settle();
        }
    }
    void push(const SDL_Event& event)
    {
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        settle();
    }
    void key(SDL_Scancode scancode, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(display.sdlWindow(window));
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        push(e);
    }
    void focus(bool gained)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = SDL_GetWindowID(display.sdlWindow(window));
        push(e);
    }

    static constexpr const char* kClass = "keyboard test window";
    sdl::SdlDisplay display;
    win32::WindowHandle window = win32::WindowHandle::None;
    ControllerCarParams params;
};

TEST_F(SdlKeyboardGameTest, KeysOfTheWindowDriveTheCarThroughTheFirstKeyboardMap)
{
    start();
    auto car = makeCar();
    focus(true);
    const struct
    {
        const char* name;
        SDL_Scancode scancode;
        float enController_Car::*control;
        float value;
    } cases[] = {
        {"A accelerates", SDL_SCANCODE_A, &enController_Car::accelerator, 1.0f},
        {"Z brakes", SDL_SCANCODE_Z, &enController_Car::brake, 1.0f},
        // The wheel angle is positive to the left.
        {"left steers left", SDL_SCANCODE_LEFT, &enController_Car::steering, 1.0f},
        {"right steers right", SDL_SCANCODE_RIGHT, &enController_Car::steering, -1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        key(c.scancode, true);
        step();
        EXPECT_EQ((*car).*c.control, c.value);
        key(c.scancode, false);
        step();
        EXPECT_EQ((*car).*c.control, 0.0f);
    }
}

// Usually the next poll; on a loaded machine SDL took more than ten.
constexpr int kPollsForAPadValue = 500;

TEST_F(SdlKeyboardGameTest, LosingTheFocusReleasesEveryKeyAndKeepsThePadsLastState)
{
    VirtualJoystick pad("Test Pad");
    start();
    auto car = makeCar();
    focus(true);
    // SDL hands a virtual pad's new value to the next poll or a later one:
    // step until it shows, never a wait on the clock.
    const auto stepUntilAxis = [&](float value) {
        for (int i = 0; i < kPollsForAPadValue && joystick(0).getAxis(1) != value; ++i)
            step();
    };
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    key(SDL_SCANCODE_A, true);
    key(SDL_SCANCODE_UP, true);
    step();
    stepUntilAxis(-1.0f);
    ASSERT_EQ(car->accelerator, 1.0f);
    ASSERT_EQ(joystick(0).getAxis(1), -1.0f);
    log.clear();

    focus(false);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    step();
    step();
    EXPECT_EQ(car->accelerator, 0.0f);
    EXPECT_FALSE(enInputDevices::instance().getKeyboard().isUpHeld());
    EXPECT_EQ(joystick(0).getAxis(1), -1.0f);
    EXPECT_EQ(countLogged(kInBackground), 1);

    // Back in front: the keys stay up until pressed again, the pad reads anew.
    focus(true);
    step();
    EXPECT_EQ(car->accelerator, 0.0f);
    stepUntilAxis(32767.0f / 32768.0f);
    EXPECT_EQ(joystick(0).getAxis(1), 32767.0f / 32768.0f);
}

} // namespace
