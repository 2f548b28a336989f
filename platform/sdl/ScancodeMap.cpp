/*
 * Turns a key's physical place, as an SDL scancode, into its diKey code by searching one constant
 * table. Because a scancode names a place and not a symbol, the key right of Tab gives 16 whatever
 * letter the layout puts on it. Some codes are taken from diKey's names and others are written as
 * plain numbers, so both must belong to the same numbering. The lookup keeps no state.
 */
#include "platform/sdl/ScancodeMap.h"

#include "platform/dinput/diTypes.h"

#include <SDL.h>

namespace sdl {

namespace {

// One pair of the table. Pairs are found by scancode and not by index, so their order is free; a
// scancode listed twice would give the code of its first pair.
struct Entry {
    SDL_Scancode scancode;
    int keyCode;
};

// Letters follow the rows of the keyboard in the key codes, not the alphabet.
constexpr Entry kTable[] = {
    {SDL_SCANCODE_ESCAPE, diKey::Escape},
    {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5}, {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9}, {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, diKey::Digit0},
    {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, diKey::Backspace}, {SDL_SCANCODE_TAB, diKey::Tab},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19}, {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23}, {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, diKey::Return}, {SDL_SCANCODE_LCTRL, diKey::LeftCtrl},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33}, {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37}, {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, diKey::LeftShift}, {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47}, {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, diKey::RightShift}, {SDL_SCANCODE_KP_MULTIPLY, diKey::KeypadMultiply},
    {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_SPACE, diKey::Space}, {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, diKey::functionKey(1)}, {SDL_SCANCODE_F2, diKey::functionKey(2)},
    {SDL_SCANCODE_F3, diKey::functionKey(3)}, {SDL_SCANCODE_F4, diKey::functionKey(4)},
    {SDL_SCANCODE_F5, diKey::functionKey(5)}, {SDL_SCANCODE_F6, diKey::functionKey(6)},
    {SDL_SCANCODE_F7, diKey::functionKey(7)}, {SDL_SCANCODE_F8, diKey::functionKey(8)},
    {SDL_SCANCODE_F9, diKey::functionKey(9)}, {SDL_SCANCODE_F10, diKey::functionKey(10)},
    {SDL_SCANCODE_NUMLOCKCLEAR, diKey::NumLock}, {SDL_SCANCODE_SCROLLLOCK, diKey::ScrollLock},
    {SDL_SCANCODE_KP_7, diKey::Keypad7}, {SDL_SCANCODE_KP_8, diKey::Keypad8}, {SDL_SCANCODE_KP_9, diKey::Keypad9},
    {SDL_SCANCODE_KP_MINUS, diKey::KeypadMinus},
    {SDL_SCANCODE_KP_4, diKey::Keypad4}, {SDL_SCANCODE_KP_5, diKey::Keypad5}, {SDL_SCANCODE_KP_6, diKey::Keypad6},
    {SDL_SCANCODE_KP_PLUS, diKey::KeypadPlus},
    {SDL_SCANCODE_KP_1, diKey::Keypad1}, {SDL_SCANCODE_KP_2, diKey::Keypad2}, {SDL_SCANCODE_KP_3, diKey::Keypad3},
    {SDL_SCANCODE_KP_0, diKey::Keypad0}, {SDL_SCANCODE_KP_PERIOD, diKey::KeypadPeriod},
    {SDL_SCANCODE_F11, diKey::F11}, {SDL_SCANCODE_F12, diKey::F12},
    {SDL_SCANCODE_KP_ENTER, diKey::KeypadEnter},
    {SDL_SCANCODE_RCTRL, diKey::RightCtrl}, {SDL_SCANCODE_KP_DIVIDE, diKey::KeypadDivide},
    {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_PAUSE, diKey::Pause},
    {SDL_SCANCODE_HOME, diKey::Home}, {SDL_SCANCODE_UP, diKey::Up}, {SDL_SCANCODE_PAGEUP, diKey::PageUp},
    {SDL_SCANCODE_LEFT, diKey::Left}, {SDL_SCANCODE_RIGHT, diKey::Right}, {SDL_SCANCODE_END, diKey::End},
    {SDL_SCANCODE_DOWN, diKey::Down}, {SDL_SCANCODE_PAGEDOWN, diKey::PageDown},
    {SDL_SCANCODE_INSERT, diKey::Insert}, {SDL_SCANCODE_DELETE, diKey::Delete},
};

}  // namespace

// Walks the table from the top and returns at the first match. SDL_SCANCODE_A gives 30 and
// SDL_SCANCODE_S beside it 31, since the letters' numbers run along a keyboard row. The argument
// is only compared, never used as an index, so a number outside SDL's range just matches nothing.
int ScancodeMap::keyCode(int sdlScancode)
{
    for (const Entry& entry : kTable) {
        if (entry.scancode == sdlScancode)
            return entry.keyCode;
    }
    // Zero stands for no key, so no pair in the table may use it as its code: a caller couldn't
    // tell that key from an unmapped one.
    return 0;
}

}  // namespace sdl
