/*
 * Answers the input interface from scripted state: the objects made here read and write what
 * diHeadlessMachine::current() holds. createInput yields the interface object, its createDevice
 * yields a keyboard or a joystick, and a joystick with force feedback yields effects. Many calls
 * first take their code from a diHeadlessFailures, so a test can make a chosen step fail. The
 * keyboard looks the machine up at each call, while joysticks and effects share ownership of their
 * controller and go on working after the machine is reset.
 */
#include "platform/dinput/headless/diHeadlessBackend.h"

#include "platform/dinput/headless/diHeadlessMachine.h"

#include <cstring>

namespace
{
diHeadlessMachine& machine()
{
    return diHeadlessMachine::current();
}

// Writes what it is told into a record that the controller's effects slot shares, so a test can
// still read the record once the effect is gone. The owner is kept for its failures, which
// setParameters takes from.
class HeadlessEffect : public diEffect
{
public:
    HeadlessEffect(std::shared_ptr<diHeadlessController> owner, std::shared_ptr<diHeadlessEffectRecord> record)
        : m_owner(std::move(owner)), m_record(std::move(record))
    {
    }
    // Only the released flag changes: an effect destroyed while playing leaves playing true and
    // stops uncounted.
    ~HeadlessEffect() override { m_record->released = true; }

    diResult setParameters(const diEffectParams& params, std::uint32_t) override
    {
        // The code is taken first, so a change that fails is not added to the record.
        const diResult result = m_owner->failures.take(diHeadlessOp::setParameters);
        if (!diFailed(result))
            m_record->changes.push_back(params);
        return result;
    }
    diResult start(std::uint32_t) override
    {
        // Each start counts, even when the effect is already playing.
        ++m_record->starts;
        m_record->playing = true;
        return diError::Ok;
    }
    diResult stop() override
    {
        ++m_record->stops;
        m_record->playing = false;
        return diError::Ok;
    }

private:
    std::shared_ptr<diHeadlessController> m_owner;
    std::shared_ptr<diHeadlessEffectRecord> m_record;
};

// What both kinds of device share: the failures of the set-up calls.
class HeadlessDevice : public diDevice
{
public:
    // The default for a device without effects. The joystick overrides it, the keyboard does not.
    diResult createEffect(diEffectType, const diEffectParams&, std::unique_ptr<diEffect>& effect) override
    {
        effect.reset();
        return diError::Unsupported;
    }
    // The default for a device without named keys, which only the keyboard overrides.
    diResult getKeyName(int, std::u16string& name) override
    {
        name.clear();
        return diError::Unsupported;
    }
};

class HeadlessKeyboard : public HeadlessDevice
{
public:
    diResult getCapabilities(diDeviceCaps& caps) override
    {
        // Filled before the failure is taken, so the key count is there even when the call fails.
        // The joystick leaves caps untouched in that case.
        caps = diDeviceCaps{};
        caps.buttons = diKey::Count;
        return machine().keyboardFailures.take(diHeadlessOp::getCapabilities);
    }
    diResult setCooperativeLevel(win32::WindowHandle, std::uint32_t) override
    {
        return machine().keyboardFailures.take(diHeadlessOp::setCooperativeLevel);
    }
    diResult setDataFormat(diDataFormat format) override
    {
        // A wrong format is refused before take, so it does not use up a counted failure.
        if (format != diDataFormat::keyboard)
            return diError::InvalidParam;
        return machine().keyboardFailures.take(diHeadlessOp::setDataFormat);
    }
    diResult acquire() override
    {
        // A failed acquire leaves the flag as it was. Unlike the joystick, a repeated acquire
        // gives no separate answer.
        const diResult result = machine().keyboardFailures.take(diHeadlessOp::acquire);
        if (!diFailed(result))
            machine().keyboardAcquired = true;
        return result;
    }
    diResult unacquire() override
    {
        machine().keyboardAcquired = false;
        return diError::Ok;
    }
    // Consults no scripted failure; the key bytes are read straight from the machine by getState.
    diResult poll() override { return diError::False; }
    diResult getState(void* state, std::size_t size) override
    {
        // Counted before the checks, so reads that end in an error are included.
        ++machine().keyboardReads;
        // The copy below takes size bytes from the key array, so only its exact size is accepted.
        if (size != sizeof(diKeyboardState))
            return diError::InvalidParam;
        const diResult result = machine().keyboardFailures.take(diHeadlessOp::getState);
        if (diFailed(result))
            return result;
        std::memcpy(state, machine().keys.data(), size);
        return result;
    }
    diResult getKeyName(int keyCode, std::u16string& name) override
    {
        return diHeadlessKeyName(keyCode, name);
    }
};

// Keeps no state of its own: acquired, exclusive and the poll count live in the shared controller,
// where a test can read them and where they outlast the device.
class HeadlessJoystick : public HeadlessDevice
{
public:
    explicit HeadlessJoystick(std::shared_ptr<diHeadlessController> controller) : m_controller(std::move(controller))
    {
    }
    // Without this, the next device opened on the controller would start out acquired.
    ~HeadlessJoystick() override { m_controller->acquired = false; }

    diResult getCapabilities(diDeviceCaps& caps) override
    {
        const diResult result = take(diHeadlessOp::getCapabilities);
        if (!diFailed(result))
            caps = m_controller->caps;
        return result;
    }
    diResult setCooperativeLevel(win32::WindowHandle, std::uint32_t flags) override
    {
        const diResult result = take(diHeadlessOp::setCooperativeLevel);
        // Updated only on success, so a refused call keeps the earlier level.
        if (!diFailed(result))
            m_controller->exclusive = (flags & diCooperation::Exclusive) != 0;
        return result;
    }
    diResult setDataFormat(diDataFormat format) override
    {
        if (format != diDataFormat::joystick)
            return diError::InvalidParam;
        return take(diHeadlessOp::setDataFormat);
    }
    diResult acquire() override
    {
        const diResult result = take(diHeadlessOp::acquire);
        if (diFailed(result))
            return result;
        // A second acquire of an acquired device answers "nothing to do".
        const bool already = m_controller->acquired;
        m_controller->acquired = true;
        return already ? diError::False : result;
    }
    diResult unacquire() override
    {
        m_controller->acquired = false;
        return diError::Ok;
    }
    diResult poll() override
    {
        // Checked before the count, so polls holds the polls made while acquired, including those
        // scripted to fail.
        if (!m_controller->acquired)
            return diError::NotAcquired;
        ++m_controller->polls;
        return take(diHeadlessOp::poll);
    }
    diResult getState(void* state, std::size_t size) override
    {
        // Size comes first, then acquisition, then the scripted failure, so a call refused by the
        // first two does not use up a counted failure.
        if (size != sizeof(diJoystickState))
            return diError::InvalidParam;
        if (!m_controller->acquired)
            return diError::NotAcquired;
        const diResult result = take(diHeadlessOp::getState);
        if (!diFailed(result))
            std::memcpy(state, &m_controller->state, size);
        return result;
    }
    diResult createEffect(diEffectType type, const diEffectParams& params,
                          std::unique_ptr<diEffect>& effect) override
    {
        // Cleared first so that each failing path leaves the caller with null. An effect the
        // caller still held is destroyed here, which marks its record released.
        effect.reset();
        if (!m_controller->caps.forceFeedback)
            return diError::Unsupported;
        const diResult result = take(diHeadlessOp::createEffect);
        if (diFailed(result))
            return result;
        auto record = std::make_shared<diHeadlessEffectRecord>();
        record->type = type;
        record->created = params;
        // A newer effect of the same type takes over the slot. The older record then lives only as
        // long as its own effect holds it.
        m_controller->effects[static_cast<std::size_t>(type)] = record;
        effect = std::make_unique<HeadlessEffect>(m_controller, record);
        return result;
    }

private:
    // Failures belong to one controller, so a failure scripted for one pad does not touch another.
    diResult take(diHeadlessOp op) { return m_controller->failures.take(op); }

    std::shared_ptr<diHeadlessController> m_controller;
};

class HeadlessInput : public diInput
{
public:
    diResult enumGameControllers(const std::function<bool(const diDeviceInstance&)>& visit) override
    {
        // A scripted failure ends the call before the first visit.
        const diResult result = machine().failures.take(diHeadlessOp::enumerate);
        if (diFailed(result))
            return result;
        // A copy, so a visitor that changes the machine does not upset the walk.
        const auto controllers = machine().controllers;
        for (const auto& controller : controllers)
        {
            // A visitor that stops early is no error: the call still answers Ok.
            if (!visit(controller->instance))
                break;
        }
        return diError::Ok;
    }

    diResult createDevice(std::uint32_t instanceId, std::unique_ptr<diDevice>& device) override
    {
        device.reset();
        // Taken from the machine's failures, not a controller's, so one script covers the
        // keyboard, joysticks and unknown ids alike.
        const diResult result = machine().failures.take(diHeadlessOp::createDevice);
        if (diFailed(result))
            return result;
        // The keyboard needs no entry in the controller list.
        if (instanceId == kSystemKeyboard)
        {
            device = std::make_unique<HeadlessKeyboard>();
            return diError::Ok;
        }
        for (const auto& controller : machine().controllers)
        {
            if (controller->instance.instanceId == instanceId)
            {
                // Shares the controller instead of pointing at it, which keeps it alive when reset
                // empties the list.
                device = std::make_unique<HeadlessJoystick>(controller);
                return diError::Ok;
            }
        }
        return diError::DeviceNotRegistered;
    }
};
} // namespace

diHeadlessBackend& diHeadlessBackend::instance()
{
    static diHeadlessBackend backend;
    return backend;
}

diResult diHeadlessBackend::createInput(std::unique_ptr<diInput>& input)
{
    input.reset();
    const diResult result = machine().failures.take(diHeadlessOp::createInput);
    if (diFailed(result))
        return result;
    input = std::make_unique<HeadlessInput>();
    return diError::Ok;
}
