// SDL's key symbols as the key codes of our window messages (Types.h, key::):
// letters as their capitals, digits as themselves, the rest by name, chosen by
// what the key types in the user's layout. Keys without a code give 0.
#pragma once

#include "platform/win32/Types.h"

#include <cstdint>

namespace sdl {

class KeyMap {
public:
    static win32::WParam keyCode(std::int32_t sdlKeycode);
    // The character a key types by itself that no text event brings (Backspace,
    // Tab, Enter, Escape); 0 for every other key.
    static win32::WParam controlCharacter(win32::WParam keyCode);
};

}  // namespace sdl
