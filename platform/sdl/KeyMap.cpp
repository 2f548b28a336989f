/*
 * Translates SDL key symbols into window-message key codes, and picks out the few codes that also
 * type a control character. A symbol is tried first against the letter and digit ranges, where
 * arithmetic gives the code, then against the keypad and function-key arrays, where the index is
 * the offset, and last against a list of pairs. The code that keyCode() returns is what
 * controlCharacter() takes. Nothing is kept between calls.
 */
#include "platform/sdl/KeyMap.h"

#include <SDL.h>

#include <iterator>

namespace sdl {

namespace {

struct Named {
    SDL_Keycode sdl;
    win32::WParam code;
};

// Several symbols may share one code: both Shift keys give shift, and the keypad's Enter gives the
// same code as Return, so the result doesn't tell them apart.
constexpr Named kNamed[] = {
    {SDLK_BACKSPACE, win32::key::backspace},
    {SDLK_TAB, win32::key::tab},
    {SDLK_RETURN, win32::key::enter},
    {SDLK_KP_ENTER, win32::key::enter},
    {SDLK_LSHIFT, win32::key::shift},
    {SDLK_RSHIFT, win32::key::shift},
    {SDLK_LCTRL, win32::key::control},
    {SDLK_RCTRL, win32::key::control},
    {SDLK_LALT, win32::key::alt},
    {SDLK_RALT, win32::key::alt},
    {SDLK_PAUSE, win32::key::pause},
    {SDLK_CAPSLOCK, win32::key::capsLock},
    {SDLK_ESCAPE, win32::key::escape},
    {SDLK_SPACE, win32::key::space},
    {SDLK_PAGEUP, win32::key::pageUp},
    {SDLK_PAGEDOWN, win32::key::pageDown},
    {SDLK_END, win32::key::end},
    {SDLK_HOME, win32::key::home},
    {SDLK_LEFT, win32::key::left},
    {SDLK_UP, win32::key::up},
    {SDLK_RIGHT, win32::key::right},
    {SDLK_DOWN, win32::key::down},
    {SDLK_INSERT, win32::key::insert},
    {SDLK_DELETE, win32::key::del},
    {SDLK_KP_MULTIPLY, win32::key::multiply},
    {SDLK_KP_PLUS, win32::key::add},
    {SDLK_KP_MINUS, win32::key::subtract},
    {SDLK_KP_PERIOD, win32::key::decimal},
    {SDLK_KP_DIVIDE, win32::key::divide},
    {SDLK_NUMLOCKCLEAR, win32::key::numLock},
    {SDLK_SCROLLLOCK, win32::key::scrollLock},
    {SDLK_SEMICOLON, win32::key::semicolon},
    {SDLK_EQUALS, win32::key::equals},
    {SDLK_COMMA, win32::key::comma},
    {SDLK_MINUS, win32::key::minus},
    {SDLK_PERIOD, win32::key::period},
    {SDLK_SLASH, win32::key::slash},
    {SDLK_BACKQUOTE, win32::key::backquote},
    {SDLK_LEFTBRACKET, win32::key::leftBracket},
    {SDLK_BACKSLASH, win32::key::backslash},
    {SDLK_RIGHTBRACKET, win32::key::rightBracket},
    {SDLK_QUOTE, win32::key::quote},
};

// The index is added to numpad0, so SDLK_KP_0 must come first, although SDL numbers it after
// SDLK_KP_9.
constexpr SDL_Keycode kKeypad[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                   SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
constexpr SDL_Keycode kFunction[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                     SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};

}  // namespace

win32::WParam KeyMap::keyCode(std::int32_t sdlKeycode)
{
    // SDL's letter symbols are the lower-case characters, so the distance from SDLK_a carries over
    // to the capitals: SDLK_c is 2 past it and gives 'C'.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return static_cast<win32::WParam>('A' + (sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return static_cast<win32::WParam>('0' + (sdlKeycode - SDLK_0));
    for (std::size_t i = 0; i < std::size(kKeypad); ++i) {
        if (kKeypad[i] == sdlKeycode)
            return win32::key::numpad0 + i;
    }
    for (std::size_t i = 0; i < std::size(kFunction); ++i) {
        if (kFunction[i] == sdlKeycode)
            return win32::key::f1 + i;
    }
    for (const Named& named : kNamed) {
        if (named.sdl == sdlKeycode)
            return named.code;
    }
    return 0;
}

win32::WParam KeyMap::controlCharacter(win32::WParam keyCode)
{
    // The code itself is returned as the character, so these four key codes must equal their
    // control characters.
    switch (keyCode) {
    case win32::key::backspace:
    case win32::key::tab:
    case win32::key::enter:
    case win32::key::escape:
        return keyCode;
    default:
        return 0;
    }
}

}  // namespace sdl
