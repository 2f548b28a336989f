#pragma once

#include "core/services/enKeyboard.h"
#include "platform/dinput/diDevice.h"
#include "platform/dinput/diInput.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The system keyboard as the engine sees it: 256 key bytes read once per
// step, and one edge latch per key shared by every caller, so a press is
// reported once to whoever asks first after it. While locked every query
// answers false and no latch changes. Main thread only.
class wsInputKeyboard : public enKeyboard
{
public:
    // Opens the keyboard on the interface, non-exclusive and foreground;
    // false, holding no device, on any failure.
    bool create(diInput& input, win32::WindowHandle window);
    // Reads the key state; false (every key up) when there is no device or
    // two reads fail.
    bool update();
    void release();
    bool hasDevice() const { return m_device != nullptr; }

    // The holder's keyboard when it is ours; null for the do-nothing one.
    static wsInputKeyboard* installed();
    // isKeyDown of the installed keyboard; false without one.
    static bool isInstalledKeyDown(int keyCode);

    // By key code; codes outside 0 to 255 are never down.
    bool isKeyDown(int keyCode);
    bool isKeyPressed(int keyCode);
    // The key's name from the device, each wide character cut to its low
    // byte; "" without a device or name.
    std::string getKeyName(int keyCode);

    bool isInsertPressed() override;
    bool isInsertHeld() override;
    bool isDeletePressed() override;
    bool isDeleteHeld() override;
    bool isDownHeld() override;
    bool isDownPressed() override;
    bool isHomePressed() override;
    bool isHomeHeld() override;
    bool isEndPressed() override;
    bool isEndHeld() override;
    bool isPageUpPressed() override;
    bool isPageUpHeld() override;
    bool isPageDownPressed() override;
    bool isPageDownHeld() override;
    bool isCharPressed(char character) override;
    bool isCharHeld(char character) override;
    bool isLeftHeld() override;
    bool isRightHeld() override;
    bool isUpHeld() override;
    bool isLeftPressed() override;
    bool isRightPressed() override;
    bool isUpPressed() override;
    bool isReturnPressed() override;
    bool isReturnHeld() override;
    bool isKeypadDigitPressed(int digit) override;
    bool isKeypadDigitHeld(int digit) override;
    bool isKeypadPlusPressed() override;
    bool isKeypadMinusPressed() override;
    bool isKeypadDividePressed() override;
    bool isKeypadMultiplyPressed() override;
    bool isKeypadPlusHeld() override;
    bool isKeypadMinusHeld() override;
    bool isKeypadDivideHeld() override;
    bool isKeypadMultiplyHeld() override;
    bool isCtrlHeld() override;
    bool isCtrlPressed() override;
    bool isRightCtrlHeld() override;
    bool isLeftCtrlHeld() override;
    bool isRightCtrlPressed() override;
    bool isLeftCtrlPressed() override;
    bool isShiftHeld() override;
    bool isShiftPressed() override;
    bool isRightShiftHeld() override;
    bool isLeftShiftHeld() override;
    bool isRightShiftPressed() override;
    bool isLeftShiftPressed() override;
    bool isSpaceHeld() override;
    bool isSpacePressed() override;
    bool isBackspacePressed() override;
    bool isEscapePressed() override;
    bool isBackspaceHeld() override;
    bool isEscapeHeld() override;
    bool isFunctionKeyHeld(int n) override;
    bool isFunctionKeyPressed(int n) override;
    void lock() override { m_locked = true; }
    void unlock() override { m_locked = false; }
    bool isLocked() override { return m_locked; }

    // The key code of "0"-"9" or a letter of either case; -1 for any other.
    static int charKeyCode(char character);
    // The key code of keypad digit 0 to 9; -1 for any other.
    static int keypadKeyCode(int digit);
    // The key code of F1 to F10; -1 for any other.
    static int functionKeyCode(int n);

private:
    bool readState();

    diKeyboardState m_keys{};
    std::array<std::uint8_t, diKey::Count> m_latches{};
    std::unique_ptr<diDevice> m_device;
    bool m_locked = false;
};
