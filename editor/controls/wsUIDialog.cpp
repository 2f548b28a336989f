/*
 * Connects a dialog window with its wrapper and its message handler, and reaches its controls by
 * id. create passes both pointers along with the init message; from then until the destroy message
 * the window's user value leads dialogProcedure to the handler, which must therefore outlive the
 * window. The calls by id look their control up through getItem, which gives None for an absent
 * one.
 */
#include "editor/controls/wsUIDialog.h"

#include "framework/shell/wsNumberText.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{

constexpr const char* kFailureCaption = "wsUIDialog";

// Handed to the dialog with its init message, and needed only until then.
struct CreationRecord
{
    wsMessageHandler* handler;
    wsUIDialog* dialog;
};

} // namespace

win32::Result wsUIDialog::dialogProcedure(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                          win32::LParam lParam)
{
    if (message == win32::message::initDialog)
    {
        if (const auto* record = reinterpret_cast<const CreationRecord*>(lParam))
        {
            // The handle is adopted before the handler runs, so the handler can already reach
            // controls by id during the init message, while create has not yet returned.
            record->dialog->adopt(window);
            win32::setUserData(window, reinterpret_cast<std::uintptr_t>(record->handler));
        }
    }
    // The value is still 0 for messages that come before the init message, so they reach no
    // handler.
    if (auto* handler = reinterpret_cast<wsMessageHandler*>(win32::getUserData(window)))
        handler->handleMessage(window, message, wParam, lParam);
    // Cleared only after the handler has seen the destroy message; messages arriving later are no
    // longer routed to it.
    if (message == win32::message::destroy)
        win32::setUserData(window, 0);
    return 0;
}

bool wsUIDialog::create(wsMessageHandler* handler, const wsWindow* parent, int resourceId, bool modal, int* result)
{
    // A local is enough, because the init message is sent before either creation call returns.
    CreationRecord record{handler, this};
    const win32::WindowHandle owner = parent ? parent->handle() : win32::WindowHandle::None;
    const int id = resourceId & 0xFFFF;
    if (!modal)
        return win32::createDialog(id, owner, dialogProcedure, reinterpret_cast<win32::LParam>(&record)) !=
               win32::WindowHandle::None;

    const win32::Result ended = win32::dialogBox(id, owner, dialogProcedure, reinterpret_cast<win32::LParam>(&record));
    // The dialog's window died when it ended: the wrapper names none any more.
    adopt(win32::WindowHandle::None);
    if (result)
        *result = static_cast<int>(ended);
    if (ended != -1)
        return true;
    win32::messageBox(win32::WindowHandle::None, win32::errorText(win32::lastError()), kFailureCaption,
                      win32::MessageBoxIcon::Warning);
    return false;
}

void wsUIDialog::endDialog(int result)
{
    win32::endDialog(handle(), result);
}

win32::WindowHandle wsUIDialog::getItem(int id) const
{
    if (handle() == win32::WindowHandle::None)
        return win32::WindowHandle::None;
    return win32::findChildById(handle(), static_cast<std::uint32_t>(id));
}

bool wsUIDialog::isChecked(int id) const
{
    // The third state, 2, and the -1 of an absent control both count as not checked.
    return getCheck(id) == 1;
}

int wsUIDialog::getCheck(int id) const
{
    return win32::buttonState(getItem(id));
}

void wsUIDialog::setCheck(int id, bool on)
{
    win32::setButtonState(getItem(id), on ? 1 : 0);
}

void wsUIDialog::setCheckState(int id, int state)
{
    win32::setButtonState(getItem(id), state);
}

void wsUIDialog::enable(int id, bool on)
{
    win32::enableWindow(getItem(id), on);
}

bool wsUIDialog::getText(int id, char* buffer, int max) const
{
    const win32::WindowHandle item = getItem(id);
    // The buffer is emptied before the control is checked, so an absent control leaves an empty
    // text. getInt relies on this, as it ignores the result.
    if (!copyText("", buffer, max) || item == win32::WindowHandle::None)
        return false;
    return copyText(win32::getWindowText(item), buffer, max);
}

bool wsUIDialog::setText(int id, const char* text)
{
    const win32::WindowHandle item = getItem(id);
    if (!win32::setWindowText(item, text ? text : ""))
        return false;
    win32::invalidate(item, true);
    return true;
}

void wsUIDialog::clearText(int id)
{
    setText(id, "");
}

bool wsUIDialog::isEmpty(int id) const
{
    // Only the first character decides, so a long text cut to 18 characters gives the same answer.
    char text[kEmptyReadLimit];
    return getText(id, text, sizeof text) && text[0] == '\0';
}

int wsUIDialog::getFloat(int id, float& value) const
{
    return readFloatField(getItem(id), value, false) ? 1 : 0;
}

int wsUIDialog::getPositiveFloat(int id, float& value) const
{
    return readFloatField(getItem(id), value, true) ? 1 : 0;
}

int wsUIDialog::getInt(int id, std::int32_t& value) const
{
    char text[kTextReadLimit];
    getText(id, text, sizeof text);
    return wsNumberText::readInt(text, value) ? 1 : 0;
}

void wsUIDialog::setFloat(int id, float value)
{
    char text[kTextReadLimit];
    // Six decimals are written, so 0.1 becomes 0.100000. The largest float has 39 digits before
    // the point; with sign, point and decimals that makes 47 characters, which fit the 100-byte
    // buffer.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    setText(id, text);
}

void wsUIDialog::setInt(int id, int value)
{
    char text[kTextReadLimit];
    std::snprintf(text, sizeof text, "%d", value);
    setText(id, text);
}

void wsUIDialog::setFocus(int id)
{
    if (const win32::WindowHandle item = getItem(id); item != win32::WindowHandle::None)
        win32::setFocus(item);
}

void wsUIDialog::show(int id, bool on)
{
    win32::showWindow(getItem(id), on);
}

void wsUIDialog::moveItem(int id, int x, int y)
{
    // noSize makes the two zeros ignored, and noZOrder keeps the control's place among its
    // siblings, which is also its tab order.
    win32::setWindowPos(getItem(id), x, y, 0, 0, win32::placement::noSize | win32::placement::noZOrder);
}

void wsUIDialog::resizeItem(int id, int width, int height)
{
    win32::setWindowPos(getItem(id), 0, 0, width, height, win32::placement::noMove | win32::placement::noZOrder);
}

void wsUIDialog::setItemWidth(int id, int width)
{
    // Width and height are set together, so the present height is read first and given back
    // unchanged.
    int oldWidth = 0;
    int height = 0;
    getItemSize(id, oldWidth, height);
    resizeItem(id, width, height);
}

void wsUIDialog::getItemPosition(int id, int& x, int& y) const
{
    x = 0;
    y = 0;
    const win32::WindowHandle item = getItem(id);
    if (item == win32::WindowHandle::None)
        return;
    // Both values are in screen coordinates, and their difference is the place in the client area:
    // an item at 130 with the client area starting at 100 gives 30.
    const win32::Rect outer = win32::getWindowRect(item);
    const win32::Point origin = win32::clientToScreen(handle(), {0, 0});
    x = outer.left - origin.x;
    y = outer.top - origin.y;
}

void wsUIDialog::getItemSize(int id, int& width, int& height) const
{
    const win32::Rect outer = win32::getWindowRect(getItem(id));
    width = outer.width();
    height = outer.height();
}
