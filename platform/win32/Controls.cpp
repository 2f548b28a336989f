// The controls' classes and procedures, and the simple controls: edit fields,
// static texts, buttons, tab controls and progress bars. Combo boxes, lists and
// trees are in Controls_lists.cpp; painting in Controls_paint.cpp.
#include "platform/win32/Controls.h"

#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/ControlPaint.h"
#include "platform/win32/internal/ControlState.h"

#include <algorithm>
#include <map>
#include <utility>

namespace win32 {

namespace {

using internal::ControlKind;
using internal::ControlState;

constexpr std::uint32_t groupStyle = 0x00020000;  // the first control of a radio group
constexpr int tabPadding = 6;  // pixels each side of a tab's text

// The map is built on the first call. Its nodes stay put when other entries come or go, so a
// ControlState pointer holds until that control's own destroy message erases the entry.
std::map<WindowHandle, ControlState>& states()
{
    static std::map<WindowHandle, ControlState> all;
    return all;
}

// The masked bits form one number, not separate flags, so callers compare the result for equality
// with a buttonStyle value.
std::uint32_t buttonType(WindowHandle window)
{
    return getStyle(window) & buttonStyle::typeMask;
}

bool inside(WindowHandle window, LParam lParam)
{
    const Rect client = getClientRect(window);
    // The casts keep the sign: 0xFFFF becomes -1, left of the window, where an unsigned reading
    // would give 65535.
    const int x = static_cast<std::int16_t>(lParam & 0xFFFF);
    const int y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
    return x >= 0 && y >= 0 && x < client.width() && y < client.height();
}

Point pointOf(LParam lParam)
{
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

// The auto radio buttons of the button's group: from the last group start at or
// before it to the next group start.
void clearRadioGroup(WindowHandle button)
{
    // With group starts at siblings 0 and 3, a click on sibling 1 walks back to 0, clears 0 and 2,
    // and stops at 3.
    const std::vector<WindowHandle> siblings = getChildren(getParent(button));
    const auto self = std::find(siblings.begin(), siblings.end(), button);
    if (self == siblings.end())
        return;
    auto first = self;
    while (first != siblings.begin() && !(getStyle(*first) & groupStyle))
        --first;
    for (auto it = first; it != siblings.end(); ++it) {
        // The first sibling may carry the group style itself, so only a later one with it ends the
        // group.
        if (it != first && (getStyle(*it) & groupStyle))
            break;
        // The button itself is skipped; clickButton sets it afterwards. Other kinds of control
        // inside the group keep their state.
        if (*it != button && buttonType(*it) == buttonStyle::autoRadioButton)
            setButtonState(*it, 0);
    }
}

// Printable characters are added at the end, where the caret stays; the
// backspace key (not its control character, which displays type as well)
// takes the last one away.
void typeInto(WindowHandle edit, MessageId id, WParam code)
{
    std::string text = getWindowText(edit);
    if (id == message::keyDown && code == key::backspace) {
        // With nothing to delete the parent hears no change notice.
        if (text.empty())
            return;
        text.pop_back();
    } else if (id == message::character && code >= 0x20 && code != 0x7F && code <= 0xFF) {
        text.push_back(static_cast<char>(code));
    } else {
        return;
    }
    // The text is stored before the parent is told, so a handler that reads it back gets the new
    // value.
    setWindowText(edit, text);
    invalidate(edit, true);
    internal::notifyCommand(edit, commandCode::editChanged);
}

int tabAt(WindowHandle window, const ControlState& state, Point point)
{
    // The layout is computed afresh from the present width, so hit testing follows a resize
    // without any cached rectangles.
    const std::vector<Rect> tabs = internal::tabRects(state, getClientRect(window).width());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const Rect& tab = tabs[i];
        // Right and bottom edges are exclusive, so a point on the border shared by two tabs
        // belongs only to the right-hand one.
        if (point.x >= tab.left && point.x < tab.right && point.y >= tab.top && point.y < tab.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

// Shared procedure of all the control classes. Creation, destruction, painting and focus changes
// are dealt with first, so they work for disabled controls too; input then goes to the branch for
// the kind, and most of it continues to the default procedure.
Result controlProc(ControlKind kind, WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    switch (id) {
    case message::create:
        // Assigning a fresh state, not just looking one up, also wipes whatever an earlier window
        // with the same handle value left behind.
        states()[window] = ControlState{};
        states()[window].kind = kind;
        return 0;
    case message::destroy:
        states().erase(window);
        return 0;
    case message::paint:
        internal::paintControl(window);
        return 0;
    case message::setFocus:
    case message::killFocus:
        invalidate(window, false);
        return 0;
    default:
        break;
    }
    // Messages can arrive before create or after destroy, when there is no state; those, and input
    // to a disabled control, get default handling only.
    ControlState* state = internal::anyControl(window);
    if (!state || !isWindowEnabled(window))
        return defaultWindowProc(window, id, wParam, lParam);
    switch (kind) {
    case ControlKind::Edit:
        if (id == message::leftButtonDown)
            setFocus(window);
        else if (id == message::keyDown && (wParam == key::home || wParam == key::end)) {
            // Home shows the beginning of the text and End the end; typing switches back to the
            // end, where the characters are added.
            state->showsStart = wParam == key::home;
            invalidate(window, true);
        } else if (id == message::character || id == message::keyDown) {
            typeInto(window, id, wParam);
            state->showsStart = false;
        }
        break;
    case ControlKind::Button:
        if (id == message::leftButtonDown) {
            state->pressed = true;
            if (buttonType(window) != buttonStyle::groupBox)
                setFocus(window);
        } else if (id == message::leftButtonUp) {
            // The flag is cleared before the click is reported, wherever the button was released.
            // A click therefore needs both a press on this button and a release inside it.
            const bool wasPressed = std::exchange(state->pressed, false);
            if (wasPressed && inside(window, lParam))
                internal::clickButton(window);
        } else if (id == message::keyDown && wParam == key::space) {
            internal::clickButton(window);
        }
        break;
    case ControlKind::TabControl:
        if (id == message::leftButtonDown) {
            const int tab = tabAt(window, *state, pointOf(lParam));
            // A click on the current tab, or on no tab (-1), changes nothing and sends no notice.
            if (tab >= 0 && tab != state->currentTab) {
                // The new tab is set first, so a parent that calls tabCurrent while handling the
                // notice sees it. tabSetCurrent itself notifies nobody.
                tabSetCurrent(window, tab);
                internal::notifyParent(window, notifyCode::tabSelectionChanged);
            }
        }
        break;
    case ControlKind::ComboBox:
    case ControlKind::ListView:
    case ControlKind::TreeView:
        // These kinds return directly, so the default call at the end is not reached for them.
        return internal::listControlInput(kind, window, id, wParam, lParam);
    default:
        break;
    }
    return defaultWindowProc(window, id, wParam, lParam);
}

// A window procedure's parameters don't say which kind of control it serves, so each kind gets its
// own instantiation with the kind fixed at compile time.
template <ControlKind kind>
Result procedureOf(WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    return controlProc(kind, window, id, wParam, lParam);
}

}  // namespace

namespace internal {

// Lays the tabs out from left to right and wraps to a new row when one would pass the width.
// Painting and hit testing agree only as long as both use these rectangles.
std::vector<Rect> tabRects(const ControlState& tabs, int width)
{
    std::vector<Rect> out;
    int left = 0;
    int top = 0;
    for (const std::string& text : tabs.tabs) {
        // With a cell 8 pixels wide, a five-letter text gives 5 * 8 + 2 * 6 = 52 pixels.
        const int tabWidth = static_cast<int>(text.size()) * systemFontCell.width + 2 * tabPadding;
        // The test on left keeps a tab wider than the whole control at the start of its row,
        // instead of leaving an empty row above it.
        if (left > 0 && left + tabWidth > width) {
            left = 0;
            top += controlMetrics::tabHeight;
        }
        out.push_back({left, top, left + tabWidth, top + controlMetrics::tabHeight});
        left += tabWidth;
    }
    return out;
}

}  // namespace internal

void initCommonControls()
{
    registerClass({controlClass::edit, 0, procedureOf<ControlKind::Edit>, Cursor::Arrow, Brush::White});
    registerClass({controlClass::staticText, 0, procedureOf<ControlKind::Static>, Cursor::Arrow, Brush::LightGrey});
    registerClass({controlClass::button, 0, procedureOf<ControlKind::Button>, Cursor::Arrow, Brush::LightGrey});
    registerClass({controlClass::comboBox, 0, procedureOf<ControlKind::ComboBox>, Cursor::Arrow, Brush::White});
    registerClass({controlClass::listView, 0, procedureOf<ControlKind::ListView>, Cursor::Arrow, Brush::White});
    registerClass({controlClass::treeView, 0, procedureOf<ControlKind::TreeView>, Cursor::Arrow, Brush::White});
    registerClass({controlClass::tabControl, 0, procedureOf<ControlKind::TabControl>, Cursor::Arrow, Brush::LightGrey});
    registerClass({controlClass::progressBar, 0, procedureOf<ControlKind::ProgressBar>, Cursor::Arrow, Brush::LightGrey});
    internal::registerDroppedListClass();
}

namespace internal {

// Uses find, not the index operator, so asking about a foreign window adds no entry. The result is
// null for a window that is not one of these controls or no longer exists.
ControlState* anyControl(WindowHandle window)
{
    const auto found = states().find(window);
    return found == states().end() || !isWindow(window) ? nullptr : &found->second;
}

// The check on the kind lets the public functions turn a handle of the wrong control into their
// failure value.
ControlState* controlOf(WindowHandle window, ControlKind kind)
{
    ControlState* state = anyControl(window);
    return state && state->kind == kind ? state : nullptr;
}

bool controlHits(WindowHandle window, Point client)
{
    if (controlOf(window, ControlKind::ComboBox))
        return client.y < controlMetrics::comboFieldHeight;  // its dropped list is a window of its own
    return true;
}

// Common path for a mouse click and the space key: updates the check state by button type, then
// tells the parent.
void clickButton(WindowHandle button)
{
    ControlState* state = controlOf(button, ControlKind::Button);
    if (!state)
        return;
    switch (buttonType(button)) {
    case buttonStyle::autoCheckBox:
        // Only 1 switches off; from 0 or 2 the box becomes 1.
        setButtonState(button, state->check == 1 ? 0 : 1);
        break;
    case buttonStyle::autoThreeState:
        // Cycles 0, 1, 2 and back to 0.
        setButtonState(button, (state->check + 1) % 3);
        break;
    case buttonStyle::autoRadioButton:
        clearRadioGroup(button);
        setButtonState(button, 1);
        break;
    case buttonStyle::groupBox:
        return;
    default:
        break;
    }
    // Sent after the state change, so buttonState already gives the new value to the handler.
    notifyCommand(button, commandCode::buttonClicked);
}

bool takesFocus(WindowHandle window)
{
    const ControlState* state = anyControl(window);
    if (!state || !isVisible(window) || !isWindowEnabled(window))
        return false;
    if (state->kind == ControlKind::Button)
        return buttonType(window) != buttonStyle::groupBox;
    return state->kind != ControlKind::Static && state->kind != ControlKind::ProgressBar;
}

// isDefault is left untouched when the window is not a button, so it means something only after a
// true result.
bool isPushButton(WindowHandle window, bool& isDefault)
{
    if (!controlOf(window, ControlKind::Button))
        return false;
    const std::uint32_t type = buttonType(window);
    isDefault = type == buttonStyle::defaultPushButton;
    return type == buttonStyle::pushButton || type == buttonStyle::defaultPushButton;
}

void notifyCommand(WindowHandle control, unsigned code)
{
    sendMessage(getParent(control), message::command, packCommand(getControlId(control), code),
                static_cast<LParam>(control));
}

void notifyParent(WindowHandle control, int code)
{
    const NotifyHeader header{control, getControlId(control), code};
    // The header lives on this stack frame, so the receiver may use the pointer only while it
    // handles the message.
    sendMessage(getParent(control), message::notify, header.id, reinterpret_cast<LParam>(&header));
}

// Records the click as well as judging it, so call it exactly once per click. Two quick clicks on
// different targets don't count as a pair.
bool isDoubleClick(ControlState& state, long long target)
{
    // A steady clock keeps a change of the system time from making or breaking a pair.
    const auto now = std::chrono::steady_clock::now();
    const bool twice = state.lastClickTarget == target &&
                       now - state.lastClickTime <= std::chrono::milliseconds(doubleClickMilliseconds);
    // A double click ends the pair: a third click starts a new one.
    state.lastClickTarget = twice ? -1 : target;
    state.lastClickTime = now;
    return twice;
}

}  // namespace internal

int buttonState(WindowHandle button)
{
    const ControlState* state = internal::controlOf(button, ControlKind::Button);
    return state ? state->check : -1;
}

// Accepts 0 to 2 and repaints only on a real change, yet also returns true when the state was
// already set. The parent is not notified.
bool setButtonState(WindowHandle button, int state)
{
    ControlState* found = internal::controlOf(button, ControlKind::Button);
    if (!found || state < 0 || state > 2)
        return false;
    if (found->check != state) {
        found->check = state;
        invalidate(button, true);
    }
    return true;
}

int tabInsert(WindowHandle tabs, int index, std::string_view text)
{
    ControlState* state = internal::controlOf(tabs, ControlKind::TabControl);
    if (!state || index < 0)
        return -1;
    // An index past the end appends: 10 with three tabs becomes 3, which is also the value
    // returned.
    index = std::min(index, static_cast<int>(state->tabs.size()));
    state->tabs.insert(state->tabs.begin() + index, std::string(text));
    // The first tab becomes current if none was. Later, inserting at or before the current tab
    // shifts its index to keep the same tab selected: with 1 current, an insertion at 0 makes it
    // 2.
    if (state->currentTab < 0)
        state->currentTab = 0;
    else if (index <= state->currentTab && state->tabs.size() > 1)
        ++state->currentTab;
    invalidate(tabs, true);
    return index;
}

int tabCount(WindowHandle tabs)
{
    const ControlState* state = internal::controlOf(tabs, ControlKind::TabControl);
    return state ? static_cast<int>(state->tabs.size()) : 0;
}

int tabCurrent(WindowHandle tabs)
{
    const ControlState* state = internal::controlOf(tabs, ControlKind::TabControl);
    return state ? state->currentTab : -1;
}

// Returns the tab that was current before, or -1 with nothing changed when the index is out of
// range.
int tabSetCurrent(WindowHandle tabs, int index)
{
    ControlState* state = internal::controlOf(tabs, ControlKind::TabControl);
    if (!state || index < 0 || index >= static_cast<int>(state->tabs.size()))
        return -1;
    const int previous = std::exchange(state->currentTab, index);
    invalidate(tabs, true);
    return previous;
}

int progressSetPosition(WindowHandle bar, int position)
{
    ControlState* state = internal::controlOf(bar, ControlKind::ProgressBar);
    if (!state)
        return 0;
    // The position is held within the bar's range: 150 in a range of 0 to 100 is stored as 100.
    // std::clamp requires low not to exceed high.
    const int previous = std::exchange(state->position, std::clamp(position, state->low, state->high));
    invalidate(bar, true);
    return previous;
}

int progressPosition(WindowHandle bar)
{
    const ControlState* state = internal::controlOf(bar, ControlKind::ProgressBar);
    return state ? state->position : 0;
}

}  // namespace win32
