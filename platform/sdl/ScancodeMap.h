// SDL's scancodes (the key's place on the keyboard, whatever the layout) as
// the input stand-in's key codes (diKey), one table for every key the game
// names: letters, digits, punctuation, cursor and editing keys, Return,
// Space, Backspace, Tab, Escape, both Ctrl, Shift and Alt keys, Caps Lock,
// Num Lock, Scroll Lock, Pause, F1 to F12 and the whole keypad. Keys the
// game has no name for (F13 and up, the system and media keys) give 0.
#pragma once

namespace sdl {

class ScancodeMap {
public:
    static int keyCode(int sdlScancode);
};

}  // namespace sdl
