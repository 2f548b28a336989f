/*
 * Drives virtual SDL joysticks through SdlInput and checks what a program sees through the
 * DirectInput-style interface. The fixture starts the input, finds the joystick's record by its
 * instance id, opens a device from it and gives it a cooperative level and the joystick data
 * format; a state is then read by acquire, poll and getState. Force feedback never reaches
 * hardware: a replaceable opener hands out ports that record their calls in one shared record,
 * which the effect tests compare with the parameters they set. What such a port can do must be
 * chosen before the device is opened.
 */
#include "platform/sdl/SdlController.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/tests/RecordingHapticPort.h"
#include "platform/sdl/tests/VirtualJoystick.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sdl::testing {

namespace {

constexpr std::int32_t kCentre = diJoystickState::kCentre;
constexpr std::uint32_t kForeground = diCooperation::Exclusive | diCooperation::Foreground;

class SdlControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input_.start()) << input_.whyNot();
        // The lambda looks at the fixture's fields when it is called, not when it is installed, so
        // a test can still choose the port's abilities after SetUp. A null port stands for a
        // device without haptics, which is what a test gets unless it asks for more.
        input_.setHapticOpener([this](SDL_Joystick*) -> std::unique_ptr<HapticPort> {
            if (!hapticWanted_)
                return nullptr;
            return std::make_unique<RecordingHapticPort>(haptics_, hapticEffects_, hapticRumbles_);
        });
        ASSERT_EQ(input_.createInput(interface_), diError::Ok);
    }
    void TearDown() override
    {
        // The interface was made by the input, so it is released before the input stops.
        interface_.reset();
        input_.stop();
    }

    // The enumerated record of the joystick, and the device opened from it.
    std::unique_ptr<diDevice> open(const VirtualJoystick& joystick, diDeviceInstance* found = nullptr)
    {
        std::unique_ptr<diDevice> device;
        bool seen = false;
        // Returning true goes on to the next controller and false ends the enumeration. Matching
        // by instance id keeps another joystick plugged into the machine from being taken for the
        // virtual one.
        interface_->enumGameControllers([&](const diDeviceInstance& instance) {
            if (instance.instanceId != joystick.instanceId())
                return true;
            seen = true;
            if (found)
                *found = instance;
            return false;
        });
        EXPECT_TRUE(seen);
        EXPECT_EQ(interface_->createDevice(joystick.instanceId(), device), diError::Ok);
        if (device) {
            EXPECT_EQ(device->setCooperativeLevel(win32::WindowHandle::None, kForeground), diError::Ok);
            EXPECT_EQ(device->setDataFormat(diDataFormat::joystick), diError::Ok);
        }
        return device;
    }

    static diJoystickState read(diDevice& device, diResult expected = diError::Ok)
    {
        diJoystickState state;
        // Acquiring a device that is already acquired may answer with a success code other than
        // Ok, so this checks for failure and lets read be called repeatedly on one device.
        EXPECT_FALSE(diFailed(device.acquire()));
        EXPECT_EQ(device.poll(), expected);
        EXPECT_EQ(device.getState(&state, sizeof state), expected);
        return state;
    }

    // An empty set with rumbles true describes a device that can only rumble; an empty set with
    // rumbles false still opens a port, but one that can do nothing.
    void wantHaptics(std::set<diEffectType> effects, bool rumbles)
    {
        hapticWanted_ = true;
        hapticEffects_ = std::move(effects);
        hapticRumbles_ = rumbles;
    }

    SdlInput input_;
    std::unique_ptr<diInput> interface_;
    HapticRecord haptics_;
    bool hapticWanted_ = false;
    std::set<diEffectType> hapticEffects_;
    bool hapticRumbles_ = false;
};

TEST_F(SdlControllerTest, AJoystickReportsItsRawAxesButtonsAndHatsInTheStandardRecord)
{
    VirtualJoystick wheel(SDL_JOYSTICK_TYPE_WHEEL, 3, 40, 2, "Test Wheel");
    ASSERT_TRUE(wheel.attached()) << SDL_GetError();
    diDeviceInstance instance;
    std::unique_ptr<diDevice> device = open(wheel, &instance);
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(instance.productName.data(), "Test Wheel");
    EXPECT_NE(instance.deviceType, 0u);
    diDeviceCaps caps;
    ASSERT_EQ(device->getCapabilities(caps), diError::Ok);
    EXPECT_EQ(caps.axes, 3u);
    EXPECT_EQ(caps.buttons, 32u);  // the record holds no more
    EXPECT_EQ(caps.povs, 2u);
    EXPECT_FALSE(caps.forceFeedback);

    diJoystickState state = read(*device);
    EXPECT_EQ(state.axes[0], kCentre);
    EXPECT_EQ(state.povs[0], 0xFFFFFFFFu);

    // SDL's signed range moves up by 32768: -32768 becomes 0, 32767 becomes 65535 and -16384
    // becomes 16384. Axes the wheel does not have stay at the centre.
    wheel.axis(0, -32768);
    wheel.axis(1, 32767);
    wheel.axis(2, -16384);
    wheel.button(5, true);
    wheel.button(35, true);  // beyond the record: left out
    wheel.hat(0, SDL_HAT_RIGHTUP);
    wheel.hat(1, SDL_HAT_LEFT);
    state = read(*device);
    const std::int32_t axes[diJoystickState::kAxes] = {0, 65535, 16384, kCentre, kCentre, kCentre, kCentre, kCentre};
    for (int axis = 0; axis < diJoystickState::kAxes; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_EQ(state.axes[static_cast<std::size_t>(axis)], axes[axis]);
    }
    // A pressed button is reported as 0x80, the high bit of its byte, and a released one as 0.
    for (int button = 0; button < diJoystickState::kButtons; ++button)
        EXPECT_EQ(state.buttons[static_cast<std::size_t>(button)], button == 5 ? 0x80 : 0) << button;
    // A hat is given in hundredths of a degree clockwise from up: right-up is 45 degrees, so 4500,
    // and left is 27000. All bits set means centred, and the hat this wheel lacks reads the same.
    EXPECT_EQ(state.povs[0], 4500u);
    EXPECT_EQ(state.povs[1], 27000u);
    EXPECT_EQ(state.povs[2], 0xFFFFFFFFu);
}

TEST_F(SdlControllerTest, APadReportsSixteenButtonsInTheCommonAdapterOrder)
{
    VirtualJoystick pad("Test Pad");
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    std::unique_ptr<diDevice> device = open(pad);
    ASSERT_NE(device, nullptr);
    diDeviceCaps caps;
    ASSERT_EQ(device->getCapabilities(caps), diError::Ok);
    EXPECT_EQ(caps.buttons, 16u);
    EXPECT_EQ(caps.axes, 6u);

    // One input held at a time, with the one button it must set and the POV value that goes with
    // it.
    struct Case {
        const char* name;
        int sdlButton;  // -1: the left trigger pulled
        int button;
        std::uint32_t pov;
    };
    const Case cases[] = {
        {"A is the third", SDL_CONTROLLER_BUTTON_A, 2, 0xFFFFFFFFu},
        {"B is the second", SDL_CONTROLLER_BUTTON_B, 1, 0xFFFFFFFFu},
        {"Y is the first", SDL_CONTROLLER_BUTTON_Y, 0, 0xFFFFFFFFu},
        {"Start", SDL_CONTROLLER_BUTTON_START, 9, 0xFFFFFFFFu},
        {"pad left is a button and the POV", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 15, 27000},
        {"pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 14, 18000},
        {"left trigger past half way", -1, 4, 0xFFFFFFFFu},
    };
    // Each input is released at the end of its turn, so the next case sees a single pressed
    // button; the inner loop also proves that the other fifteen stay up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sdlButton >= 0)
            pad.button(c.sdlButton, true);
        else
            pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
        const diJoystickState state = read(*device);
        for (int button = 0; button < 16; ++button)
            EXPECT_EQ(state.buttons[static_cast<std::size_t>(button)], button == c.button ? 0x80 : 0) << button;
        EXPECT_EQ(state.povs[0], c.pov);
        // A trigger moves from 0 to 32767 and has no negative side, so it covers just the upper
        // half of the axis, from the centre to 65535.
        EXPECT_EQ(state.axes[2], c.sdlButton >= 0 ? kCentre : 65535);  // a trigger at rest is centred
        if (c.sdlButton >= 0)
            pad.button(c.sdlButton, false);
        else
            pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    }
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    const diJoystickState state = read(*device);
    EXPECT_EQ(state.axes[0], 0);
    EXPECT_EQ(state.axes[1], kCentre);
    EXPECT_EQ(state.axes[4], 65535);
}

// The order of the calls matters here. The device is acquired by the first read, so poll is the
// call that reports the loss; after it acquire is refused with the reason, and getState finds the
// device not acquired. Getting the focus back does not acquire the device again by itself: the
// caller has to.
TEST_F(SdlControllerTest, AnUnpluggedDeviceAnswersTheLostCodesAndAFocusLossRefusesTheForegroundAcquire)
{
    VirtualJoystick stick("Test Pad");
    ASSERT_TRUE(stick.attached()) << SDL_GetError();
    std::unique_ptr<diDevice> device = open(stick);
    ASSERT_NE(device, nullptr);
    read(*device);

    input_.focusChanged(false);
    diJoystickState state;
    EXPECT_EQ(device->poll(), diError::InputLost);
    EXPECT_EQ(device->acquire(), diError::OtherAppHasPriority);
    EXPECT_EQ(device->getState(&state, sizeof state), diError::NotAcquired);
    input_.focusChanged(true);
    EXPECT_EQ(device->acquire(), diError::Ok);
    EXPECT_EQ(device->getState(&state, sizeof state), diError::Ok);

    // Unplugging follows the same path as the focus loss, but acquire now names a different
    // reason.
    stick.unplug();
    EXPECT_EQ(device->poll(), diError::InputLost);
    EXPECT_EQ(device->acquire(), diError::Unplugged);
    EXPECT_EQ(device->getState(&state, sizeof state), diError::NotAcquired);
}

// Magnitude runs from 0 to 10000 and the period is in microseconds, as in DirectInput; the fields
// left alone keep their defaults.
diEffectParams vibration(std::uint32_t magnitude, std::uint32_t period)
{
    diEffectParams params;
    params.magnitude = magnitude;
    params.period = period;
    return params;
}

TEST_F(SdlControllerTest, EffectsTheDeviceHasAreUploadedChangedRunAndHalted)
{
    wantHaptics({diEffectType::sine, diEffectType::friction, diEffectType::constantForce, diEffectType::spring}, true);
    VirtualJoystick wheel(SDL_JOYSTICK_TYPE_WHEEL, 2, 4, 0, "Test Wheel");
    std::unique_ptr<diDevice> device = open(wheel);
    ASSERT_NE(device, nullptr);
    diDeviceCaps caps;
    device->getCapabilities(caps);
    EXPECT_TRUE(caps.forceFeedback);

    diEffectParams created;
    created.duration = diEffectFlag::Infinite;
    created.period = 1000000;
    std::unique_ptr<diEffect> sine;
    ASSERT_EQ(device->createEffect(diEffectType::sine, created, sine), diError::Ok);
    ASSERT_EQ(haptics_.only("upload").size(), 1u);
    // Microseconds become milliseconds, so 1000000 is sent as 1000, and an infinite duration
    // becomes the port's own value for it.
    EXPECT_EQ(haptics_.only("upload")[0].effect.period, 1000);
    EXPECT_EQ(haptics_.only("upload")[0].effect.length, kHapticForever);

    // Only the type-specific part comes with a change; the duration made at creation stays.
    EXPECT_EQ(sine->setParameters(vibration(5000, 20000), diEffectPart::TypeSpecific), diError::Ok);
    ASSERT_EQ(haptics_.only("change").size(), 1u);
    const HapticEffect sent = haptics_.only("change")[0].effect;
    // Half of the full magnitude is half of the port's 32767: 5000 * 32767 / 10000 = 16383.5, cut
    // to 16383. The period of 20000 microseconds becomes 20 ms.
    EXPECT_EQ(sent.level, 16383);
    EXPECT_EQ(sent.period, 20);
    EXPECT_EQ(sent.length, kHapticForever);

    EXPECT_EQ(sine->start(1), diError::Ok);
    EXPECT_EQ(sine->stop(), diError::Ok);
    // Destroying the effect takes it off the device. It was stopped already, so there must be no
    // second halt, and although the port can also rumble, an effect it supports does not use that.
    sine.reset();
    EXPECT_EQ(haptics_.only("run").size(), 1u);
    EXPECT_EQ(haptics_.only("halt").size(), 1u);
    EXPECT_EQ(haptics_.only("remove").size(), 1u);
    EXPECT_TRUE(haptics_.only("rumble").empty());
}

TEST_F(SdlControllerTest, ARumbleOnlyDeviceGetsTheVibrationAsRumbleAndNothingElse)
{
    wantHaptics({}, true);
    VirtualJoystick pad("Test Pad");
    std::unique_ptr<diDevice> device = open(pad);
    ASSERT_NE(device, nullptr);
    // These forces have no likeness in a plain rumble, so they are refused at creation and the
    // caller gets no effect object.
    for (diEffectType other : {diEffectType::friction, diEffectType::constantForce, diEffectType::spring}) {
        std::unique_ptr<diEffect> effect;
        EXPECT_EQ(device->createEffect(other, {}, effect), diError::Unsupported);
        EXPECT_EQ(effect, nullptr);
    }
    std::unique_ptr<diEffect> sine;
    ASSERT_EQ(device->createEffect(diEffectType::sine, vibration(0, 1000000), sine), diError::Ok);
    // While the effect is stopped a change is just remembered. Once it runs, a change goes to the
    // motors at once, which is why three rumbles are expected below: the start, the change and the
    // stop.
    EXPECT_EQ(sine->setParameters(vibration(10000, 50000), diEffectPart::TypeSpecific), diError::Ok);
    EXPECT_TRUE(haptics_.calls.empty());  // nothing is felt before the start
    EXPECT_EQ(sine->start(1), diError::Ok);
    EXPECT_EQ(sine->setParameters(vibration(2500, 50000), diEffectPart::TypeSpecific), diError::Ok);
    EXPECT_EQ(sine->stop(), diError::Ok);
    const std::vector<HapticCall> rumbles = haptics_.only("rumble");
    ASSERT_EQ(rumbles.size(), 3u);
    // Magnitude scales to the 16-bit rumble strength: 10000 gives 65535, 2500 gives 2500 * 65535 /
    // 10000 = 16383.75, cut to 16383, and stopping sends 0.
    EXPECT_EQ(rumbles[0].strength, 65535);
    EXPECT_EQ(rumbles[1].strength, 16383);
    EXPECT_EQ(rumbles[2].strength, 0);
    EXPECT_EQ(haptics_.calls.size(), rumbles.size());
}

TEST_F(SdlControllerTest, ADeviceWithoutForceFeedbackMakesNoEffects)
{
    // Here a port does open but supports neither effects nor rumble, so having a port is not
    // enough for the device to claim force feedback.
    wantHaptics({}, false);
    VirtualJoystick stick(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 4, 0, "Test Stick");
    std::unique_ptr<diDevice> device = open(stick);
    ASSERT_NE(device, nullptr);
    diDeviceCaps caps;
    device->getCapabilities(caps);
    EXPECT_FALSE(caps.forceFeedback);
    std::unique_ptr<diEffect> effect;
    EXPECT_EQ(device->createEffect(diEffectType::sine, {}, effect), diError::Unsupported);
    EXPECT_TRUE(haptics_.calls.empty());
}

}  // namespace

}  // namespace sdl::testing
