/*
 * Wraps one system window behind a handle: its creation, messages, geometry, text and scroll
 * positions. create() hands the object's address over with the creation message; the window
 * procedure stores it in the window's user data, finds the object there for later messages and
 * forwards them to its handler. The handle is therefore written from two sides, by the result of
 * the creation call and by the procedure, which also clears it when the window is destroyed.
 * Windows made by createOfClass carry no such record and have no handler.
 */
#include "framework/shell/wsWindow.h"

#include "framework/shell/wsNumberText.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

constexpr const char* windowClassName = "Korlan  ";  // the product name and two blanks; also the first window text
constexpr int createX = 20;
constexpr int createY = 20;
constexpr int createWidth = 320;
constexpr int createHeight = 240;
constexpr int titleCapacity = 128;  // with the terminator
constexpr int scrollRange = 10000;

// Handed to the window with its creation message.
struct CreationRecord {
    wsWindow* window;
};

// The fraction becomes a whole position in the range, so 0.25 gives 2500.
void setScroll(win32::WindowHandle window, win32::ScrollBar bar, float fraction)
{
    // NaN has to be caught before the clamp: comparisons with it are false, so it would pass
    // through, and converting it to int is undefined.
    if (std::isnan(fraction))
        fraction = 0.0f;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // The range is set without a redraw and the position with one, so the bar is painted once.
    win32::setScrollRange(window, bar, 0, scrollRange, false);
    win32::setScrollPos(window, bar, static_cast<int>(fraction * static_cast<float>(scrollRange)), true);
}

}  // namespace

wsWindow::~wsWindow()
{
    if (handle_ == win32::WindowHandle::None)
        return;
    // The handler may be a dying owner of this object: it hears nothing more.
    win32::setUserData(handle_, 0);
    // With the user data at zero the procedure finds no object, so nothing is written to this one
    // while the call runs.
    win32::destroyWindow(handle_);
}

bool wsWindow::destroy()
{
    // The member is cleared before the system call, so a handler that asks for the handle during
    // the destroy message already gets None. The user data still leads here, so unlike in the
    // destructor the handler does hear that message.
    const win32::WindowHandle window = handle_;
    handle_ = win32::WindowHandle::None;
    return window != win32::WindowHandle::None && win32::destroyWindow(window);
}

bool wsWindow::create(wsMessageHandler* handler, const wsWindow* parent, std::uint32_t style)
{
    // The old window goes while handler_ is still the previous one, so that handler hears its end
    // and not the new one.
    if (handle_ != win32::WindowHandle::None)
        destroy();
    // A second registration fails; the class registered first serves every window.
    win32::registerClass({windowClassName, win32::classStyle::hRedraw | win32::classStyle::vRedraw, procedure,
                          win32::Cursor::Arrow, win32::Brush::LightGrey});
    // Set before the creation call, because messages arrive while that call is still running.
    handler_ = handler;
    // The record may live on the stack: the creation message is delivered before createWindow
    // returns, and the procedure keeps only the object's address from it.
    CreationRecord record{this};
    const win32::WindowHandle parentWindow = parent ? parent->handle_ : win32::WindowHandle::None;
    // The procedure has stored the handle by the time this returns; a failed creation overwrites
    // it with None.
    handle_ = win32::createWindow({windowClassName, windowClassName, style, createX, createY, createWidth, createHeight,
                                   parentWindow, &record});
    return handle_ != win32::WindowHandle::None;
}

// The handler sees a message first, then the default procedure gets it, except for the close
// command. Nothing the handler returns is used, so it cannot hold back the default handling.
win32::Result wsWindow::procedure(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                  win32::LParam lParam)
{
    // Messages sent before this one find no object and get the default handling alone. Storing the
    // handle here lets the handler use the window during its own creation message.
    if (message == win32::message::create) {
        const auto* info = reinterpret_cast<const win32::CreateInfo*>(lParam);
        if (const auto* record = static_cast<const CreationRecord*>(info->createData)) {
            record->window->handle_ = window;
            win32::setUserData(window, reinterpret_cast<std::uintptr_t>(record->window));
        }
    }
    auto* self = reinterpret_cast<wsWindow*>(win32::getUserData(window));
    if (self != nullptr && self->handler_ != nullptr)
        self->handler_->handleMessage(window, message, wParam, lParam);
    // The system destroys windows too (a parent takes its owned windows along):
    // the handle must not outlive its window, or a later call reaches a reused one.
    if (message == win32::message::destroy && self != nullptr) {
        win32::setUserData(window, 0);
        // They differ when destroy() has already cleared the member.
        if (self->handle_ == window)
            self->handle_ = win32::WindowHandle::None;
    }
    // Handlers decide about closing (the main window quits, the debug window closes when allowed).
    if (message == win32::message::systemCommand && wParam == win32::systemCommand::close)
        return 0;
    return win32::defaultWindowProc(window, message, wParam, lParam);
}

void wsWindow::show()
{
    win32::showWindow(handle_, true);
}

void wsWindow::hide()
{
    win32::showWindow(handle_, false);
}

void wsWindow::bringToFront()
{
    win32::setForegroundWindow(handle_);
}

void wsWindow::invalidate(bool erase)
{
    win32::invalidate(handle_, erase);
}

void wsWindow::setTitle(const char* format, ...)
{
    char title[titleCapacity];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(title, sizeof title, format, arguments);
    va_end(arguments);
    win32::setWindowText(handle_, title);
}

void wsWindow::setClientSize(int width, int height)
{
    // Outer size minus client size is what the frame takes. With 336 by 279 outside and 320 by 240
    // inside that is 16 by 39, so a client area of 640 by 480 needs a window of 656 by 519.
    const win32::Rect outer = win32::getWindowRect(handle_);
    const win32::Rect client = win32::getClientRect(handle_);
    win32::setWindowPos(handle_, 0, 0, outer.width() + width - client.width(), outer.height() + height - client.height(),
                        win32::placement::noMove | win32::placement::noZOrder | win32::placement::noActivate);
}

// Takes the outer size, frame included, unlike setClientSize.
void wsWindow::resize(int width, int height)
{
    win32::setWindowPos(handle_, 0, 0, width, height, win32::placement::noMove | win32::placement::noZOrder);
}

void wsWindow::moveTo(int x, int y)
{
    win32::setWindowPos(handle_, x, y, 0, 0, win32::placement::noSize | win32::placement::noZOrder);
}

void wsWindow::moveResize(int x, int y, int width, int height)
{
    win32::moveWindow(handle_, x, y, width, height, true);
}

void wsWindow::centre()
{
    const win32::Size desktop = win32::desktopSize();
    const win32::Size window = getWindowSize();
    // Each size is halved before the subtraction, so an odd size can land a pixel away from
    // centreOnScreen: 1080 and 301 give 540 - 150 = 390 here, but 779 / 2 = 389 there.
    moveTo(desktop.width / 2 - window.width / 2, desktop.height / 2 - window.height / 2);
}

win32::Point wsWindow::clientOrigin() const
{
    return win32::clientToScreen(handle_, {0, 0});
}

win32::Size wsWindow::getClientSize() const
{
    const win32::Rect client = win32::getClientRect(handle_);
    return {client.width(), client.height()};
}

wsWindow::Area wsWindow::getWindowRect() const
{
    const win32::Rect outer = win32::getWindowRect(handle_);
    return {outer.left, outer.top, outer.width(), outer.height()};
}

win32::Size wsWindow::getWindowSize() const
{
    const win32::Rect outer = win32::getWindowRect(handle_);
    return {outer.width(), outer.height()};
}

void wsWindow::addStyle(std::uint32_t bits)
{
    if (handle_ != win32::WindowHandle::None)
        win32::setStyle(handle_, win32::getStyle(handle_) | bits);
}

void wsWindow::setHScroll(float fraction)
{
    setScroll(handle_, win32::ScrollBar::Horizontal, fraction);
}

void wsWindow::setVScroll(float fraction)
{
    setScroll(handle_, win32::ScrollBar::Vertical, fraction);
}

bool wsWindow::createControl(const wsWindow* parent, int index, std::uint32_t style, const enArea2d& area,
                             const char* text, const char* className)
{
    // Index 5 becomes control id 2005.
    return createOfClass(parent, static_cast<std::uint32_t>(index) + kControlIdBase, style, area, text, className);
}

bool wsWindow::createOfClass(const wsWindow* parent, std::uint32_t id, std::uint32_t style, const enArea2d& area,
                             const char* text, const char* className)
{
    if (handle_ != win32::WindowHandle::None)
        destroy();
    win32::initCommonControls();
    const win32::WindowHandle parentWindow = parent ? parent->handle_ : win32::WindowHandle::None;
    handler_ = nullptr;  // the control's own class handles its messages
    // No record goes along, so the handle comes from this result alone.
    handle_ = win32::createWindow({className ? className : "", text ? text : "", style, area.X, area.Y, area.W, area.H,
                                   parentWindow, nullptr, id});
    return handle_ != win32::WindowHandle::None;
}

void wsWindow::setArea(const enArea2d& area)
{
    win32::setWindowPos(handle_, area.X, area.Y, area.W, area.H, win32::placement::noZOrder);
}

void wsWindow::setPosition(int x, int y)
{
    win32::setWindowPos(handle_, x, y, 0, 0, win32::placement::noSize | win32::placement::noZOrder);
}

void wsWindow::centreOnScreen()
{
    const win32::Size desktop = win32::desktopSize();
    const win32::Size window = getWindowSize();
    setPosition((desktop.width - window.width) / 2, (desktop.height - window.height) / 2);
}

void wsWindow::setCheck(bool on)
{
    win32::setButtonState(handle_, on ? 1 : 0);
}

bool wsWindow::isChecked() const
{
    // A three-state button in its indeterminate state (2) reads as not checked.
    return win32::buttonState(handle_) == 1;
}

bool wsWindow::copyText(std::string_view text, char* buffer, int max)
{
    if (buffer == nullptr || max <= 0)
        return false;
    // max is at least 1 here, so the cast never sees a negative number; a max of 1 leaves room for
    // the terminator only.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(max - 1));
    text.copy(buffer, count);
    buffer[count] = '\0';
    return true;
}

bool wsWindow::getText(char* buffer, int max) const
{
    // Copying the empty text first checks the buffer and also leaves a terminated string behind
    // when there is no window.
    if (!copyText("", buffer, max) || handle_ == win32::WindowHandle::None)
        return false;
    return copyText(win32::getWindowText(handle_), buffer, max);
}

bool wsWindow::getFloat(float& value) const
{
    return readFloatField(handle_, value, false);
}

bool wsWindow::readFloatField(win32::WindowHandle field, float& value, bool positive)
{
    // A field without a window is treated as one with no text.
    const std::string text = field == win32::WindowHandle::None ? std::string() : win32::getWindowText(field);
    const wsNumberText::Refusal refusal = wsNumberText::readFloatField(text, value, positive);
    if (refusal == wsNumberText::Refusal::None)
        return true;
    if (refusal == wsNumberText::Refusal::Empty)
        return false; // nothing typed: nothing to tell
    // Climbs from the field through its parents to the first window without the child style, so
    // the box belongs to the enclosing window and bears that window's title instead of the field's
    // own text.
    win32::WindowHandle top = field;
    while ((win32::getStyle(top) & win32::style::child) && win32::getParent(top) != win32::WindowHandle::None)
        top = win32::getParent(top);
    win32::messageBox(top, wsNumberText::refusalMessage(text, refusal, value), win32::getWindowText(top),
                      win32::MessageBoxIcon::Error);
    return false;
}

bool wsWindow::getInt(std::int32_t& value) const
{
    // Unlike getFloat, a refused text brings up no message box.
    return wsNumberText::readInt(win32::getWindowText(handle_), value);
}
