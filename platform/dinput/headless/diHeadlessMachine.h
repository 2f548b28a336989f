#pragma once
// The input hardware the headless backend pretends to have: the game
// controllers it enumerates (names, type, buttons, POVs, the eight axes of
// the standard record), the keyboard's 256 key bytes, the failures a test
// asks for, and a record of every effect made and every parameter change
// sent. Tests edit diHeadlessMachine::current() and call reset() after;
// devices read it when used and keep their records alive past a reset.
// Main thread only.
#include "platform/dinput/diTypes.h"

#include <memory>
#include <string>
#include <vector>

// The operations a test can make fail.
enum class diHeadlessOp
{
    createInput,
    enumerate,
    createDevice,
    getCapabilities,
    setCooperativeLevel,
    setDataFormat,
    acquire,
    poll,
    getState,
    createEffect,
    setParameters,
    count
};

class diHeadlessFailures
{
public:
    // The operation answers the code the next `times` calls (-1: every call).
    void fail(diHeadlessOp op, diResult code, int times = -1);
    void clear(diHeadlessOp op) { fail(op, diError::Ok, 0); }
    // The code of this call, counting it.
    diResult take(diHeadlessOp op);

private:
    static constexpr std::size_t kOps = static_cast<std::size_t>(diHeadlessOp::count);
    std::array<diResult, kOps> m_codes{};
    std::array<int, kOps> m_remaining{};
};

// Everything sent to one effect.
struct diHeadlessEffectRecord
{
    diEffectType type = diEffectType::sine;
    diEffectParams created;
    std::vector<diEffectParams> changes; // each parameter change, in order
    int starts = 0;
    int stops = 0;
    bool released = false;
    bool playing = false;
};

struct diHeadlessController
{
    diDeviceInstance instance;
    diDeviceCaps caps;
    diJoystickState state;
    diHeadlessFailures failures;
    bool acquired = false;
    bool exclusive = false;
    int polls = 0;
    // The latest effect made of each type, by diEffectType; null before.
    std::array<std::shared_ptr<diHeadlessEffectRecord>, 4> effects;

    void setAxis(int axis, std::int32_t raw) { state.axes[static_cast<std::size_t>(axis)] = raw; }
    void setButton(int button, bool down) { state.buttons[static_cast<std::size_t>(button)] = down ? 0x80 : 0; }
    const diHeadlessEffectRecord* effect(diEffectType type) const
    {
        return effects[static_cast<std::size_t>(type)].get();
    }
};

class diHeadlessMachine
{
public:
    static diHeadlessMachine& current();

    // No controllers, every key up, no failures.
    void reset();

    // A joystick (device type non-zero) with force feedback, the given
    // buttons (at most 32 are reported) and POVs, its axes centred.
    diHeadlessController& addController(const char* productName, std::uint32_t buttons = 12, std::uint32_t povs = 1);
    diHeadlessController& controller(int index) { return *controllers[static_cast<std::size_t>(index)]; }
    int controllerCount() const { return static_cast<int>(controllers.size()); }

    // Codes outside 0 to 255 are ignored.
    void setKey(int keyCode, bool down);
    bool isKeyDown(int keyCode) const;
    void releaseAllKeys() { keys.fill(0); }

    std::vector<std::shared_ptr<diHeadlessController>> controllers;
    diKeyboardState keys{};
    diHeadlessFailures failures;         // the interface object and the enumeration
    diHeadlessFailures keyboardFailures; // the keyboard device
    bool keyboardAcquired = false;
    int keyboardReads = 0;

private:
    diHeadlessMachine() = default;
};

// Our own names of the keys, "" for a code without one.
const char* diHeadlessKeyName(int keyCode);
// The same name in wide characters, as a keyboard device answers it; NotFound
// for a code without one. Every backend's keyboard names keys this way.
diResult diHeadlessKeyName(int keyCode, std::u16string& name);
