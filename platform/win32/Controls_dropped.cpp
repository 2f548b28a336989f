// A dropped combo box's list: a popup window of its own, owned by the combo
// box, placed on the screen where the whole list shows.
#include "platform/win32/Controls.h"

#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/ControlPaint.h"
#include "platform/win32/internal/ControlState.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace win32::internal {

namespace {

constexpr const char* droppedListClass = "ComboLBox";
constexpr int listFrame = 1;  // the list's own frame, top and bottom

WindowHandle comboOfList(WindowHandle list)
{
    return static_cast<WindowHandle>(getUserData(list));
}

Result droppedListProc(WindowHandle list, MessageId id, WParam wParam, LParam lParam)
{
    const WindowHandle combo = comboOfList(list);
    ControlState* state = controlOf(combo, ControlKind::ComboBox);
    switch (id) {
    case message::paint:
        paintDroppedList(list, combo);
        return 0;
    case message::leftButtonDown:
        if (state) {
            const int y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
            pickDroppedEntry(combo, *state, state->droppedTop + (y - listFrame) / std::max(1, state->itemHeight));
        }
        return 0;
    case message::keyDown:
    case message::keyUp:
    case message::character:
        // Where the list took the keyboard as it showed, the keys still choose through its combo box.
        if (state)
            sendMessage(combo, id, wParam, lParam);
        return 0;
    default:
        return defaultWindowProc(list, id, wParam, lParam);
    }
}

}  // namespace

void registerDroppedListClass()
{
    registerClass({droppedListClass, 0, droppedListProc, Cursor::Arrow, Brush::White});
}

int droppedRowsShown(WindowHandle combo, const ControlState& state)
{
    // As many as the combo box's own height holds below its field, no more than it has, and no taller than the screen.
    const int itemHeight = std::max(1, state.itemHeight);
    const int room = getClientRect(combo).height() - controlMetrics::comboFieldHeight - 2 * listFrame;
    const int onScreen = (desktopSize().height - 2 * listFrame) / itemHeight;
    const int count = static_cast<int>(state.comboItems.size());
    return std::max(1, std::min({room / itemHeight, std::max(1, count), onScreen}));
}

Rect droppedListPlace(WindowHandle combo, const ControlState& state)
{
    const int width = std::max(getClientRect(combo).width(), state.droppedWidth);
    const int height = droppedRowsShown(combo, state) * std::max(1, state.itemHeight) + 2 * listFrame;
    const Point field = clientToScreen(combo, {0, 0});
    const Size desktop = desktopSize();
    Point at{field.x, field.y + controlMetrics::comboFieldHeight};
    if (at.y + height > desktop.height && field.y - height >= 0)
        at.y = field.y - height;  // no room below: it opens upwards from the field
    at.x = std::clamp(at.x, 0, std::max(0, desktop.width - width));
    at.y = std::clamp(at.y, 0, std::max(0, desktop.height - height));
    return {at.x, at.y, at.x + width, at.y + height};
}

bool openDroppedList(WindowHandle combo, ControlState& state)
{
    const Rect place = droppedListPlace(combo, state);
    const WindowHandle list = createWindow({droppedListClass, "", style::popup, place.left, place.top, place.width(),
                                            place.height(), combo, nullptr, 0});
    if (list == WindowHandle::None)
        return false;
    setUserData(list, static_cast<std::uintptr_t>(combo));
    state.droppedList = list;
    showWindow(list, true);
    return true;
}

void closeDroppedListWindow(ControlState& state)
{
    // Forgotten first: its destruction must not find itself still named.
    const WindowHandle list = std::exchange(state.droppedList, WindowHandle::None);
    if (list != WindowHandle::None)
        destroyWindow(list);
}

}  // namespace win32::internal

namespace win32 {

WindowHandle comboDroppedList(WindowHandle combo)
{
    const internal::ControlState* state = internal::controlOf(combo, internal::ControlKind::ComboBox);
    return state && state->dropped ? state->droppedList : WindowHandle::None;
}

}  // namespace win32
