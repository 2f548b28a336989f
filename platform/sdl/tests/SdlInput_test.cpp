/*
 * Feeds synthetic SDL key and focus events into a display window and checks what the keyboard
 * device then reports. An event pushed by a test reaches the display, whose key or focus hook
 * passes it to the input object, and the device made from that object answers the next state read.
 * The fixture acquires the device lazily, on the first failed read, so events pushed before that
 * read must still be counted. Losing the focus breaks this path until the focus returns.
 */
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/tests/SdlDisplayFixture.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace sdl::testing {

namespace {

// The whole byte of a key that is down; a key that is up reads 0. Tests compare the full byte, so
// stray low bits would fail them too.
constexpr std::uint8_t kDown = 0x80;

// The keyboard as the game opens it, fed by a display's key and focus hooks.
class SdlKeyboardTest : public SdlDisplayTest {
protected:
    void SetUp() override
    {
        SdlDisplayTest::SetUp();
        // Both hooks capture this fixture, so they must be taken off again before it goes away.
        display().setKeyHook([this](int scancode, bool down) { input_.keyEvent(scancode, down); });
        display().setFocusHook([this](bool active) { input_.focusChanged(active); });
        ASSERT_EQ(input_.createInput(interface_), diError::Ok);
        ASSERT_EQ(interface_->createDevice(diInput::kSystemKeyboard, keyboard_), diError::Ok);
        ASSERT_EQ(keyboard_->setDataFormat(diDataFormat::keyboard), diError::Ok);
        ASSERT_EQ(keyboard_->setCooperativeLevel(win32::WindowHandle::None,
                                                 diCooperation::NonExclusive | diCooperation::Foreground),
                  diError::Ok);
        window_ = makeWindow(&log_, "Keys", win32::style::overlappedWindow | win32::style::visible, {40, 40, 240, 200});
        settle();
    }
    void TearDown() override
    {
        // The hooks go first, while the display is still there to take the call and before the
        // members they use are destroyed.
        display().setKeyHook(nullptr);
        display().setFocusHook(nullptr);
        SdlDisplayTest::TearDown();
    }

    // As the game reads it: a failed read acquires and reads again.
    bool read(diKeyboardState& keys)
    {
        if (!diFailed(keyboard_->getState(keys.data(), keys.size())))
            return true;
        // The result of acquire is ignored on purpose: if it failed, the second getState fails as
        // well and read returns false.
        keyboard_->acquire();
        return !diFailed(keyboard_->getState(keys.data(), keys.size()));
    }

    void press(SDL_Scancode scancode, SDL_Keycode sym, bool down)
    {
        push({key(down, sym, scancode, sdlId(window_))});
    }

    SdlInput input_;
    std::unique_ptr<diInput> interface_;
    std::unique_ptr<diDevice> keyboard_;
    MessageLog log_;
    win32::WindowHandle window_ = win32::WindowHandle::None;
};

TEST_F(SdlKeyboardTest, KeyEventsOfTheWindowHoldTheirKeysDown)
{
    press(SDL_SCANCODE_A, SDLK_a, true);
    press(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    press(SDL_SCANCODE_F13, SDLK_F13, true);  // a key the game has no code for
    diKeyboardState keys{};
    ASSERT_TRUE(read(keys));
    // Every code is checked, not just the two pressed, so F13 cannot turn up under some other
    // key's code.
    for (int code = 0; code < diKey::Count; ++code) {
        const bool held = code == diKey::A || code == diKey::Left;
        EXPECT_EQ(keys[static_cast<std::size_t>(code)], held ? kDown : 0) << code;
    }
    press(SDL_SCANCODE_A, SDLK_a, false);
    ASSERT_TRUE(read(keys));
    EXPECT_EQ(keys[diKey::A], 0);
    EXPECT_EQ(keys[diKey::Left], kDown);
}

TEST_F(SdlKeyboardTest, AKeyPressedAndLetGoBetweenTwoReadsIsDownForOneRead)
{
    // A quick tap falls between two game steps: it must still reach the game.
    press(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    // Both events are in before the first read, so a state that kept only the latest event would
    // show the key up and lose the tap.
    press(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
    diKeyboardState keys{};
    ASSERT_TRUE(read(keys));
    EXPECT_EQ(keys[diKey::Down], kDown);
    ASSERT_TRUE(read(keys));
    EXPECT_EQ(keys[diKey::Down], 0);
    // A held key stays down over reads; its tap mark does not outlive its first read.
    press(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    ASSERT_TRUE(read(keys));
    ASSERT_TRUE(read(keys));
    EXPECT_EQ(keys[diKey::Return], kDown);
    press(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    ASSERT_TRUE(read(keys));
    EXPECT_EQ(keys[diKey::Return], 0);
}

TEST_F(SdlKeyboardTest, FunctionLockAndKeypadKeysReachTheKeyState)
{
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_F11, SDLK_F11, diKey::F11},
        {SDL_SCANCODE_F12, SDLK_F12, diKey::F12},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, diKey::KeypadEnter},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, diKey::KeypadPeriod},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, diKey::NumLock},
        {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, diKey::ScrollLock},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, diKey::Pause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        press(c.scancode, c.sym, true);
        diKeyboardState keys{};
        ASSERT_TRUE(read(keys));
        EXPECT_EQ(keys[static_cast<std::size_t>(c.code)], kDown);
        press(c.scancode, c.sym, false);
        ASSERT_TRUE(read(keys));
        // The whole array is compared, so a release that cleared the wrong code, or a press that
        // set a second one, is caught here.
        EXPECT_EQ(keys, diKeyboardState{});
    }
}

TEST_F(SdlKeyboardTest, LosingTheFocusFailsTheNextReadAndReleasesEveryKey)
{
    push({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, sdlId(window_))});
    press(SDL_SCANCODE_Z, SDLK_z, true);
    press(SDL_SCANCODE_UP, SDLK_UP, true);
    diKeyboardState keys{};
    ASSERT_TRUE(read(keys));
    EXPECT_EQ(keys[diKey::Z], kDown);

    push({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, sdlId(window_))});
    // Reads directly and not through read(), whose acquire and second try could hide the failure.
    EXPECT_TRUE(diFailed(keyboard_->getState(keys.data(), keys.size())));
    // Here the acquire is tried as well and must not help, since the device was set to foreground
    // use and its window has no focus.
    EXPECT_FALSE(read(keys));
    // Keys pressed in the background do not count either.
    input_.keyEvent(SDL_SCANCODE_X, true);

    push({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, sdlId(window_))});
    ASSERT_TRUE(read(keys));
    // Empty means that Z and Up, held when the focus went, and X, pressed without it, are all
    // gone. No release event was pushed for any of them.
    EXPECT_EQ(keys, diKeyboardState{});
}

TEST_F(SdlKeyboardTest, KeyNamesAreOurOwn)
{
    std::u16string name;
    ASSERT_EQ(keyboard_->getKeyName(diKey::PageDown, name), diError::Ok);
    EXPECT_EQ(name, u"Page Down");
    // Code 0 belongs to no key, so asking for its name is an error and not an empty name.
    EXPECT_EQ(keyboard_->getKeyName(0, name), diError::NotFound);
}

}  // namespace

}  // namespace sdl::testing
