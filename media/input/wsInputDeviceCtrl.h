#pragma once

#include "core/services/enJoystick.h"
#include "media/input/wsInputResultSlot.h"
#include "platform/dinput/diInput.h"

#include <array>
#include <memory>

// One opened game controller: buttons with edge latches, eight axes from
// the standard record, and the four force-feedback effects (vibration,
// friction, constant force, spring) that the car input handler drives.
// Effects are made on the first good poll and started or stopped when
// "Controller/ForceFeedback/Enabled" changes. A failing call is logged once
// per change of its result. Main thread only.
class wsInputDeviceCtrl : public enJoystick
{
public:
    static constexpr int kAxisCount = diJoystickState::kAxes;
    static constexpr int kMaxButtons = diJoystickState::kButtons;

    wsInputDeviceCtrl() = default;
    ~wsInputDeviceCtrl() override;
    wsInputDeviceCtrl(const wsInputDeviceCtrl&) = delete;
    wsInputDeviceCtrl& operator=(const wsInputDeviceCtrl&) = delete;

    // Opens the enumerated controller exclusively for the window; true when ready.
    bool create(diInput& input, win32::WindowHandle window, const diDeviceInstance& instance);
    // 0 or the failing code. The state keeps its last values on failure.
    diResult poll();
    void release();
    void dump() const;
    bool isActive() const { return m_active; }

    bool isButtonPressed(int button) override;
    bool isButtonHeld(int button) override;
    float getAxis(int axis) override;
    int getButtonCount() override { return m_buttonCount; }
    const char* getName() override { return m_instance.productName.data(); }
    int getAxisCount() override { return m_axisCount; }

    // Each a float from 0 to 1 (frequency in hertz); a value equal to the
    // last one sent sends nothing, and nothing is sent without the effect.
    void setVibration(float strength, float frequency);
    void setFriction(float coefficient);
    void setConstantForce(float magnitude);
    void setSpring(float coefficient);

private:
    enum Slot
    {
        kAcquireSlot,
        kPollSlot,
        kStateSlot,
        kVibrationSlot,
        kFrictionSlot,
        kConstantForceSlot,
        kSpringSlot,
        kSlotCount
    };
    enum Effect
    {
        kVibration,
        kFriction,
        kConstantForce,
        kSpring,
        kEffectCount
    };

    void createEffects();
    void createEffect(Effect effect);
    void startEffects();
    void resendEffect(Effect effect);
    void stopEffects();
    void sendEffect(Effect effect, const diEffectParams& params);
    float axisValue(int axis) const;
    static Slot slotOf(Effect effect) { return static_cast<Slot>(static_cast<int>(kVibrationSlot) + static_cast<int>(effect)); }

    std::unique_ptr<diDevice> m_device;
    bool m_active = false;
    std::array<wsInputResultSlot, kSlotCount> m_slots;
    bool m_effectsPending = true;
    bool m_forceFeedbackEnabled = false; // the setting as last seen
    // Last values sent to the effects.
    float m_vibrationStrength = 0.0f;
    float m_vibrationFrequency = 1.0f; // Hz
    std::uint32_t m_vibrationPeriod = 1000000; // microseconds
    float m_friction = 0.0f;
    float m_constantForce = 0.0f;
    float m_spring = 0.0f;
    int m_axisCount = 0;
    int m_buttonCount = 0;
    std::array<std::uint8_t, kMaxButtons> m_buttonLatches{};
    diDeviceInstance m_instance;
    diDeviceCaps m_caps;
    diJoystickState m_state;
    std::array<std::unique_ptr<diEffect>, kEffectCount> m_effects;
};
