#pragma once

// The engine's keyboard. Pressed queries answer true once per press, held
// queries while the key is down, and every query answers false while the
// keyboard is locked. This base is the do-nothing keyboard: every query
// false, lock and unlock without effect; the input layer overrides it.
class enKeyboard
{
public:
    virtual ~enKeyboard() = default;

    virtual bool isInsertPressed() { return false; }
    virtual bool isInsertHeld() { return false; }
    virtual bool isDeletePressed() { return false; }
    virtual bool isDeleteHeld() { return false; }
    virtual bool isDownHeld() { return false; }
    virtual bool isDownPressed() { return false; }
    virtual bool isHomePressed() { return false; }
    virtual bool isHomeHeld() { return false; }
    virtual bool isEndPressed() { return false; }
    virtual bool isEndHeld() { return false; }
    virtual bool isPageUpPressed() { return false; }
    virtual bool isPageUpHeld() { return false; }
    virtual bool isPageDownPressed() { return false; }
    virtual bool isPageDownHeld() { return false; }
    // '0' to '9' and letters of either case; any other character is false.
    virtual bool isCharPressed(char) { return false; }
    virtual bool isCharHeld(char) { return false; }
    virtual bool isLeftHeld() { return false; }
    virtual bool isRightHeld() { return false; }
    virtual bool isUpHeld() { return false; }
    virtual bool isLeftPressed() { return false; }
    virtual bool isRightPressed() { return false; }
    virtual bool isUpPressed() { return false; }
    virtual bool isReturnPressed() { return false; }
    virtual bool isReturnHeld() { return false; }
    // Keypad digits 0 to 9; any other number is false.
    virtual bool isKeypadDigitPressed(int) { return false; }
    virtual bool isKeypadDigitHeld(int) { return false; }
    virtual bool isKeypadPlusPressed() { return false; }
    virtual bool isKeypadMinusPressed() { return false; }
    virtual bool isKeypadDividePressed() { return false; }
    virtual bool isKeypadMultiplyPressed() { return false; }
    virtual bool isKeypadPlusHeld() { return false; }
    virtual bool isKeypadMinusHeld() { return false; }
    virtual bool isKeypadDivideHeld() { return false; }
    virtual bool isKeypadMultiplyHeld() { return false; }
    virtual bool isCtrlHeld() { return false; }
    virtual bool isCtrlPressed() { return false; }
    virtual bool isRightCtrlHeld() { return false; }
    virtual bool isLeftCtrlHeld() { return false; }
    virtual bool isRightCtrlPressed() { return false; }
    virtual bool isLeftCtrlPressed() { return false; }
    virtual bool isShiftHeld() { return false; }
    virtual bool isShiftPressed() { return false; }
    virtual bool isRightShiftHeld() { return false; }
    virtual bool isLeftShiftHeld() { return false; }
    virtual bool isRightShiftPressed() { return false; }
    virtual bool isLeftShiftPressed() { return false; }
    virtual bool isSpaceHeld() { return false; }
    virtual bool isSpacePressed() { return false; }
    virtual bool isBackspacePressed() { return false; }
    virtual bool isEscapePressed() { return false; }
    virtual bool isBackspaceHeld() { return false; }
    virtual bool isEscapeHeld() { return false; }
    // Function keys F1 to F10.
    virtual bool isFunctionKeyHeld(int) { return false; }
    virtual bool isFunctionKeyPressed(int) { return false; }
    virtual void lock() {}
    virtual void unlock() {}
    virtual bool isLocked() { return false; }
};
