/*
 * Holds the scripted machine behind the headless devices: its controllers, its key bytes and the
 * failures asked for. A test fills it through addController, setKey and fail, and the devices read
 * it back, calling take once for each operation that may fail. Key names come from a fixed table,
 * offered as plain text and as the UTF-16 string a keyboard device returns.
 */
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <cstdio>
#include <cstring>

namespace
{
// DirectInput marks a pressed key by the high bit of its byte.
constexpr std::uint8_t kKeyDown = 0x80;

struct KeyName
{
    int code;
    const char* name;
};

// Searched from the front by code; a code that is absent has no name.
constexpr KeyName kKeyNames[] = {
    {diKey::Escape, "Esc"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
    {10, "9"}, {diKey::Digit0, "0"}, {12, "-"}, {13, "="}, {diKey::Backspace, "Backspace"}, {diKey::Tab, "Tab"},
    {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"},
    {25, "P"}, {26, "["}, {27, "]"}, {diKey::Return, "Enter"}, {diKey::LeftCtrl, "Ctrl"}, {30, "A"}, {31, "S"},
    {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"}, {39, ";"}, {40, "'"},
    {41, "`"}, {diKey::LeftShift, "Shift"}, {43, "\\"}, {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"},
    {49, "N"}, {50, "M"}, {51, ","}, {52, "."}, {53, "/"}, {diKey::RightShift, "Right Shift"},
    {diKey::KeypadMultiply, "Num *"}, {56, "Alt"}, {diKey::Space, "Space"}, {58, "Caps Lock"}, {59, "F1"},
    {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {66, "F8"}, {67, "F9"},
    {68, "F10"}, {69, "Num Lock"}, {70, "Scroll Lock"}, {71, "Num 7"}, {72, "Num 8"}, {73, "Num 9"},
    {74, "Num -"}, {75, "Num 4"}, {76, "Num 5"}, {77, "Num 6"}, {78, "Num +"}, {79, "Num 1"}, {80, "Num 2"},
    {81, "Num 3"}, {82, "Num 0"}, {83, "Num Del"}, {87, "F11"}, {88, "F12"}, {156, "Num Enter"},
    {diKey::RightCtrl, "Right Ctrl"}, {diKey::KeypadDivide, "Num /"}, {184, "Right Alt"}, {diKey::Pause, "Pause"},
    {diKey::Home, "Home"},
    {diKey::Up, "Up"}, {diKey::PageUp, "Page Up"}, {diKey::Left, "Left"}, {diKey::Right, "Right"},
    {diKey::End, "End"}, {diKey::Down, "Down"}, {diKey::PageDown, "Page Down"}, {diKey::Insert, "Insert"},
    {diKey::Delete, "Delete"},
};
} // namespace

// Replaces whatever was set for the operation before; counts do not add up.
void diHeadlessFailures::fail(diHeadlessOp op, diResult code, int times)
{
    const auto i = static_cast<std::size_t>(op);
    m_codes[i] = code;
    m_remaining[i] = times;
}

diResult diHeadlessFailures::take(diHeadlessOp op)
{
    const auto i = static_cast<std::size_t>(op);
    // Zero left means no failure. After fail(op, code, 2) the count goes 2, 1, 0: two calls answer
    // the code and the third answers Ok.
    if (m_remaining[i] == 0)
        return diError::Ok;
    // A negative count is not lowered, so the failure lasts until fail or clear replaces it.
    if (m_remaining[i] > 0)
        --m_remaining[i];
    return m_codes[i];
}

diHeadlessMachine& diHeadlessMachine::current()
{
    // One object for the whole process. reset assigns over it, so references to the machine stay
    // valid.
    static diHeadlessMachine machine;
    return machine;
}

void diHeadlessMachine::reset()
{
    *this = diHeadlessMachine();
}

diHeadlessController& diHeadlessMachine::addController(const char* productName, std::uint32_t buttons,
                                                       std::uint32_t povs)
{
    auto added = std::make_shared<diHeadlessController>();
    // Numbers start at 1 and follow the list's length, so ids stay distinct as long as controllers
    // are only added between resets.
    const int number = controllerCount() + 1;
    added->instance.instanceId = static_cast<std::uint32_t>(number);
    added->instance.deviceType = 1;
    // A long name is cut to fit with its terminator, and a null one becomes empty.
    std::snprintf(added->instance.productName.data(), kDiNameLength, "%s", productName ? productName : "");
    // The first controller added as "Pad" is called "Pad 1".
    std::snprintf(added->instance.instanceName.data(), kDiNameLength, "%s %d", productName ? productName : "",
                  number);
    added->caps.deviceType = 1;
    added->caps.axes = diJoystickState::kAxes;
    added->caps.buttons = buttons;
    added->caps.povs = povs;
    added->caps.forceFeedback = true;
    controllers.push_back(added);
    // The list holds pointers, so this reference stays valid when later additions make the list
    // grow.
    return *added;
}

void diHeadlessMachine::setKey(int keyCode, bool down)
{
    if (keyCode < 0 || keyCode >= diKey::Count)
        return;
    keys[static_cast<std::size_t>(keyCode)] = down ? kKeyDown : 0;
}

bool diHeadlessMachine::isKeyDown(int keyCode) const
{
    // The range is tested before the index is used; a code outside it counts as up.
    return keyCode >= 0 && keyCode < diKey::Count && keys[static_cast<std::size_t>(keyCode)] != 0;
}

const char* diHeadlessKeyName(int keyCode)
{
    for (const KeyName& key : kKeyNames)
    {
        if (key.code == keyCode)
            return key.name;
    }
    return "";
}

diResult diHeadlessKeyName(int keyCode, std::u16string& name)
{
    name.clear();
    const char* text = diHeadlessKeyName(keyCode);
    // The lookup answers "" and not null for an unknown code, so its first character decides.
    if (!*text)
        return diError::NotFound;
    // Going through unsigned char keeps a byte above 127 from being sign-extended.
    for (; *text; ++text)
        name.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return diError::Ok;
}
