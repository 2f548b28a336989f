/*
 * Opens one DirectInput game controller, polls it into a state record and answers button and axis
 * queries from that record. The queries touch no hardware, so their answers are as fresh as the
 * last successful poll. Polling also does the force-feedback upkeep: effects are made, started or
 * stopped between acquiring the device and reading it. Opening begins with a release, so one
 * object can be opened again.
 */
#include "media/input/wsInputDeviceCtrl.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "media/input/wsInputLatch.h"

#include <algorithm>

namespace
{
constexpr float kAxisScale = 32768.0f;
} // namespace

wsInputDeviceCtrl::~wsInputDeviceCtrl()
{
    release();
}

bool wsInputDeviceCtrl::create(diInput& input, win32::WindowHandle window, const diDeviceInstance& instance)
{
    release();
    if (diFailed(input.createDevice(instance.instanceId, m_device)) || !m_device)
        return false;
    if (diFailed(m_device->getCapabilities(m_caps)))
        return false;
    // Clamped to the size of the latch and state arrays, which lets the button queries check
    // against m_buttonCount alone.
    m_buttonCount = static_cast<int>(std::min<std::uint32_t>(m_caps.buttons, kMaxButtons));
    m_axisCount = kAxisCount;

    // Each call during set-up logs its failure, whatever came before.
    wsInputResultSlot cooperation;
    // DirectInput plays force feedback only on a device held exclusively, and wants the level and
    // data format set before the first acquire, which poll makes.
    const diResult level = m_device->setCooperativeLevel(window, diCooperation::Exclusive | diCooperation::Foreground);
    cooperation.report(level);
    if (diFailed(level))
        return false;
    wsInputResultSlot format;
    const diResult formatResult = m_device->setDataFormat(diDataFormat::joystick);
    format.report(formatResult);
    if (diFailed(formatResult))
        return false;

    m_active = true;
    m_buttonLatches.fill(0);
    m_instance = instance;
    // A device opened again makes and starts its effects afresh.
    m_effectsPending = true;
    // With false here, the next poll sees an enabled setting as a change and starts the new
    // effects.
    m_forceFeedbackEnabled = false;
    return true;
}

void wsInputDeviceCtrl::release()
{
    if (m_device)
        m_device->unacquire();
    m_device.reset();
    for (auto& effect : m_effects)
        effect.reset();
    m_axisCount = 0;
    m_buttonCount = 0;
    m_active = false;
}

bool wsInputDeviceCtrl::isButtonHeld(int button)
{
    if (button < 0 || button >= m_buttonCount)
        return false;
    return m_state.buttons[static_cast<std::size_t>(button)] != 0;
}

bool wsInputDeviceCtrl::isButtonPressed(int button)
{
    if (button < 0 || button >= m_buttonCount)
        return false;
    const auto i = static_cast<std::size_t>(button);
    // The latch belongs to the button, not to the caller, so everyone asking about this button
    // shares one edge state.
    return wsInputTakePress(m_state.buttons[i] != 0, m_buttonLatches[i]);
}

float wsInputDeviceCtrl::getAxis(int axis)
{
    return axisValue(axis);
}

float wsInputDeviceCtrl::axisValue(int axis) const
{
    if (axis < 0 || axis >= m_axisCount)
        return 0.0f;
    const std::int64_t raw = m_state.axes[static_cast<std::size_t>(axis)];
    // A reading 16384 above the centre gives 16384 / 32768 = 0.5; one below it comes out negative.
    return static_cast<float>(raw - diJoystickState::kCentre) / kAxisScale;
}

void wsInputDeviceCtrl::dump() const
{
    logPrintf("\n");
    logPrintf("    Instance name: %s \n", m_instance.instanceName.data());
    logPrintf("    Product name: %s \n", m_instance.productName.data());
    if (m_instance.deviceType != 0)
        logPrintf("    Human Interface device.\n");
    logPrintf("    Type : ");
    if (m_instance.deviceType != 0)
        logPrintf("Joystick.\n");
    logPrintf("    Number of axes %ld \n", static_cast<long>(m_caps.axes));
    logPrintf("    Number of POVs %ld \n", static_cast<long>(m_caps.povs));
    logPrintf("    Number of buttons %ld \n", static_cast<long>(m_buttonCount));
    for (int axis = 0; axis < m_axisCount; ++axis)
        logPrintf("Axis %ld %.3f \n", static_cast<long>(axis), static_cast<double>(axisValue(axis)));
}

diResult wsInputDeviceCtrl::poll()
{
    // Without a device a poll counts as success and leaves the state alone.
    if (!m_device)
        return diError::Ok;
    // Repeated on each poll, because Windows takes a foreground device away when the window loses
    // focus. Acquiring one already held does no harm.
    const diResult acquired = m_device->acquire();
    m_slots[kAcquireSlot].report(acquired);
    if (diFailed(acquired))
        return acquired;

    // Has to come before the setting is compared: startEffects skips effects that do not exist,
    // and the same change would not be seen twice.
    if (m_effectsPending)
    {
        createEffects();
        m_effectsPending = false;
    }

    static const enName kEnabled("Controller/ForceFeedback/Enabled");
    const bool enabled = enBroker::instance().getBool(kEnabled);
    if (enabled != m_forceFeedbackEnabled)
    {
        m_forceFeedbackEnabled = enabled;
        if (enabled)
            startEffects();
        else
            stopEffects();
    }

    const diResult polled = m_device->poll();
    m_slots[kPollSlot].report(polled);
    if (diFailed(polled))
        return polled;
    const diResult read = m_device->getState(&m_state, sizeof(m_state));
    m_slots[kStateSlot].report(read);
    // Success codes other than Ok are folded into Ok, so a caller can compare with 0.
    return diFailed(read) ? read : diError::Ok;
}
