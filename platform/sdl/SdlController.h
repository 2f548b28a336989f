// One game controller or joystick through SDL2, as the input stand-in's
// device: the standard record's eight axes over 0 .. 65535 with 32768 at
// rest, its buttons (at most 32) and hats as POVs. A device SDL knows as a
// game controller reports a fixed layout of 16 buttons, the order of the
// common pad adapters (0 Y, 1 B, 2 A, 3 X, 4 and 5 the triggers past half
// way, 6 and 7 the shoulders, 8 Back, 9 Start, 10 and 11 the sticks, 12 to 15
// the pad up, right, down, left), so the menus take it as a pad; other
// joysticks (wheels) report theirs raw. Unplugged, it answers the lost-device
// codes and keeps its last state; acquired for the foreground, it is lost
// while the window lacks the focus. Force feedback goes through a HapticPort.
#pragma once

#include "platform/dinput/diDevice.h"
#include "platform/sdl/SdlInputState.h"

#include <memory>

namespace sdl {

class SdlController final : public diDevice {
public:
    // The enumeration record of SDL's joystick at deviceIndex.
    static diDeviceInstance describe(int deviceIndex);
    // Opens SDL's joystick at deviceIndex; nullptr when SDL cannot.
    static std::unique_ptr<SdlController> open(int deviceIndex, std::shared_ptr<SdlInputState> input);

    ~SdlController() override;

    diResult getCapabilities(diDeviceCaps& caps) override;
    diResult setCooperativeLevel(win32::WindowHandle window, std::uint32_t flags) override;
    diResult setDataFormat(diDataFormat format) override;
    diResult acquire() override;
    diResult unacquire() override;
    diResult poll() override;
    diResult getState(void* state, std::size_t size) override;
    diResult createEffect(diEffectType type, const diEffectParams& params, std::unique_ptr<diEffect>& effect) override;
    diResult getKeyName(int keyCode, std::u16string& name) override;

    struct Handle;
    struct Rumble;

private:
    SdlController(std::shared_ptr<Handle> handle, std::shared_ptr<SdlInputState> input);
    // An error code while the device cannot be read, dropping the acquisition.
    diResult lost();
    void read();

    std::shared_ptr<Handle> handle_;
    std::shared_ptr<SdlInputState> input_;
    std::shared_ptr<Rumble> rumble_;
    diJoystickState state_;
    std::uint32_t cooperation_ = 0;
    bool acquired_ = false;
};

}  // namespace sdl
