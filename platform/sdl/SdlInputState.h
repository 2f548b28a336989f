// What the input backend's devices share with it: the keys the window's key
// events hold down, whether the window has the keyboard focus, and how a game
// controller's force feedback is reached. Main thread only.
#pragma once

#include "platform/dinput/diTypes.h"
#include "platform/sdl/HapticPort.h"

#include <functional>
#include <memory>

struct _SDL_Joystick;

namespace sdl {

using HapticOpener = std::function<std::unique_ptr<HapticPort>(_SDL_Joystick* joystick)>;

struct SdlInputState {
    diKeyboardState keys{};
    // Keys pressed since the keyboard was last read: a tap shorter than a game
    // step still reads as down once, as a held key would.
    diKeyboardState pressedSinceRead{};
    bool focused = true;  // until the window says otherwise
    HapticOpener openHaptic;
};

}  // namespace sdl
