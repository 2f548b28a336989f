/*
 * Checks the map from SDL scancodes to DirectInput key codes in three ways. A table pins single
 * keys, a sweep over the scancodes shows that no code is given twice and that each has a name, and
 * a second sweep starts from the names and looks for the key behind each. Together the sweeps make
 * named codes and mapped keys match one to one, so a key added on one side alone fails.
 */
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "platform/sdl/ScancodeMap.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace sdl::testing {

namespace {

TEST(ScancodeMapTest, KeysTheGameReadsHaveTheirCodes)
{
    // An expected 0 means the key has no code, as with F13 or the print screen key.
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_A, 30},           {SDL_SCANCODE_Q, 16},         {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_M, 50},           {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_UP, diKey::Up},   {SDL_SCANCODE_DOWN, diKey::Down}, {SDL_SCANCODE_LEFT, diKey::Left},
        {SDL_SCANCODE_RIGHT, diKey::Right}, {SDL_SCANCODE_INSERT, diKey::Insert},
        {SDL_SCANCODE_DELETE, diKey::Delete}, {SDL_SCANCODE_HOME, diKey::Home}, {SDL_SCANCODE_END, diKey::End},
        {SDL_SCANCODE_PAGEUP, diKey::PageUp}, {SDL_SCANCODE_PAGEDOWN, diKey::PageDown},
        {SDL_SCANCODE_RETURN, diKey::Return}, {SDL_SCANCODE_SPACE, diKey::Space},
        {SDL_SCANCODE_BACKSPACE, diKey::Backspace}, {SDL_SCANCODE_ESCAPE, diKey::Escape},
        {SDL_SCANCODE_LCTRL, diKey::LeftCtrl}, {SDL_SCANCODE_RCTRL, diKey::RightCtrl},
        {SDL_SCANCODE_LSHIFT, diKey::LeftShift}, {SDL_SCANCODE_RSHIFT, diKey::RightShift},
        {SDL_SCANCODE_F1, diKey::functionKey(1)}, {SDL_SCANCODE_F10, diKey::functionKey(10)},
        {SDL_SCANCODE_F11, diKey::F11}, {SDL_SCANCODE_F12, diKey::F12}, {SDL_SCANCODE_KP_ENTER, diKey::KeypadEnter},
        {SDL_SCANCODE_KP_PERIOD, diKey::KeypadPeriod}, {SDL_SCANCODE_NUMLOCKCLEAR, diKey::NumLock},
        {SDL_SCANCODE_SCROLLLOCK, diKey::ScrollLock}, {SDL_SCANCODE_PAUSE, diKey::Pause},
        {SDL_SCANCODE_KP_0, diKey::Keypad0}, {SDL_SCANCODE_KP_5, diKey::Keypad5}, {SDL_SCANCODE_KP_9, diKey::Keypad9},
        {SDL_SCANCODE_KP_PLUS, diKey::KeypadPlus}, {SDL_SCANCODE_KP_MINUS, diKey::KeypadMinus},
        {SDL_SCANCODE_KP_DIVIDE, diKey::KeypadDivide}, {SDL_SCANCODE_KP_MULTIPLY, diKey::KeypadMultiply},
        {SDL_SCANCODE_F13, 0},          {SDL_SCANCODE_UNKNOWN, 0},    {SDL_SCANCODE_LGUI, 0},
        {SDL_SCANCODE_PRINTSCREEN, 0},  {SDL_SCANCODE_AUDIOPLAY, 0},
    };
    for (const auto& [scancode, code] : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        EXPECT_EQ(ScancodeMap::keyCode(scancode), code);
    }
}

// Every key the map gives is one key with a name the controller screen can show.
TEST(ScancodeMapTest, NoTwoKeysShareACodeAndEveryCodeHasAName)
{
    std::set<int> seen;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int code = ScancodeMap::keyCode(scancode);
        // Many scancodes give 0, so they must be skipped before the check for duplicates.
        if (code == 0)
            continue;
        SCOPED_TRACE(scancode);
        // insert reports false when an earlier scancode already gave this code.
        EXPECT_TRUE(seen.insert(code).second);
        EXPECT_GT(code, 0);
        EXPECT_LT(code, diKey::Count);
        EXPECT_STRNE(diHeadlessKeyName(code), "");
    }
}

// The other way round: every key the game can name comes from one SDL key,
// so none of them is lost between the keyboard and the key state.
TEST(ScancodeMapTest, EveryKeyTheGameNamesHasAnSdlKey)
{
    // Counts the keys for each code, so a failure tells a missing key (0) from a doubled one (2 or
    // more).
    std::map<int, int> keys;  // game code -> SDL keys giving it
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (const int code = ScancodeMap::keyCode(scancode))
            ++keys[code];
    }
    int named = 0;
    // Starts at 1 because 0 stands for no key.
    for (int code = 1; code < diKey::Count; ++code) {
        // Codes without a name are gaps in the range, not keys that need a source.
        if (*diHeadlessKeyName(code) == '\0')
            continue;
        ++named;
        SCOPED_TRACE(diHeadlessKeyName(code));
        // Indexing adds an entry of 0 for a code that no scancode gave, so a missing key fails
        // here.
        EXPECT_EQ(keys[code], 1);
    }
    // By now each named code has an entry in the map, so a larger map means some scancode gave a
    // code without a name: 100 names against 101 entries would be one such code.
    EXPECT_EQ(named, static_cast<int>(keys.size())) << "and no SDL key gives a code without a name";
}

}  // namespace

}  // namespace sdl::testing
