// SDL's scancodes (the key's place on the keyboard, whatever the layout) as
// the input stand-in's key codes (diKey), one table for every key the game
// reads: letters, digits, cursor and editing keys, Return, Space, Backspace,
// Escape, both Ctrl and Shift keys, F1 to F10 and the keypad. Others give 0.
#pragma once

namespace sdl {

class ScancodeMap {
public:
    static int keyCode(int sdlScancode);
};

}  // namespace sdl
