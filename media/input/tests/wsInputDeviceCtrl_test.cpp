/*
 * Checks the wrapper around one DirectInput game controller against a scripted device. Input flows
 * from the scripted axes and buttons through poll() into the state that the getters read, so a
 * change shows only after the next good poll. Forces go the other way: the setters send scaled
 * values, which the scripted device records as changes to its effects. The order is create(), then
 * a first successful poll, which makes the four effects, and then the setters. The force feedback
 * setting is picked up by poll(), and failed calls are logged when their result changes.
 */
#include "media/input/wsInputDeviceCtrl.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "media/input/tests/inputFixture.h"
#include "platform/dinput/diBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using inputTest::rawAxis;

// Opens its own device object directly on the scripted controller, without going through the input
// manager.
class DeviceCtrlTest : public inputTest::InputFixture
{
protected:
    DeviceCtrlTest()
    {
        diCreateInput(kDiVersion, input);
        scripted = &machine.addController("Wheel", 12, 1);
    }
    // Releases the device while the DirectInput object and the scripted machine still exist. It
    // also runs after tests that have released the device themselves, so a second release() has to
    // be harmless.
    ~DeviceCtrlTest() override { ctrl.release(); }

    // May be called again on a device that is already open; the button test does so to have the
    // capabilities read anew.
    bool open() { return ctrl.create(*input, win32::WindowHandle::None, scripted->instance); }
    // Opens the device and polls it once, which makes its effects.
    void openAndPoll()
    {
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(open());
        ASSERT_EQ(ctrl.poll(), diError::Ok);
    }
    // Dereferences without a check, so use it only for effects known to exist. Tests that expect a
    // missing effect ask the scripted device and compare with nullptr.
    const diHeadlessEffectRecord& effect(diEffectType type) { return *scripted->effect(type); }
    // Changes just the setting; the device acts on it at its next poll.
    void setEnabled(bool enabled) { setBool("Controller/ForceFeedback/Enabled", enabled); }

    std::unique_ptr<diInput> input;
    diHeadlessController* scripted = nullptr;
    wsInputDeviceCtrl ctrl;
};

// The value is raw / 32768 - 1: 16384 gives -0.5 and 49152 gives 0.5. The top of the range, 65535,
// falls just short of 1. Indices outside 0 to 7 read as 0.
TEST_F(DeviceCtrlTest, AxesAreCentredOnTheMiddleOfTheRawRange)
{
    openAndPoll();
    struct Case
    {
        const char* name;
        int axis;
        std::int32_t raw;
        float expected;
    };
    const Case cases[] = {
        {"centred", 0, 32768, 0.0f},     {"raw 0", 1, 0, -1.0f},       {"raw top", 2, 65535, 65535.0f / 32768.0f - 1.0f},
        {"quarter", 3, 16384, -0.5f},   {"slider 1", 7, 49152, 0.5f}, {"index 8", 8, 0, 0.0f},
        {"negative index", -1, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The out-of-range rows test the getter alone, so the scripted device is not given an
        // index it does not have.
        if (c.axis >= 0 && c.axis < 8)
            scripted->setAxis(c.axis, c.raw);
        ASSERT_EQ(ctrl.poll(), diError::Ok);
        EXPECT_FLOAT_EQ(ctrl.getAxis(c.axis), c.expected);
    }
    EXPECT_EQ(ctrl.getAxisCount(), 8);
    EXPECT_STREQ(ctrl.getName(), "Wheel");
}

// Of 40 reported buttons 32 are kept. A button at or beyond the count reads as up even when the
// device has it down, and so does a negative index.
TEST_F(DeviceCtrlTest, ButtonsBeyondTheReportedCountAreNeverDown)
{
    scripted->caps.buttons = 40; // more than the record holds
    openAndPoll();
    EXPECT_EQ(ctrl.getButtonCount(), 32);
    scripted->caps.buttons = 4;
    openAndPoll();
    EXPECT_EQ(ctrl.getButtonCount(), 4);
    // Presses two buttons more than the four reported, so that 4 is really down on the device when
    // it is asked for.
    for (int button = 0; button < 6; ++button)
        scripted->setButton(button, true);
    ASSERT_EQ(ctrl.poll(), diError::Ok);
    EXPECT_TRUE(ctrl.isButtonHeld(3));
    EXPECT_FALSE(ctrl.isButtonHeld(4));
    EXPECT_FALSE(ctrl.isButtonHeld(-1));
    EXPECT_FALSE(ctrl.isButtonPressed(4));

    EXPECT_TRUE(ctrl.isButtonPressed(0));
    // Asking uses the press up: the second call answers false without a poll in between. Only a
    // release and a new press make it true again.
    EXPECT_FALSE(ctrl.isButtonPressed(0));
    scripted->setButton(0, false);
    ctrl.poll();
    EXPECT_FALSE(ctrl.isButtonPressed(0));
    scripted->setButton(0, true);
    ctrl.poll();
    EXPECT_TRUE(ctrl.isButtonPressed(0));
}

// Each of the three set-up calls can fail, and each failure must leave the device inactive. A
// failure to read the capabilities is silent; the other two log their code.
TEST_F(DeviceCtrlTest, SetUpFailuresAnswerFalseAndLogTheirCode)
{
    struct Case
    {
        const char* name;
        diHeadlessOp op;
        const char* log;
    };
    const Case cases[] = {
        {"capabilities", diHeadlessOp::getCapabilities, ""},
        {"cooperative level", diHeadlessOp::setCooperativeLevel, "wsInputDeviceCtrl: error - DIERR_OTHERAPPHASPRIO\n"},
        {"data format", diHeadlessOp::setDataFormat, "wsInputDeviceCtrl: error - DIERR_OTHERAPPHASPRIO\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Twice: a fresh result slot each time logs each failure.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            enLogCapture log;
            // The last argument limits the failure to one call, so the following attempt starts
            // from a working device again.
            scripted->failures.fail(c.op, diError::OtherAppHasPriority, 1);
            EXPECT_FALSE(open());
            EXPECT_FALSE(ctrl.isActive());
            EXPECT_EQ(log.text(), c.log);
        }
    }
    // The same object opens normally after six failed attempts, so a failed create() leaves
    // nothing behind that blocks a later one.
    EXPECT_TRUE(open());
    EXPECT_TRUE(ctrl.isActive());
}

// A result is logged when it differs from the one before, so a device that fails at every poll
// does not flood the log.
TEST_F(DeviceCtrlTest, FailingCallLogsOncePerChangeOfItsResult)
{
    openAndPoll();
    enLogCapture log;
    // Without a count the failure stays in force until it is replaced or cleared.
    scripted->failures.fail(diHeadlessOp::poll, diError::NotInitialized);
    EXPECT_EQ(ctrl.poll(), diError::NotInitialized);
    EXPECT_EQ(ctrl.poll(), diError::NotInitialized);
    EXPECT_EQ(log.text(), "wsInputDeviceCtrl: error - DIERR_NOTINITIALISED\n");

    log.clear();
    scripted->failures.fail(diHeadlessOp::poll, diError::Unplugged);
    EXPECT_EQ(ctrl.poll(), diError::Unplugged);
    // This result is turned into Ok for the caller and adds no line to the log.
    scripted->failures.fail(diHeadlessOp::poll, diError::False); // "nothing to do" is success
    EXPECT_EQ(ctrl.poll(), diError::Ok);
    scripted->failures.fail(diHeadlessOp::poll, diError::NotInitialized);
    EXPECT_EQ(ctrl.poll(), diError::NotInitialized);
    EXPECT_EQ(log.text(), "wsInputDeviceCtrl: error - DIERR_UNPLUGGED\n"
                          "wsInputDeviceCtrl: error - DIERR_NOTINITIALISED\n");

    // A lost device keeps its last state and is acquired again at each poll.
    scripted->failures.clear(diHeadlessOp::poll);
    scripted->setAxis(0, 0);
    // A good poll first, to store -1 as the last known position of the axis.
    ASSERT_EQ(ctrl.poll(), diError::Ok);
    scripted->failures.fail(diHeadlessOp::acquire, diError::InputLost);
    scripted->setAxis(0, 65535);
    EXPECT_EQ(ctrl.poll(), diError::InputLost);
    // The scripted axis is already at the top, but the failed acquire kept it from being read, so
    // the old -1 remains.
    EXPECT_FLOAT_EQ(ctrl.getAxis(0), -1.0f);
}

// Results with a known name are logged with it; others, such as Generic or a bare 2, get the plain
// line.
TEST_F(DeviceCtrlTest, ResultTexts)
{
    const std::pair<diResult, const char*> cases[] = {
        {diError::OtherAppHasPriority, "wsInputDeviceCtrl: error - DIERR_OTHERAPPHASPRIO\n"},
        {diError::NotAcquired, "wsInputDeviceCtrl: error - DIERR_NOTACQUIRED\n"},
        {diError::NotInitialized, "wsInputDeviceCtrl: error - DIERR_NOTINITIALISED\n"},
        {diError::InputLost, "wsInputDeviceCtrl: error - DIERR_INPUTLOST\n"},
        {diError::InvalidParam, "wsInputDeviceCtrl: error - DIERR_INVALIDPARAM\n"},
        {diError::Unplugged, "wsInputDeviceCtrl: error - DIERR_UNPLUGGED\n"},
        {diError::NotExclusiveAcquired, "wsInputDeviceCtrl: error - DIERR_NOTEXCLUSIVEACQUIRED\n"},
        {diError::IncompleteEffect, "wsInputDeviceCtrl: error - DIERR_INCOMPLETEEFFECT\n"},
        {diError::DeviceFull, "wsInputDeviceCtrl: error - DIERR_DEVICEFULL\n"},
        {diError::Unsupported, "wsInputDeviceCtrl: error - DIERR_UNSUPPORTED\n"},
        {diError::DeviceNotRegistered, "wsInputDeviceCtrl: error - DIERR_DEVICENOTREG\n"},
        {diError::Generic, "wsInputDeviceCtrl: error\n"},
        {2, "wsInputDeviceCtrl: error\n"}, // a success code above 1 is reported too
    };
    for (const auto& [code, line] : cases)
    {
        SCOPED_TRACE(line);
        enLogCapture log;
        // A new slot for each row, since a slot remembers its last result. The second report of
        // the same code must therefore add nothing.
        wsInputResultSlot slot;
        slot.report(code);
        slot.report(code);
        EXPECT_EQ(log.text(), line);
    }
}

// Making the effects waits for a poll that gets through. A failed acquire puts it off to the next
// poll instead of giving it up.
TEST_F(DeviceCtrlTest, EffectsAreMadeOnTheFirstGoodPoll)
{
    ASSERT_TRUE(open());
    scripted->failures.fail(diHeadlessOp::acquire, diError::InputLost, 1);
    EXPECT_EQ(ctrl.poll(), diError::InputLost);
    EXPECT_EQ(scripted->effect(diEffectType::sine), nullptr);
    ASSERT_EQ(ctrl.poll(), diError::Ok);

    const diHeadlessEffectRecord& sine = effect(diEffectType::sine);
    // Periods are in microseconds, so this is 1 Hz. The gain and saturation of 10000 are
    // DirectInput's full scale.
    EXPECT_EQ(sine.created.period, 1000000u);
    EXPECT_EQ(sine.created.gain, 10000u);
    EXPECT_EQ(sine.created.duration, diEffectFlag::Infinite);
    EXPECT_EQ(sine.created.flags, diEffectFlag::Cartesian | diEffectFlag::ObjectOffsets);
    EXPECT_EQ(effect(diEffectType::friction).created.positiveSaturation, 10000u);
    EXPECT_EQ(effect(diEffectType::spring).created.negativeSaturation, 10000u);
    EXPECT_EQ(effect(diEffectType::constantForce).created.force, 0);
    // Once only.
    ctrl.poll();
    // The same record at the same address means that the second poll did not make the effect
    // again.
    EXPECT_EQ(scripted->effect(diEffectType::sine), &sine);
}

TEST_F(DeviceCtrlTest, AnEffectThatCannotBeMadeIsLoggedAndSkipped)
{
    ASSERT_TRUE(open());
    enLogCapture log;
    // One failure hits the sine effect, the first to be made. The poll still succeeds and the
    // other effects are made as usual.
    scripted->failures.fail(diHeadlessOp::createEffect, diError::DeviceFull, 1);
    ASSERT_EQ(ctrl.poll(), diError::Ok);
    EXPECT_EQ(log.text(), "wsInputDeviceCtrl: error - DIERR_DEVICEFULL\n");
    EXPECT_EQ(scripted->effect(diEffectType::sine), nullptr);
    ctrl.setVibration(0.5f, 2.0f); // nothing to send it to
    ctrl.setFriction(0.5f);
    // The friction effect works normally although the one before it is missing.
    EXPECT_EQ(effect(diEffectType::friction).changes.size(), 1u);
}

// Coefficients and forces are the value * 10000, sign kept: -0.75 becomes -7500. The period is
// 1000000 / frequency: 250000 at 4 Hz and 200000 at 5 Hz. Changes are sent at once by the setter,
// with no poll needed.
TEST_F(DeviceCtrlTest, SameEffectValueTwiceSendsOneChange)
{
    openAndPoll();
    ctrl.setFriction(0.25f);
    ctrl.setFriction(0.25f);
    ctrl.setSpring(0.5f);
    ctrl.setSpring(0.5f);
    ctrl.setConstantForce(-0.75f);
    ctrl.setConstantForce(-0.75f);
    ctrl.setVibration(0.5f, 4.0f);
    ctrl.setVibration(0.5f, 4.0f);
    // Strength and frequency are compared together, so a new frequency at the same strength is
    // still a change.
    ctrl.setVibration(0.5f, 5.0f); // the frequency alone changed

    const auto& friction = effect(diEffectType::friction).changes;
    ASSERT_EQ(friction.size(), 1u);
    EXPECT_EQ(friction[0].positiveCoefficient, 2500);
    EXPECT_EQ(friction[0].negativeCoefficient, 2500);
    EXPECT_EQ(friction[0].positiveSaturation, 10000u);
    ASSERT_EQ(effect(diEffectType::spring).changes.size(), 1u);
    EXPECT_EQ(effect(diEffectType::spring).changes[0].positiveCoefficient, 5000);
    ASSERT_EQ(effect(diEffectType::constantForce).changes.size(), 1u);
    EXPECT_EQ(effect(diEffectType::constantForce).changes[0].force, -7500);
    const auto& sine = effect(diEffectType::sine).changes;
    ASSERT_EQ(sine.size(), 2u);
    EXPECT_EQ(sine[0].magnitude, 5000u);
    EXPECT_EQ(sine[0].period, 250000u);
    EXPECT_EQ(sine[1].period, 200000u);
}

// Frequency 0 has no period, so the magnitude goes to 0 and the 500000 of the earlier 2 Hz stays.
// In the last call 1000000 / 1e-9 is 1e15, far beyond 32 bits, and the period is held at the
// largest value that fits.
TEST_F(DeviceCtrlTest, VibrationAtFrequencyZeroIsStillAndKeepsThePeriod)
{
    openAndPoll();
    ctrl.setVibration(0.8f, 2.0f);
    ctrl.setVibration(0.8f, 0.0f);
    ctrl.setVibration(1e9f, 1e-9f); // far out of range: saturates, no overflow
    const auto& sine = effect(diEffectType::sine).changes;
    ASSERT_EQ(sine.size(), 3u);
    EXPECT_EQ(sine[1].magnitude, 0u);
    EXPECT_EQ(sine[1].period, 500000u);
    EXPECT_EQ(sine[2].period, 0xFFFFFFFFu);
}

// The setters send their values whether or not the effects are running; the setting decides only
// whether they play. Starting sends the last value once more, and stopping sends none.
TEST_F(DeviceCtrlTest, ForceFeedbackSettingStopsAndStartsTheEffects)
{
    openAndPoll();
    ctrl.setVibration(0.5f, 2.0f);
    ctrl.setFriction(0.1f);
    ctrl.setConstantForce(0.2f);
    ctrl.setSpring(0.3f);
    const diEffectType types[] = {diEffectType::sine, diEffectType::friction, diEffectType::constantForce,
                                  diEffectType::spring};

    setEnabled(true);
    ctrl.poll();
    ctrl.poll(); // no change: nothing started twice
    for (diEffectType type : types)
    {
        SCOPED_TRACE(static_cast<int>(type));
        const diHeadlessEffectRecord& record = effect(type);
        EXPECT_EQ(record.starts, 1);
        EXPECT_TRUE(record.playing);
        // The last value is sent again on start.
        ASSERT_EQ(record.changes.size(), 2u);
        EXPECT_EQ(record.changes[1], record.changes[0]);
    }

    setEnabled(false);
    ctrl.poll();
    for (diEffectType type : types)
    {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(effect(type).stops, 1);
        EXPECT_FALSE(effect(type).playing);
        // Still two changes, the one from the setter and the one from the start.
        EXPECT_EQ(effect(type).changes.size(), 2u);
    }

    // Values set while stopped are sent again on the next start.
    ctrl.setSpring(0.9f);
    setEnabled(true);
    ctrl.poll();
    const auto& spring = effect(diEffectType::spring).changes;
    // Change three went out when 0.9 was set on the stopped effect, change four when the effect
    // started again.
    ASSERT_EQ(spring.size(), 4u);
    EXPECT_EQ(spring[3].positiveCoefficient, 9000);
    EXPECT_EQ(effect(diEffectType::spring).starts, 2);
}

// The state is emptied as well as the device let go: a button that was down and an axis at its end
// both read as nothing afterwards.
TEST_F(DeviceCtrlTest, ReleaseLeavesAnEmptyDevice)
{
    openAndPoll();
    scripted->setButton(0, true);
    scripted->setAxis(0, 0);
    ctrl.poll();
    ctrl.release();
    EXPECT_FALSE(ctrl.isActive());
    EXPECT_EQ(ctrl.getButtonCount(), 0);
    EXPECT_EQ(ctrl.getAxisCount(), 0);
    EXPECT_FALSE(ctrl.isButtonHeld(0));
    EXPECT_EQ(ctrl.getAxis(0), 0.0f);
    // The scripted device keeps the record after the effect is released, so it can still be
    // examined.
    EXPECT_TRUE(effect(diEffectType::sine).released);
    EXPECT_FALSE(scripted->acquired);
    // Polling an empty device does nothing and counts as success, so a caller need not check
    // isActive() first.
    EXPECT_EQ(ctrl.poll(), diError::Ok);
}

TEST_F(DeviceCtrlTest, DeviceWithoutForceFeedbackIgnoresTheSetters)
{
    // Set before the device is opened; from then on the scripted device refuses to make any
    // effect.
    scripted->caps.forceFeedback = false;
    enLogCapture log;
    openAndPoll();
    ctrl.setVibration(1.0f, 1.0f);
    ctrl.setSpring(1.0f);
    setEnabled(true);
    // This second poll neither tries the refused effects again nor logs anything more.
    EXPECT_EQ(ctrl.poll(), diError::Ok);
    EXPECT_EQ(scripted->effect(diEffectType::spring), nullptr);
    // Each refused effect says so once.
    std::string expected;
    // Four equal lines, one per effect: the refusals are not folded together as repeats of one
    // result would be.
    for (int effect = 0; effect < 4; ++effect)
        expected += "wsInputDeviceCtrl: error - DIERR_UNSUPPORTED\n";
    EXPECT_EQ(log.text(), expected);
}

} // namespace
