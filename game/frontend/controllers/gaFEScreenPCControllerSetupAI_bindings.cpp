// The binding layout under "Controller/Car/" and the texts that show it.
#include "core/broker/enBroker.h"
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/text/gaLocal.h"
#include "media/input/wsInputAction.h"
#include "media/input/wsInputKeyboard.h"
#include "media/input/wsInputKeyboardMap.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace
{
// A full path is joined from these parts, for example "Controller/Car/" + "Keyboard1/" + "Accel" +
// "/DirectInput". Saved options are found by the same spelling, so changing a part cuts existing
// bindings off from the screen.
constexpr const char* kCarPrefix = "Controller/Car/";
constexpr const char* kKeyboard1Part = "Keyboard1/";
constexpr const char* kKeyboard2Part = "Keyboard2/";
constexpr const char* kJoystickPart = "Joystick";
constexpr const char* kTypesPrefix = "Controller/Types/Joystick";
using gaFrontendSharedNames::kTextPrefix;
using gaFrontendSharedNames::kKindKey;
constexpr const char* kPauseAction = "Pause";

// A keyboard binding uses DirectInput and Ascii. A joystick binding uses Type, Button, Axis and
// Ascii, and its Button holds a key code when Type is kTypeKey.
constexpr const char* kFieldDirectInput = "/DirectInput";
constexpr const char* kFieldAscii = "/Ascii";
constexpr const char* kFieldType = "/Type";
constexpr const char* kFieldButton = "/Button";
constexpr const char* kFieldAxis = "/Axis";

using gaFrontendSharedNames::kGlobalLevel;
constexpr int kPCControllerSetupBindingsSetupTexts = 87;
constexpr int kUnboundVariant = 16;
constexpr int kOrVariant = 17;
constexpr int kBindingWords = 88;
constexpr int kButtonVariant = 0;
constexpr int kAxisVariant = 1;
constexpr int kKeyNames = 600;
constexpr int kEscapeVariant = 0;
constexpr std::uint8_t kPound = 0xA3;

// Key-table entries named by their letter in every language.
constexpr std::string_view kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// These are positions in kKeyTable, not scan codes. Entries in this stretch hold their index plus
// one, so 'A' at entry 29 has code 30 (0x1E).
constexpr int kLetterRowStarts[] = {15, 29, 43};

constexpr std::string_view kBindableSigns = "[];',/";
constexpr std::string_view kBindableLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr std::string_view kFontSigns = "!\"%^&*-+=:;'~#,.<>/?(){}[]";

enName key(const std::string& path) { return enName(path.c_str()); }

// The level is set with each value, so an entry created by this call ends up at the same level as
// one that already existed.
void setGlobalInt(const std::string& path, std::int32_t value)
{
    enBroker::instance().setInt(key(path), value);
    enBroker::instance().setLevel(key(path), kGlobalLevel);
}

// 0 is a valid button and axis index, so the read methods test defined() instead of judging
// absence from the value.
std::int32_t intAt(const std::string& path) { return enBroker::instance().getInt(key(path)); }
bool defined(const std::string& path) { return enBroker::instance().isDefined(key(path)); }
void flagForOptions(const std::string& path) { enBroker::instance().setOptionsFlag(key(path), true); }

using gaFrontendScreenTools::text;

// Lower-case letters fail here, which is why nameForKey raises the name to capitals first. The
// argument is unsigned so that bytes above 0x7F, such as kPound, compare correctly where char is
// signed.
bool isFontChar(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '@' || c == kPound)
        return true;
    return kFontSigns.find(static_cast<char>(c)) != std::string_view::npos;
}

// The letter of a letter entry of the key table, or 0.
char letterOfEntry(int entry)
{
    for (std::size_t row = 0; row < std::size(kLetterRows); ++row)
    {
        const int first = kLetterRowStarts[row];
        // The range is half open: the first row covers entries 15 to 24, so entry 24 gives offset
        // 9, 'P', and entry 25 belongs to no row.
        if (entry >= first && entry < first + static_cast<int>(kLetterRows[row].size()))
            return kLetterRows[row][static_cast<std::size_t>(entry - first)];
    }
    // Zero tests false in nameForKey, which then goes on to the key-name texts.
    return 0;
}

std::int32_t storedChar(int ch) { return ch == gaFEScreenPCControllerSetupAI::kNoChar ? -1 : ch; }
} // namespace

// The order must stay in step with kLabelVariants, where "Fire" at index 7 takes variant 9. The
// names are also part of the broker paths, and defaultCode compares them with inputActionName, so
// a respelled action loses both its saved binding and its default.
const std::array<const char*, gaFEScreenPCControllerSetupAI::kActionCount> gaFEScreenPCControllerSetupAI::kActions{
    "Accel", "Brake", "TurnLeft", "TurnRight", "GearUp", "GearDown",
    "Handbrake", "Fire", "ChangeView", "LookBack", "Reset", "Pause"};

namespace
{
// An entry's position matters as much as its code: nameForKey uses it as the text variant and
// letterOfEntry as the place in the letter rows. Inserting a code in the middle therefore shifts
// the names of the entries after it.
constexpr std::array<std::uint8_t, gaFEScreenPCControllerSetupAI::kKeyCount> makeKeyTable()
{
    constexpr std::uint8_t kTail[] = {0x57, 0x58, 0x64, 0x65, 0x66, 0x70, 0x79, 0x7B, 0x7D, 0x8D, 0x90, 0x91, 0x92, 0x93,
                                      0x94, 0x95, 0x96, 0x97, 0x9C, 0x9D, 0xB3, 0xB5, 0xB7, 0xB8, 0xC5, 0xC7, 0xC8, 0xC9,
                                      0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF};
    constexpr std::size_t kDirect = 83;
    // A shorter tail would leave zero entries at the end, and a longer one would be written past
    // the array.
    static_assert(kDirect + std::size(kTail) == gaFEScreenPCControllerSetupAI::kKeyCount);
    std::array<std::uint8_t, gaFEScreenPCControllerSetupAI::kKeyCount> table{};
    // Entry 0 holds 0x01 and entry 82 holds 0x53; the tail continues from entry 83.
    for (std::size_t j = 0; j < kDirect; ++j)
        table[j] = static_cast<std::uint8_t>(j + 1);
    for (std::size_t j = 0; j < std::size(kTail); ++j)
        table[kDirect + j] = kTail[j];
    return table;
}
} // namespace

const std::array<std::uint8_t, gaFEScreenPCControllerSetupAI::kKeyCount> gaFEScreenPCControllerSetupAI::kKeyTable =
    makeKeyTable();

bool gaFEScreenPCControllerSetupAI::isBindableChar(int ch)
{
    // Keeps the cast to char within ASCII, and turns away 0 as well as kNoChar (255).
    if (ch <= 0 || ch > 0x7F)
        return false;
    const char c = static_cast<char>(ch);
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Letters match in either case, since 'a' is looked up as 'A'. Signs must match exactly: ';'
    // passes, ':' does not.
    return kBindableLetters.find(upper) != std::string_view::npos || kBindableSigns.find(c) != std::string_view::npos;
}

// The binding operations take their paths from here, so changing m_controllerValue redirects them
// to another controller's entries. A value of 11 gives "Controller/Car/Joystick11/" plus the
// action.
std::string gaFEScreenPCControllerSetupAI::bindingPrefix(const std::string& action) const
{
    std::string prefix = kCarPrefix;
    if (m_controllerValue == kKeyboard1)
        prefix += kKeyboard1Part;
    else if (m_controllerValue == kKeyboard2)
        prefix += kKeyboard2Part;
    else
        prefix += kJoystickPart + std::to_string(m_controllerValue) + "/";
    return prefix + action;
}

// Looks the action up by name among the input actions and asks the keyboard map for layout 0 or 1.
// A name that matches none gives -1, the same as a joystick.
std::int32_t gaFEScreenPCControllerSetupAI::defaultCode(const std::string& action) const
{
    if (m_controllerValue != kKeyboard1 && m_controllerValue != kKeyboard2)
        return -1;
    for (int index = 0; index < kInputActionCount; ++index)
    {
        const auto known = static_cast<wsInputAction>(index);
        if (action == inputActionName(known))
            return wsInputKeyboardMap::defaultKey(m_controllerValue == kKeyboard1 ? 0 : 1, known);
    }
    return -1;
}

// Reading can write: a missing binding is created, stored and marked for the options file, so both
// fields exist by the time they are returned. Once DirectInput exists, the older single value is
// not consulted again.
gaFEScreenPCControllerSetupAI::KeyBinding gaFEScreenPCControllerSetupAI::readKeyBinding(const std::string& action)
{
    const std::string prefix = bindingPrefix(action);
    if (!defined(prefix + kFieldDirectInput))
    {
        // An older single-value binding is taken over as the scan code; with
        // none at all a keyboard has the key a race drives with, its default.
        const std::int32_t code = defined(prefix) ? intAt(prefix) : defaultCode(action);
        m_changed = true;
        // Duplicates are cleared here too, so a key taken over from an older binding or a default
        // does not stay on a second action.
        setKeyBinding(action, code, kNoChar, true);
        flagForOptions(prefix + kFieldDirectInput);
        flagForOptions(prefix + kFieldAscii);
    }
    return {intAt(prefix + kFieldDirectInput), intAt(prefix + kFieldAscii)};
}

gaFEScreenPCControllerSetupAI::JoystickBinding gaFEScreenPCControllerSetupAI::readJoystickBinding(
    const std::string& action)
{
    const std::string prefix = bindingPrefix(action);
    // Ascii is checked apart from Type because setJoystickButton and setJoystickAxis write Type
    // without it.
    if (!defined(prefix + kFieldAscii))
    {
        setGlobalInt(prefix + kFieldAscii, -1);
        flagForOptions(prefix + kFieldAscii);
    }
    if (!defined(prefix + kFieldType))
    {
        // An unbound button competes with no other action, so the duplicate search is left out.
        // That also keeps a read from setting off reads of the remaining actions.
        setJoystickButton(action, -1, false);
        for (const char* field : {kFieldType, kFieldAxis, kFieldButton, kFieldAscii})
            flagForOptions(prefix + field);
        m_changed = true;
    }
    return {intAt(prefix + kFieldType), intAt(prefix + kFieldButton), intAt(prefix + kFieldAxis),
            intAt(prefix + kFieldAscii)};
}

// Stores the key in the form the current controller uses, then, if asked, unbinds other actions
// with the same code or the same character. Either match is enough.
void gaFEScreenPCControllerSetupAI::setKeyBinding(const std::string& action, std::int32_t code, int ch,
                                                  bool clearDuplicates)
{
    const std::string prefix = bindingPrefix(action);
    const bool hasChar = ch != kNoChar;
    if (clearDuplicates)
        clearNotice();
    if (isKeyboard())
    {
        // These writes must come before the duplicate search. Reading another action that has no
        // entry calls back into this method, which searches in turn; the recursion ends because
        // each action is already defined when the others read it.
        setGlobalInt(prefix + kFieldDirectInput, code);
        setGlobalInt(prefix + kFieldAscii, storedChar(ch));
        if (clearDuplicates)
        {
            for (const char* other : kActions)
            {
                if (action == other)
                    continue;
                const KeyBinding bound = readKeyBinding(other);
                // Code -1 and a missing character are left out of the comparison, otherwise
                // clearing one action would match the others that are already unbound.
                if ((code != -1 && code == bound.code) || (hasChar && ch == bound.ch))
                {
                    // Passing false stops the nested call from searching again and from clearing
                    // the notice.
                    setKeyBinding(other, -1, kNoChar, false);
                    noteUnbound(other);
                }
            }
        }
    }
    else
    {
        setGlobalInt(prefix + kFieldType, kTypeKey);
        // The key code shares the Button field with joystick buttons, so the number means nothing
        // without Type.
        setGlobalInt(prefix + kFieldButton, code);
        setGlobalInt(prefix + kFieldAxis, -1);
        setGlobalInt(prefix + kFieldAscii, storedChar(ch));
        if (clearDuplicates)
        {
            for (const char* other : kActions)
            {
                if (action == other)
                    continue;
                const JoystickBinding bound = readJoystickBinding(other);
                // Without the type test, key code 3 would also unbind an action that uses joystick
                // button 3.
                if (bound.type == kTypeKey && ((code != -1 && code == bound.button) || (hasChar && ch == bound.ch)))
                {
                    setKeyBinding(other, -1, kNoChar, false);
                    noteUnbound(other);
                }
            }
        }
    }
    m_changed = true;
}

// Ascii is left as it was. A leftover character does no harm, because setKeyBinding compares
// characters only on bindings whose Type is kTypeKey.
void gaFEScreenPCControllerSetupAI::setJoystickButton(const std::string& action, std::int32_t button,
                                                      bool clearDuplicates)
{
    const std::string prefix = bindingPrefix(action);
    setGlobalInt(prefix + kFieldType, kTypeButton);
    setGlobalInt(prefix + kFieldButton, button);
    setGlobalInt(prefix + kFieldAxis, -1);
    if (clearDuplicates)
    {
        clearNotice();
        for (const char* other : kActions)
        {
            if (action == other)
                continue;
            const JoystickBinding bound = readJoystickBinding(other);
            if (bound.type == kTypeButton && bound.button == button)
            {
                setJoystickButton(other, -1, false);
                // With button -1 the loop also matches actions that were unbound already; they
                // lose nothing, so they are not reported.
                if (button != -1)
                    noteUnbound(other);
            }
        }
    }
    m_changed = true;
}

// The axis code includes the direction: 1 is axis 1 positive and 101 is axis 1 negative. The two
// codes differ, so opposite directions of one axis can serve two actions.
void gaFEScreenPCControllerSetupAI::setJoystickAxis(const std::string& action, std::int32_t axisCode)
{
    const std::string prefix = bindingPrefix(action);
    setGlobalInt(prefix + kFieldType, kTypeAxis);
    setGlobalInt(prefix + kFieldAxis, axisCode);
    clearNotice();
    for (const char* other : kActions)
    {
        if (action == other)
            continue;
        const JoystickBinding bound = readJoystickBinding(other);
        if (bound.type == kTypeAxis && bound.axis == axisCode)
        {
            // An unbound joystick action is stored as a button binding with number -1, whatever
            // type it had before.
            setJoystickButton(other, -1, false);
            noteUnbound(other);
        }
    }
    m_changed = true;
}

std::string gaFEScreenPCControllerSetupAI::nameForKey(std::int32_t code, const std::string& reported)
{
    if (code < 0)
        return {};
    std::string name = reported;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The empty test is needed because all_of is true for an empty range, and a key without a
    // reported name would then show as blank.
    if (!name.empty() &&
        std::all_of(name.begin(), name.end(), [](char c) { return isFontChar(static_cast<unsigned char>(c)); }))
        return name;
    for (int j = kKeyCount - 1; j >= 0; --j)
    {
        if (kKeyTable[static_cast<std::size_t>(j)] != code)
            continue;
        if (const char letter = letterOfEntry(j))
            return std::string(1, letter);
        // The table index is the text variant: code 0xC7 sits at entry 108 and so shows variant
        // 108 of the key names.
        return text(kKeyNames, j);
    }
    return {};
}

std::string gaFEScreenPCControllerSetupAI::keyName(std::int32_t code) const
{
    if (code < 0)
        return {};
    // With no keyboard installed the reported name is empty, and nameForKey falls back to the key
    // table.
    wsInputKeyboard* keyboard = wsInputKeyboard::installed();
    return nameForKey(code, keyboard != nullptr ? keyboard->getKeyName(code) : std::string());
}

std::string gaFEScreenPCControllerSetupAI::bindingText(std::int32_t type, std::int32_t button, std::int32_t axis,
                                                       std::int32_t) const
{
    switch (type)
    {
    case kTypeButton:
        return text(kBindingWords, kButtonVariant) + " " + std::to_string(button + 1);
    case kTypeAxis:
    {
        // Axis 101 is negative with index 1 and reads "- ", the axis word, then 2. Axis and button
        // numbers are stored from 0 but shown from 1.
        const bool negative = axis >= kNegativeAxis;
        const std::int32_t index = negative ? axis - kNegativeAxis : axis;
        return std::string(negative ? "- " : "+ ") + text(kBindingWords, kAxisVariant) + " " +
               std::to_string(index + 1);
    }
    case kTypeKey:
        return keyName(button);
    default:
        return {};
    }
}

// Publishes one text per action for the controller being edited. Because it goes through the read
// methods, a refresh can also create missing bindings and set m_changed.
void gaFEScreenPCControllerSetupAI::refreshTexts()
{
    auto show = [](const char* action, const std::string& shown, bool bound)
    {
        std::string value;
        if (std::string_view(action) == kPauseAction)
        {
            // Escape always pauses; a binding is a second key.
            value = text(kKeyNames, kEscapeVariant);
            if (bound)
                value += " " + text(kPCControllerSetupBindingsSetupTexts, kOrVariant) + " " + shown;
        }
        else
            value = bound ? shown : text(kPCControllerSetupBindingsSetupTexts, kUnboundVariant);
        enBroker::instance().setStringText((std::string(kTextPrefix) + action).c_str(), value.c_str());
    };
    if (isKeyboard())
    {
        for (const char* action : kActions)
        {
            const KeyBinding bound = readKeyBinding(action);
            const std::string shown = keyName(bound.code);
            show(action, shown, !shown.empty());
        }
        return;
    }
    for (auto it = kActions.rbegin(); it != kActions.rend(); ++it)
    {
        const JoystickBinding bound = readJoystickBinding(*it);
        // An axis binding counts as bound without looking at Button, which setJoystickAxis does
        // not write. Buttons and keys count only from 0 up.
        const bool isBound = (bound.type != kTypeButton && bound.type != kTypeKey) || bound.button >= 0;
        show(*it, bindingText(bound.type, bound.button, bound.axis, bound.ch), isBound);
    }
}

// The first call for a joystick creates the entry as -1 and marks it for the options file, so
// later calls find it defined.
std::int32_t gaFEScreenPCControllerSetupAI::loadJoystickType()
{
    const std::string path = kTypesPrefix + std::to_string(m_controllerValue);
    if (!defined(path))
    {
        setGlobalInt(path, -1);
        flagForOptions(path);
        m_changed = true;
    }
    return intAt(path);
}

void gaFEScreenPCControllerSetupAI::storeJoystickType()
{
    // Keyboard layouts have negative controller values and keep no kind; going on would create an
    // entry such as "Joystick-2".
    if (isKeyboard())
        return;
    setGlobalInt(kTypesPrefix + std::to_string(m_controllerValue), enBroker::instance().getInt(enName(kKindKey)));
    m_changed = true;
}
