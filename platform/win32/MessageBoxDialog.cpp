/*
 * Builds a dialog template sized to the request's text, runs it modally and turns the pressed
 * button's control id back into an answer. showMessageBoxDialog keeps a BoxState on its stack and
 * passes its address as the dialog's parameter; boxProcedure stores that address when the dialog
 * starts and checks later commands against it. Template, state and result lookup share the ids
 * from messageBoxButtonId, so a button must have the same id in all three. The template has to be
 * registered before dialogBox asks for it by its resource id.
 */
#include "platform/win32/MessageBoxDialog.h"

#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <string>

namespace win32 {

namespace {

// Dialog units: a system-font character is 4 across, a line 8 down.
constexpr int charUnits = 4;
// Rows of text are 10 units apart: 8 for the line itself and 2 of space below it.
constexpr int lineUnits = 10;
constexpr int margin = 8;
constexpr int iconWidth = 20;
constexpr int buttonWidth = 50;
constexpr int buttonHeight = 14;
constexpr int buttonGap = 6;
constexpr int minimumWidth = 120;
constexpr int maximumLineChars = 100;  // longer lines are cut: the box stays on the screen
constexpr std::uint32_t noCancel = 0;  // Escape presses nothing

// Gives at least one line: an empty text yields one empty line, and a text ending in a line feed
// yields an empty last one. Carriage returns are dropped wherever they stand, so "a\r\nb" becomes
// "a" and "b".
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        line += c;
    }
    lines.push_back(line);
    for (std::string& each : lines) {
        if (static_cast<int>(each.size()) > maximumLineChars)
            each.resize(maximumLineChars);
    }
    return lines;
}

const char* iconMark(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Error:
        return "(X)";
    case MessageBoxIcon::Warning:
        return "(!)";
    case MessageBoxIcon::Information:
        return "(i)";
    case MessageBoxIcon::Question:
        return "(?)";
    case MessageBoxIcon::None:
        break;
    }
    return "";
}

const char* buttonText(MessageBoxAnswer answer)
{
    switch (answer) {
    case MessageBoxAnswer::Ok:
        return "OK";
    case MessageBoxAnswer::Cancel:
        return "Cancel";
    case MessageBoxAnswer::Yes:
        return "Yes";
    case MessageBoxAnswer::No:
        return "No";
    }
    return "";
}

// The id a box reports when it is cancelled. For Yes/No it is 0, which matches none of the button
// ids, so the person has to pick a button.
std::uint32_t cancelIdOf(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::Ok:
        return idOk;
    case MessageBoxButtons::OkCancel:
    case MessageBoxButtons::YesNoCancel:
        return idCancel;
    case MessageBoxButtons::YesNo:
        break;
    }
    return noCancel;
}

// Lays the box out from the top: text rows with the icon at their left, then one centred row of
// buttons. For an OkCancel box with an icon, the caption "Quit" and the text "Quit?", the text
// starts at 28 and is 24 wide, and the buttons take 2 * 56 - 6 = 106. The width is the largest of
// 120, 60, 122 and 56, so 122; the height is 18 + 8 + 14 + 8 = 48.
DialogTemplate boxTemplate(const MessageBoxRequest& request, std::uint32_t defaultId)
{
    const std::vector<std::string> lines = linesOf(request.text);
    const std::vector<MessageBoxAnswer> answers = messageBoxAnswers(request.buttons);
    const bool withIcon = request.icon != MessageBoxIcon::None;
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    const int textLeft = margin + (withIcon ? iconWidth : 0);
    // One character more than the longest line, as spare room at the right end.
    const int textWidth = static_cast<int>(longest) * charUnits + charUnits;
    // The last button has no gap after it, hence the one taken off: three buttons need 3 * 56 - 6
    // = 162 units.
    const int buttonsWidth = static_cast<int>(answers.size()) * (buttonWidth + buttonGap) - buttonGap;
    const int captionWidth = static_cast<int>(request.caption.size()) * charUnits + 40;
    const int width = std::max({minimumWidth, textLeft + textWidth + margin, buttonsWidth + 2 * margin, captionWidth});
    const int textBottom = margin + static_cast<int>(lines.size()) * lineUnits;

    DialogTemplate t;
    t.caption = request.caption;
    t.width = width;
    t.height = textBottom + margin + buttonHeight + margin;
    t.cancelId = cancelIdOf(request.buttons);
    if (withIcon)
        t.controls.push_back({messageBoxDialog::iconId, controlClass::staticText, 0, iconMark(request.icon),
                              {margin, margin, margin + iconWidth - 2, margin + lineUnits}});
    // Line i gets the id firstTextId + i, so the third line is control 102.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = margin + static_cast<int>(i) * lineUnits;
        t.controls.push_back({messageBoxDialog::firstTextId + static_cast<std::uint32_t>(i), controlClass::staticText,
                              0, lines[i], {textLeft, top, textLeft + textWidth, top + lineUnits}});
    }
    // Halves what the buttons leave free: in a box 122 wide with 106 of buttons the first one
    // starts at 8 and the second at 64.
    int left = (width - buttonsWidth) / 2;
    const int top = textBottom + margin;
    for (MessageBoxAnswer answer : answers) {
        const std::uint32_t id = messageBoxButtonId(answer);
        // Just one button gets the default style, since defaultId comes from defaultAnswer, which
        // names a button of this very set.
        const std::uint32_t style =
            (id == defaultId ? buttonStyle::defaultPushButton : buttonStyle::pushButton) | dialogStyle::tabStop;
        t.controls.push_back({id, controlClass::button, style, buttonText(answer),
                              {left, top, left + buttonWidth, top + buttonHeight}});
        left += buttonWidth + buttonGap;
    }
    return t;
}

// What the procedure needs to know about its box: the button to focus and the ids that may end the
// dialog. The dialog holds only its address, so it must live until dialogBox returns.
struct BoxState {
    std::uint32_t defaultId = idOk;
    std::vector<std::uint32_t> ids;
};

Result boxProcedure(WindowHandle dialog, MessageId id, WParam wParam, LParam lParam)
{
    if (id == message::initDialog) {
        // Stored now because later messages do not carry this pointer; the command branch reads it
        // back from the user data.
        setUserData(dialog, static_cast<std::uintptr_t>(lParam));
        const auto* state = reinterpret_cast<const BoxState*>(lParam);
        if (state)
            setFocus(findChildById(dialog, state->defaultId));
        return 1;
    }
    if (id != message::command)
        return 0;
    const auto* state = reinterpret_cast<const BoxState*>(getUserData(dialog));
    // The control id is in the low 16 bits of wParam, so 0x10006 still means button 6. Ids outside
    // the list, such as those of the icon and the text lines, leave the dialog open.
    const std::uint32_t control = static_cast<std::uint32_t>(wParam & 0xFFFF);
    if (state && std::find(state->ids.begin(), state->ids.end(), control) != state->ids.end()) {
        endDialog(dialog, static_cast<Result>(control));
        return 1;
    }
    return 0;
}

}  // namespace

// The template's button row, the ids that end the dialog and the lookup of the result all follow
// this list. A new button set needs a case here as well as in offers and defaultAnswer.
std::vector<MessageBoxAnswer> messageBoxAnswers(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::Ok:
        return {MessageBoxAnswer::Ok};
    case MessageBoxButtons::OkCancel:
        return {MessageBoxAnswer::Ok, MessageBoxAnswer::Cancel};
    case MessageBoxButtons::YesNo:
        return {MessageBoxAnswer::Yes, MessageBoxAnswer::No};
    case MessageBoxButtons::YesNoCancel:
        return {MessageBoxAnswer::Yes, MessageBoxAnswer::No, MessageBoxAnswer::Cancel};
    }
    return {MessageBoxAnswer::Ok};
}

// The ids must stay distinct, because showMessageBoxDialog finds the answer by comparing them with
// the dialog's result, and must keep clear of 99 and the text ids from 100 up.
std::uint32_t messageBoxButtonId(MessageBoxAnswer answer)
{
    switch (answer) {
    case MessageBoxAnswer::Ok:
        return idOk;
    case MessageBoxAnswer::Cancel:
        return idCancel;
    case MessageBoxAnswer::Yes:
        return messageBoxDialog::idYes;
    case MessageBoxAnswer::No:
        return messageBoxDialog::idNo;
    }
    return idOk;
}

std::optional<MessageBoxAnswer> showMessageBoxDialog(const MessageBoxRequest& request)
{
    BoxState state;
    state.defaultId = messageBoxButtonId(defaultAnswer(request.buttons, request.defaultButton));
    for (MessageBoxAnswer answer : messageBoxAnswers(request.buttons))
        state.ids.push_back(messageBoxButtonId(answer));
    registerDialogTemplate(messageBoxDialog::resourceId, boxTemplate(request, state.defaultId));
    const Result result = dialogBox(messageBoxDialog::resourceId, request.owner, boxProcedure,
                                    static_cast<LParam>(reinterpret_cast<std::uintptr_t>(&state)));
    // Only this box's own buttons are compared, so a result of 6 is Yes on a Yes/No box. A result
    // that fits none of them gives no answer, and messageBox then keeps the default.
    for (MessageBoxAnswer answer : messageBoxAnswers(request.buttons)) {
        if (static_cast<Result>(messageBoxButtonId(answer)) == result)
            return answer;
    }
    return std::nullopt;
}

}  // namespace win32
