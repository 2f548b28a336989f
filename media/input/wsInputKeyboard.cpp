/*
 * Reads the system keyboard through DirectInput into a table of key states and answers key queries
 * from it. update refreshes the table; the named queries turn a key, character or number into a
 * key code and pass it to isKeyDown for held or isKeyPressed for pressed. Those two check the lock
 * and the code's range, so the translating functions can return -1 for a key they do not know.
 * Pressed queries work through a latch per key, which held queries leave alone.
 */
#include "media/input/wsInputKeyboard.h"

#include "core/services/enInputDevices.h"
#include "media/input/wsInputLatch.h"

namespace
{
// Letters on the standard layout, A to Z.
constexpr std::array<std::uint8_t, 26> kLetterKeys = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};
// Indexed by digit, so the entries must stay in the order 0 to 9.
constexpr std::array<std::uint8_t, 10> kKeypadKeys = {
    diKey::Keypad0, diKey::Keypad1, diKey::Keypad2, diKey::Keypad3, diKey::Keypad4,
    diKey::Keypad5, diKey::Keypad6, diKey::Keypad7, diKey::Keypad8, diKey::Keypad9,
};
// F11 and F12 are not covered: their DirectInput codes do not follow on from F10's.
constexpr int kFunctionKeys = 10;

bool inRange(int keyCode)
{
    return keyCode >= 0 && keyCode < diKey::Count;
}
} // namespace

bool wsInputKeyboard::create(diInput& input, win32::WindowHandle window)
{
    release();
    // Edge states from an earlier device must not carry over to the new one.
    m_latches.fill(0);
    // The chain stops at the first failure, so m_device is known to be set before it is used.
    // Non-exclusive and foreground means other programs keep the keyboard and this one reads it
    // only while its window is in front.
    if (diFailed(input.createDevice(diInput::kSystemKeyboard, m_device)) || !m_device ||
        diFailed(m_device->setDataFormat(diDataFormat::keyboard)) ||
        diFailed(m_device->setCooperativeLevel(window, diCooperation::NonExclusive | diCooperation::Foreground)))
    {
        release();
        return false;
    }
    return true;
}

bool wsInputKeyboard::update()
{
    if (!m_device)
        return false;
    // Reading comes first and acquiring only after a failure. That happens on the first update,
    // since create does not acquire, and when the window returns to the front.
    if (readState())
        return true;
    // The result is not looked at, because the read that follows shows whether it worked.
    m_device->acquire();
    if (readState())
        return true;
    // No key stays down while another window has the keyboard.
    m_keys.fill(0);
    return false;
}

bool wsInputKeyboard::readState()
{
    // The keyboard format delivers one byte per key code, which is why the table can be indexed by
    // code directly.
    return !diFailed(m_device->getState(m_keys.data(), m_keys.size()));
}

void wsInputKeyboard::release()
{
    // With no device there is nothing to give back, so create can call this both at its start and
    // after any failed step.
    if (m_device)
        m_device->unacquire();
    m_device.reset();
}

wsInputKeyboard* wsInputKeyboard::installed()
{
    // Null when the keyboard service in place is some other class.
    return dynamic_cast<wsInputKeyboard*>(&enInputDevices::instance().getKeyboard());
}

bool wsInputKeyboard::isInstalledKeyDown(int keyCode)
{
    wsInputKeyboard* keyboard = installed();
    return keyboard && keyboard->isKeyDown(keyCode);
}

bool wsInputKeyboard::isKeyDown(int keyCode)
{
    // The range is tested before the table is indexed, so -1 reads as not down. While locked,
    // every key reads as up.
    return !m_locked && inRange(keyCode) && m_keys[static_cast<std::size_t>(keyCode)] != 0;
}

bool wsInputKeyboard::isKeyPressed(int keyCode)
{
    // Leaves before touching the latch, so a locked keyboard keeps each key's edge state as it
    // was.
    if (m_locked || !inRange(keyCode))
        return false;
    const auto key = static_cast<std::size_t>(keyCode);
    return wsInputTakePress(m_keys[key] != 0, m_latches[key]);
}

std::string wsInputKeyboard::getKeyName(int keyCode)
{
    std::u16string wide;
    // An empty name stands for both no device and a failed lookup.
    if (!m_device || diFailed(m_device->getKeyName(keyCode, wide)))
        return {};
    std::string name;
    // Only the low byte of each UTF-16 unit is kept, which is exact up to U+00FF.
    for (char16_t c : wide)
        name.push_back(static_cast<char>(c & 0xFF));
    return name;
}

int wsInputKeyboard::charKeyCode(char character)
{
    // The codes of 1 to 9 are consecutive, so '3' is Digit1 + 2. Zero follows 9 on the key row
    // instead of preceding 1, hence its own branch.
    if (character >= '1' && character <= '9')
        return diKey::Digit1 + (character - '1');
    if (character == '0')
        return diKey::Digit0;
    // Letter codes follow the rows of the keyboard, not the alphabet, so they need a table; 'c' is
    // looked up at index 2.
    if (character >= 'a' && character <= 'z')
        return kLetterKeys[static_cast<std::size_t>(character - 'a')];
    if (character >= 'A' && character <= 'Z')
        return kLetterKeys[static_cast<std::size_t>(character - 'A')];
    return -1;
}

int wsInputKeyboard::keypadKeyCode(int digit)
{
    if (digit < 0 || digit >= static_cast<int>(kKeypadKeys.size()))
        return -1;
    return kKeypadKeys[static_cast<std::size_t>(digit)];
}

int wsInputKeyboard::functionKeyCode(int n)
{
    // Function keys count from 1, so 0 is refused like 11.
    if (n < 1 || n > kFunctionKeys)
        return -1;
    return diKey::functionKey(n);
}

bool wsInputKeyboard::isInsertPressed() { return isKeyPressed(diKey::Insert); }
bool wsInputKeyboard::isInsertHeld() { return isKeyDown(diKey::Insert); }
bool wsInputKeyboard::isDeletePressed() { return isKeyPressed(diKey::Delete); }
bool wsInputKeyboard::isDeleteHeld() { return isKeyDown(diKey::Delete); }
bool wsInputKeyboard::isDownHeld() { return isKeyDown(diKey::Down); }
bool wsInputKeyboard::isDownPressed() { return isKeyPressed(diKey::Down); }
bool wsInputKeyboard::isHomePressed() { return isKeyPressed(diKey::Home); }
bool wsInputKeyboard::isHomeHeld() { return isKeyDown(diKey::Home); }
bool wsInputKeyboard::isEndPressed() { return isKeyPressed(diKey::End); }
bool wsInputKeyboard::isEndHeld() { return isKeyDown(diKey::End); }
bool wsInputKeyboard::isPageUpPressed() { return isKeyPressed(diKey::PageUp); }
bool wsInputKeyboard::isPageUpHeld() { return isKeyDown(diKey::PageUp); }
bool wsInputKeyboard::isPageDownPressed() { return isKeyPressed(diKey::PageDown); }
bool wsInputKeyboard::isPageDownHeld() { return isKeyDown(diKey::PageDown); }
// 'a' and 'A' lead to the same key and latch, so Shift makes no difference. A character without a
// code gives -1 and reads as not pressed.
bool wsInputKeyboard::isCharPressed(char character) { return isKeyPressed(charKeyCode(character)); }
bool wsInputKeyboard::isCharHeld(char character) { return isKeyDown(charKeyCode(character)); }
bool wsInputKeyboard::isLeftHeld() { return isKeyDown(diKey::Left); }
bool wsInputKeyboard::isRightHeld() { return isKeyDown(diKey::Right); }
bool wsInputKeyboard::isUpHeld() { return isKeyDown(diKey::Up); }
bool wsInputKeyboard::isLeftPressed() { return isKeyPressed(diKey::Left); }
bool wsInputKeyboard::isRightPressed() { return isKeyPressed(diKey::Right); }
bool wsInputKeyboard::isUpPressed() { return isKeyPressed(diKey::Up); }
bool wsInputKeyboard::isReturnPressed() { return isKeyPressed(diKey::Return); }
bool wsInputKeyboard::isReturnHeld() { return isKeyDown(diKey::Return); }
// Keypad digits have codes of their own: this does not see the digit row, and isCharPressed does
// not see the keypad.
bool wsInputKeyboard::isKeypadDigitPressed(int digit) { return isKeyPressed(keypadKeyCode(digit)); }
bool wsInputKeyboard::isKeypadDigitHeld(int digit) { return isKeyDown(keypadKeyCode(digit)); }
bool wsInputKeyboard::isKeypadPlusPressed() { return isKeyPressed(diKey::KeypadPlus); }
bool wsInputKeyboard::isKeypadMinusPressed() { return isKeyPressed(diKey::KeypadMinus); }
bool wsInputKeyboard::isKeypadDividePressed() { return isKeyPressed(diKey::KeypadDivide); }
bool wsInputKeyboard::isKeypadMultiplyPressed() { return isKeyPressed(diKey::KeypadMultiply); }
bool wsInputKeyboard::isKeypadPlusHeld() { return isKeyDown(diKey::KeypadPlus); }
bool wsInputKeyboard::isKeypadMinusHeld() { return isKeyDown(diKey::KeypadMinus); }
bool wsInputKeyboard::isKeypadDivideHeld() { return isKeyDown(diKey::KeypadDivide); }
bool wsInputKeyboard::isKeypadMultiplyHeld() { return isKeyDown(diKey::KeypadMultiply); }
// Skipping the second test is fine here, as isKeyDown changes nothing; isCtrlPressed cannot do the
// same.
bool wsInputKeyboard::isCtrlHeld() { return isKeyDown(diKey::RightCtrl) || isKeyDown(diKey::LeftCtrl); }
bool wsInputKeyboard::isRightCtrlHeld() { return isKeyDown(diKey::RightCtrl); }
bool wsInputKeyboard::isLeftCtrlHeld() { return isKeyDown(diKey::LeftCtrl); }
// Uses the same latch as isCtrlPressed, so the two queries share one edge state for this key.
bool wsInputKeyboard::isRightCtrlPressed() { return isKeyPressed(diKey::RightCtrl); }
bool wsInputKeyboard::isLeftCtrlPressed() { return isKeyPressed(diKey::LeftCtrl); }
bool wsInputKeyboard::isShiftHeld() { return isKeyDown(diKey::RightShift) || isKeyDown(diKey::LeftShift); }
bool wsInputKeyboard::isRightShiftHeld() { return isKeyDown(diKey::RightShift); }
bool wsInputKeyboard::isLeftShiftHeld() { return isKeyDown(diKey::LeftShift); }
bool wsInputKeyboard::isRightShiftPressed() { return isKeyPressed(diKey::RightShift); }
bool wsInputKeyboard::isLeftShiftPressed() { return isKeyPressed(diKey::LeftShift); }
bool wsInputKeyboard::isSpaceHeld() { return isKeyDown(diKey::Space); }
bool wsInputKeyboard::isSpacePressed() { return isKeyPressed(diKey::Space); }
bool wsInputKeyboard::isBackspacePressed() { return isKeyPressed(diKey::Backspace); }
bool wsInputKeyboard::isEscapePressed() { return isKeyPressed(diKey::Escape); }
bool wsInputKeyboard::isBackspaceHeld() { return isKeyDown(diKey::Backspace); }
bool wsInputKeyboard::isEscapeHeld() { return isKeyDown(diKey::Escape); }
// Any n outside 1 to 10 becomes -1 and reads as not held.
bool wsInputKeyboard::isFunctionKeyHeld(int n) { return isKeyDown(functionKeyCode(n)); }
bool wsInputKeyboard::isFunctionKeyPressed(int n) { return isKeyPressed(functionKeyCode(n)); }

// Both sides are asked, so a press of both at once is one report, not two.
bool wsInputKeyboard::isCtrlPressed()
{
    // Separate locals keep || from skipping the left key's latch. Written inline, a right press
    // would leave the left one to be reported by the next call.
    const bool right = isKeyPressed(diKey::RightCtrl);
    const bool left = isKeyPressed(diKey::LeftCtrl);
    return right || left;
}

bool wsInputKeyboard::isShiftPressed()
{
    // Both Shift latches have to be visited too, for the same reason as in isCtrlPressed.
    const bool right = isKeyPressed(diKey::RightShift);
    const bool left = isKeyPressed(diKey::LeftShift);
    return right || left;
}
