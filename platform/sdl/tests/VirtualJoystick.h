// A joystick or game controller that SDL believes attached, whose axes,
// buttons and hats the test sets; unplugged at the latest when it dies.
// SDL's joysticks must be started.
#pragma once

#include <SDL.h>

namespace sdl::testing {

class VirtualJoystick {
public:
    // A game controller with every axis and button of the common pad.
    static constexpr int kPadAxes = SDL_CONTROLLER_AXIS_MAX;
    // Taken from the last button wanted, as SDL's own list goes on after it. The right direction
    // is number 14, which makes 15 buttons.
    static constexpr int kPadButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    explicit VirtualJoystick(const char* padName)
        : VirtualJoystick(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kPadAxes, kPadButtons, 0, padName)
    {
    }

    VirtualJoystick(SDL_JoystickType type, int axes, int buttons, int hats, const char* name)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        desc.name = name;
        if (type == SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
            // One bit for each axis and button present: 6 axes give 0x3F, and 15 buttons give
            // 0x7FFF.
            desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
            desc.button_mask = (1u << kPadButtons) - 1;
        }
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // A failure is not reported here; joystick_ stays null and attached() tells the test.
        if (index < 0)
            return;
        // Device indices shift when joysticks come and go, so the instance id is kept as the
        // lasting name.
        id_ = SDL_JoystickGetDeviceInstanceID(index);
        joystick_ = SDL_JoystickOpen(index);
    }
    ~VirtualJoystick() { unplug(); }
    // A copy would detach and close the same joystick a second time.
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    std::uint32_t instanceId() const { return static_cast<std::uint32_t>(id_); }
    // SDL shows a value set here, or by the two setters below, only after its next joystick
    // update.
    void axis(int which, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, which, value); }
    void button(int which, bool down) { SDL_JoystickSetVirtualButton(joystick_, which, down ? 1 : 0); }
    void hat(int which, Uint8 value) { SDL_JoystickSetVirtualHat(joystick_, which, value); }

    void unplug()
    {
        // Makes a second call harmless, such as the destructor's after a test has unplugged by
        // hand.
        if (!joystick_)
            return;
        // The index is looked up afresh from the id, since it may have changed since the attach.
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id_)
                SDL_JoystickDetachVirtual(index);
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
    }

private:
    SDL_JoystickID id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace sdl::testing
