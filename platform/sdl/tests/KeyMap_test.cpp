/*
 * Checks the two lookups that turn SDL keys into Windows-style messages: keyCode maps an SDL
 * keycode to a virtual key code, and controlCharacter tells which character, if any, such a code
 * types by itself. In both, 0 means there is none.
 */
#include "platform/sdl/KeyMap.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace sdl {
namespace {

TEST(KeyMapTest, KeysGetTheCodesOfOurMessages)
{
    struct Case {
        const char* name;
        SDL_Keycode sdl;
        win32::WParam code;
    };
    // Keypad digits and function keys are runs of codes, so keypad 9 is numpad0 + 9 and F12 is f1
    // + 11. SDL names letter keys by their lower-case character, so SDLK_a - 32, a capital A,
    // matches no key.
    const Case cases[] = {
        {"a", SDLK_a, 'A'},
        {"z", SDLK_z, 'Z'},
        {"0", SDLK_0, '0'},
        {"9", SDLK_9, '9'},
        {"page up", SDLK_PAGEUP, win32::key::pageUp},
        {"page down", SDLK_PAGEDOWN, win32::key::pageDown},
        {"up", SDLK_UP, win32::key::up},
        {"down", SDLK_DOWN, win32::key::down},
        {"keypad 0", SDLK_KP_0, win32::key::numpad0},
        {"keypad 9", SDLK_KP_9, win32::key::numpad0 + 9},
        {"F1", SDLK_F1, win32::key::f1},
        {"F12", SDLK_F12, win32::key::f1 + 11},
        {"right shift", SDLK_RSHIFT, win32::key::shift},
        {"keypad enter", SDLK_KP_ENTER, win32::key::enter},
        {"comma", SDLK_COMMA, win32::key::comma},
        {"F13 has none", SDLK_F13, 0},
        {"a capital symbol is no key", SDLK_a - 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyMap::keyCode(c.sdl), c.code);
    }
}

TEST(KeyMapTest, OnlyKeysThatTypeNoTextTypeControlCharacters)
{
    // For these four the character has the same number as the key code.
    for (win32::WParam code : {win32::key::backspace, win32::key::tab, win32::key::enter, win32::key::escape})
        EXPECT_EQ(KeyMap::controlCharacter(code), code);
    for (win32::WParam code : {win32::key::space, static_cast<win32::WParam>('A'), win32::key::f1, win32::key::shift})
        EXPECT_EQ(KeyMap::controlCharacter(code), 0u) << code;
}

}  // namespace
}  // namespace sdl
