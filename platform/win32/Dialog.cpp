/*
 * Runs dialogs on top of the plain window calls: a template becomes a window with child controls,
 * and a record under its handle keeps the procedure, the cancel id and the result. dialogBox loops
 * until that record says ended; createDialog returns at once and leaves the messages to the
 * caller's loop. handOut drops input held by the innermost modal dialog, offers the rest to
 * isDialogMessage and dispatches what that leaves; dialogProcedure then asks the caller's
 * procedure first. On a thread without an event source, a script or the cancel control answers a
 * modal dialog.
 */
#include "platform/win32/Dialog.h"

#include "platform/win32/Controls.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/QuitRequest.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/ControlState.h"
#include "platform/win32/internal/WindowSystem.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

namespace win32 {

namespace {

// The class name Windows itself uses for dialog boxes.
constexpr const char* dialogClass = "#32770";
constexpr std::uint32_t defaultDialogStyle = style::popup | style::caption | style::systemMenu | style::visible;

// endDialog sets ended and the destroy message sets dead; either one stops the modal loop. stateOf
// treats a dead record as absent, while dialogBox can still read the result from it.
struct DialogState {
    DialogProc procedure = nullptr;
    int resourceId = -1;
    std::uint32_t cancelId = idCancel;
    bool modal = false;
    bool ended = false;
    bool dead = false;  // the window is gone; a modal's record stays for its loop
    Result result = 0;
};

std::map<int, DialogTemplate>& templates()
{
    // Built on first use, so a template registered during another file's static initialisation
    // finds the map ready.
    static std::map<int, DialogTemplate> all;
    return all;
}

std::map<WindowHandle, DialogState>& dialogs()
{
    static std::map<WindowHandle, DialogState> all;
    return all;
}

thread_local std::uint32_t threadLastError = errorCode::success;
std::vector<WindowHandle> runningModals;  // innermost last

WindowHandle modalDialog()
{
    return runningModals.empty() ? WindowHandle::None : runningModals.back();
}
DialogScript* currentScript = nullptr;

// The pointer stays good while other dialogs come and go, but not once this record is erased. A
// procedure may destroy its own dialog, so dialogProcedure looks the record up again after calling
// it.
DialogState* stateOf(WindowHandle window)
{
    const auto found = dialogs().find(window);
    return found == dialogs().end() || found->second.dead ? nullptr : &found->second;
}

bool isMouseMessage(MessageId id)
{
    // A range test: it relies on the mouse ids being numbered in one run from mouseMove to
    // middleButtonUp.
    return id >= message::mouseMove && id <= message::middleButtonUp;
}

bool contains(const Rect& r, Point p)
{
    // The right and bottom edges are outside, so of two controls that touch, only one claims a
    // pixel.
    return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom;
}

// A child's outer rectangle and client origin in its parent's client area.
Rect placeInParent(WindowHandle parent, WindowHandle child, Point& clientOrigin)
{
    const Point parentOrigin = clientToScreen(parent, {0, 0});
    const Rect outer = getWindowRect(child);
    const Point childOrigin = clientToScreen(child, {0, 0});
    // The outer rectangle serves the hit test and the client origin converts the point; they
    // differ by the child's frame. With the parent's client at 100, a child window at 110 and its
    // client at 112, left is 10 and the origin 12.
    clientOrigin = {childOrigin.x - parentOrigin.x, childOrigin.y - parentOrigin.y};
    return {outer.left - parentOrigin.x, outer.top - parentOrigin.y, outer.right - parentOrigin.x,
            outer.bottom - parentOrigin.y};
}

// Children that fail this are passed over, so the mouse reaches whatever lies beneath them.
bool isLive(WindowHandle child)
{
    return (getStyle(child) & style::child) && isVisible(child) && isWindowEnabled(child);
}

// The deepest live child under the point, and the point in its client area.
WindowHandle childAt(WindowHandle parent, Point& point)
{
    // The youngest is on top (a dropped list is a window of its own, over them all).
    std::vector<WindowHandle> children = getChildren(parent);
    std::reverse(children.begin(), children.end());
    for (WindowHandle child : children) {
        if (!isLive(child))
            continue;
        Point origin;
        const Rect area = placeInParent(parent, child, origin);
        const Point local{point.x - origin.x, point.y - origin.y};
        // A control may refuse a point inside its own rectangle; the search then goes on to the
        // siblings under it.
        if (!contains(area, point) || !internal::controlHits(child, local))
            continue;
        // The inner search changes point only when it finds a child. If it finds none, point still
        // holds this child's coordinates, which is what the caller needs.
        point = local;
        const WindowHandle deeper = childAt(child, point);
        return deeper != WindowHandle::None ? deeper : child;
    }
    return WindowHandle::None;
}

void closeDroppedLists(WindowHandle parent, WindowHandle except)
{
    for (WindowHandle child : getChildren(parent)) {
        if (child != except)
            internal::closeDroppedList(child);
        // Goes into the excepted child too, since the lists below it are not excepted.
        closeDroppedLists(child, except);
    }
}

// Hands a mouse message to the child under its point (only to a control when
// asked); true when one took it. A press closes every other dropped list.
bool routeMouse(WindowHandle window, MessageId id, WParam wParam, LParam lParam, bool onlyControls)
{
    // Both halves are signed 16-bit numbers: 0xFFFB must become -5, not 65531, for a point left of
    // the window.
    Point point{static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
    const WindowHandle target = childAt(window, point);
    if (onlyControls && (target == WindowHandle::None || !internal::anyControl(target)))
        return false;
    // Done even when no child was hit, so a press on the bare face closes the lists as well.
    if (id == message::leftButtonDown)
        closeDroppedLists(window, target);
    if (target == WindowHandle::None)
        return false;
    sendMessage(target, id, wParam, packPoint(point.x, point.y));
    return true;
}

void paintDialog(WindowHandle dialog)
{
    const PaintInfo paint = beginPaint(dialog);
    if (paint.context != DeviceContext::None && paint.area.width() > 0)
        fillRect(paint.context, paint.area, Brush::LightGrey);
    endPaint(dialog);
    // The face is drawn under the controls: they paint again on top of it.
    for (WindowHandle child : getChildren(dialog)) {
        if (getStyle(child) & style::child)
            invalidate(child, true);
    }
}

void pressControl(WindowHandle dialog, std::uint32_t id)
{
    // Sent straight to the dialog whether or not a control has this id, so a dialog without a
    // cancel button can still be cancelled.
    sendMessage(dialog, message::command, packCommand(id, commandCode::buttonClicked),
                static_cast<LParam>(findChildById(dialog, id)));
}

// The caller's procedure sees each message first. A result other than zero ends the handling,
// except for destroy; zero means the defaults below apply.
Result dialogProcedure(WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    DialogState* state = stateOf(window);
    const DialogProc procedure = state ? state->procedure : nullptr;
    if (id == message::destroy) {
        if (procedure)
            procedure(window, id, wParam, lParam);
        // Looked up afresh, as the procedure has just run. A modal record is only marked, because
        // dialogBox still has to read its result.
        if (DialogState* gone = stateOf(window)) {
            if (gone->modal)
                gone->dead = true;
            else
                dialogs().erase(window);
        }
        return 0;
    }
    if (procedure) {
        const Result handled = procedure(window, id, wParam, lParam);
        if (handled)
            return handled;
    }
    if (isMouseMessage(id)) {
        routeMouse(window, id, wParam, lParam, false);
        return 0;
    }
    switch (id) {
    case message::systemCommand:
        // The masked-off bits are the system's own, so a plain comparison could miss a close
        // command.
        if ((wParam & systemCommand::mask) == systemCommand::close) {
            DialogState* live = stateOf(window);
            if (live && !live->ended)  // a handler that ended it on the close box is done
                pressControl(window, live->cancelId);
            return 0;
        }
        return defaultWindowProc(window, id, wParam, lParam);
    case message::close:
        return 0;  // dialogs end through endDialog, never by the default close
    case message::paint:
        paintDialog(window);
        return 0;
    default:
        return defaultWindowProc(window, id, wParam, lParam);
    }
}

void registerDialogClass()
{
    // Runs for each dialog made, so both calls here must bear repeating.
    initCommonControls();
    registerClass({dialogClass, 0, dialogProcedure, Cursor::Arrow, Brush::LightGrey});
}

bool isInside(WindowHandle ancestor, WindowHandle window)
{
    for (WindowHandle w = window; w != WindowHandle::None; w = getParent(w)) {
        if (w == ancestor)
            return true;
        // Stops at the first window that is not a child: a dialog opened from this one has it as
        // owner but is not inside it. belongsTo climbs on through owners instead.
        if (!(getStyle(w) & style::child))
            return false;
    }
    return false;
}

// The outermost dialog that holds the window.
WindowHandle dialogHolding(WindowHandle window)
{
    WindowHandle found = WindowHandle::None;
    for (WindowHandle w = window; w != WindowHandle::None; w = getParent(w)) {
        // Climbs on after a match, so for a dialog nested as a page in another, Tab and Enter work
        // over the outer one.
        if (isDialog(w))
            found = w;
        if (!(getStyle(w) & style::child))
            break;
    }
    return found;
}

void collectFocusable(WindowHandle parent, std::vector<WindowHandle>& out)
{
    for (WindowHandle child : getChildren(parent)) {
        // A hidden child takes its whole subtree out of the Tab order.
        if (!(getStyle(child) & style::child) || !isVisible(child))
            continue;
        if (internal::takesFocus(child))
            out.push_back(child);
        collectFocusable(child, out);
    }
}

void moveFocus(WindowHandle dialog, bool backwards)
{
    std::vector<WindowHandle> order;
    collectFocusable(dialog, order);
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), getFocus());
    // Focus that is not in the list goes to the first control, in either direction.
    std::size_t next = 0;
    if (at != order.end()) {
        const std::size_t index = static_cast<std::size_t>(at - order.begin());
        // The size is added before 1 is taken away, as an unsigned index below zero would wrap.
        // With four controls, back from 0 gives 3 and forward from 3 gives 0.
        next = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    }
    setFocus(order[next]);
}

// Looks at direct children only; without a default button there, Enter counts as idOk.
std::uint32_t defaultButtonId(WindowHandle dialog)
{
    for (WindowHandle child : getChildren(dialog)) {
        bool isDefault = false;
        if (internal::isPushButton(child, isDefault) && isDefault)
            return getControlId(child);
    }
    return idOk;
}

bool anyDropped(WindowHandle parent)
{
    for (WindowHandle child : getChildren(parent)) {
        // This closes the list as well as finding it, and stops at the first. True means the key
        // has done its work by closing a list.
        if (internal::closeDroppedList(child) || anyDropped(child))
            return true;
    }
    return false;
}

bool onEnter(WindowHandle dialog)
{
    const WindowHandle focus = getFocus();
    bool isDefault = false;
    // A focused push button is clicked itself, ahead of the default button.
    if (isInside(dialog, focus) && internal::isPushButton(focus, isDefault)) {
        internal::clickButton(focus);
        return true;
    }
    pressControl(dialog, defaultButtonId(dialog));
    return true;
}

bool threadHasEventSource()
{
    auto& system = internal::WindowSystem::instance();
    std::lock_guard lock(system.mutex);
    return system.eventSourceOf(std::this_thread::get_id()) != nullptr;
}

// What a user gives a window: pointer, keys, menu and accelerator commands,
// scroll bars and the close box. Commands the controls send are not posted.
bool isUserInput(MessageId id)
{
    return isMouseMessage(id) || id == message::keyDown || id == message::keyUp || id == message::character ||
           id == message::command || id == message::systemCommand || id == message::hScroll ||
           id == message::vScroll;
}

// Whether the window is the dialog, one of its controls or a window it owns
// (a dialog it opened in turn): parents and owners both lead there.
bool belongsTo(WindowHandle dialog, WindowHandle window)
{
    for (WindowHandle w = window; w != WindowHandle::None; w = getParent(w)) {
        if (w == dialog)
            return true;
    }
    return false;
}

// A modal dialog holds every other window: the user's input to one of them
// is dropped while it runs, as the system disables them.
bool heldByModal(WindowHandle dialog, const Message& m)
{
    return dialog != WindowHandle::None && m.window != WindowHandle::None && isUserInput(m.id) &&
           !belongsTo(dialog, m.window);
}

// One message taken from the queue: dropped when the modal dialog holds it,
// a dialog's keys handled as dialogs do, anything else dispatched.
void handOut(WindowHandle modal, const Message& m)
{
    if (heldByModal(modal, m))
        return;
    const WindowHandle holder = dialogHolding(m.window);
    // A message taken there has already been used or sent on; dispatching it as well would deliver
    // it twice.
    if (holder != WindowHandle::None && isDialogMessage(holder, m))
        return;
    translateMessage(m);
    dispatchMessage(m);
}

// Hands out what the queue holds, dropping input held by the modal dialog.
void pumpPendingFor(WindowHandle modal)
{
    Message m;
    while (peekMessage(m, Peek::Remove)) {
        if (m.id == message::quit) {
            // Put back for the outer loop to find. The return must follow, or this loop would
            // fetch the same quit again without end.
            postQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        handOut(modal, m);
    }
}

bool dialogEnded(WindowHandle dialog)
{
    const auto found = dialogs().find(dialog);
    // A missing record counts as ended, so the modal loop cannot wait on a dialog that is gone.
    return found == dialogs().end() || found->second.ended || found->second.dead;
}

// The order matters: the window is made hidden, its record stored, the controls made, the
// procedure told, the focus set, and only then is it shown. Messages that come while createWindow
// runs find no record yet and get the default handling.
WindowHandle makeDialog(int resourceId, WindowHandle owner, DialogProc procedure, LParam parameter, bool modal)
{
    registerDialogClass();
    const DialogTemplate* found = findDialogTemplate(resourceId);
    if (!found) {
        setLastError(errorCode::resourceNotFound);
        return WindowHandle::None;
    }
    const DialogTemplate dialog = *found;  // a procedure may register templates while this one is made
    const std::uint32_t windowStyle = dialog.style ? dialog.style : defaultDialogStyle;
    const Rect client = dialogUnitsToPixels({0, 0, dialog.width, dialog.height});
    const Rect outer = outerForClient(client, windowStyle);
    int x = 0;
    int y = 0;
    // A child dialog stays at its parent's origin; others are centred: 400 pixels on a 1024-pixel
    // desktop start at 312.
    if (!(windowStyle & style::child)) {
        const Size desktop = desktopSize();
        x = (desktop.width - outer.width()) / 2;
        y = (desktop.height - outer.height()) / 2;
    }
    const WindowHandle window = createWindow({dialogClass, dialog.caption, windowStyle & ~style::visible, x, y,
                                              outer.width(), outer.height(), owner, nullptr});
    if (window == WindowHandle::None) {
        setLastError(errorCode::invalidWindowHandle);
        return WindowHandle::None;
    }
    // Values go in by position, so a change in the order of DialogState's fields must be made here
    // too.
    dialogs()[window] = {procedure, resourceId, dialog.cancelId, modal, false, false, 0};
    WindowHandle firstFocus = WindowHandle::None;
    // The template's order counts: the first control that takes focus is offered as the starting
    // one, and later controls lie on top.
    for (const ControlTemplate& control : dialog.controls) {
        const Rect area = dialogUnitsToPixels(control.area);
        const WindowHandle made =
            createWindow({control.className, control.text, control.style | style::child | style::visible, area.left,
                          area.top, area.width(), area.height(), window, nullptr, control.id});
        if (firstFocus == WindowHandle::None && internal::takesFocus(made))
            firstFocus = made;
    }
    sendMessage(window, message::initDialog, static_cast<WParam>(firstFocus), parameter);
    // The procedure may destroy the window while it sets up. A modal record is then only marked
    // dead, and as no loop will run to remove it, it is erased here.
    if (!isWindow(window)) {
        dialogs().erase(window);
        setLastError(errorCode::invalidWindowHandle);
        return WindowHandle::None;
    }
    // As activation does when the procedure placed no focus itself.
    if (firstFocus != WindowHandle::None && !isInside(window, getFocus()))
        setFocus(firstFocus);
    // A modal dialog is shown even without the visible style, since its caller waits on it.
    if (windowStyle & style::visible || modal)
        showWindow(window, true);
    return window;
}

}  // namespace

LParam getDialogBaseUnits()
{
    return packSize(dialogBaseUnits.width, dialogBaseUnits.height);
}

Rect dialogUnitsToPixels(const Rect& units)
{
    // A unit is a quarter of the base width or an eighth of the base height: with a base of 8 by
    // 16, 40 across is 80 pixels and 10 down is 20. Edges are converted rather than sizes, so
    // controls that touch in units touch in pixels.
    const auto across = [](int v) { return v * dialogBaseUnits.width / 4; };
    const auto down = [](int v) { return v * dialogBaseUnits.height / 8; };
    return {across(units.left), down(units.top), across(units.right), down(units.bottom)};
}

void registerDialogTemplate(int resourceId, DialogTemplate dialog)
{
    // Only the low 16 bits name a template, here and in findDialogTemplate, so 0x10065 and 0x65
    // are the same one. Registering an id again replaces its template.
    templates()[resourceId & 0xFFFF] = std::move(dialog);
}

const DialogTemplate* findDialogTemplate(int resourceId)
{
    const auto found = templates().find(resourceId & 0xFFFF);
    return found == templates().end() ? nullptr : &found->second;
}

// Returns -1 when the dialog could not be made; a procedure that ends with -1 looks the same to
// the caller.
Result dialogBox(int resourceId, WindowHandle owner, DialogProc procedure, LParam parameter)
{
    const WindowHandle dialog = makeDialog(resourceId, owner, procedure, parameter, true);
    if (dialog == WindowHandle::None)
        return -1;
    runningModals.push_back(dialog);
    // Taken even if the dialog ended while it was set up, so each dialog made here uses up one
    // step and later steps stay matched.
    const DialogScript::Step step = DialogScript::next(resourceId);
    const bool waitForInput = threadHasEventSource();
    if (step && !dialogEnded(dialog))
        step(dialog);
    bool cancelPressed = false;
    while (!dialogEnded(dialog)) {
        // Ctrl-C or a termination signal ends the program even while it asks:
        // the dialog is cancelled and the outer loop sees the request.
        if (quitRequested()) {
            endDialog(dialog, idCancel);
            break;
        }
        if (waitForInput) {
            Message m;
            if (!getMessage(m)) {
                postQuitMessage(static_cast<int>(m.wParam));  // the outer loop must see it too
                endDialog(dialog, 0);
                break;
            }
            handOut(dialog, m);
            continue;
        }
        // Without an event source nobody can answer, so the loop goes by stages: empty the queue,
        // press the cancel control once, empty the queue again, and then end the dialog by force.
        pumpPendingFor(dialog);
        if (dialogEnded(dialog))
            break;
        if (!cancelPressed) {
            cancelPressed = true;
            if (const DialogState* state = stateOf(dialog))
                pressControl(dialog, state->cancelId);
            continue;
        }
        outputDebugString("Dialog " + std::to_string(resourceId) + " ignored its cancel control: ended with 2\n");
        endDialog(dialog, idCancel);
    }
    runningModals.erase(std::find(runningModals.begin(), runningModals.end(), dialog));
    // Read before destroyWindow and the erase, which remove the record. Clearing modal lets the
    // destroy message erase it at once; the last erase is for a window that was already gone.
    const Result result = dialogs()[dialog].result;
    dialogs()[dialog].modal = false;
    destroyWindow(dialog);
    dialogs().erase(dialog);
    return result;
}

WindowHandle createDialog(int resourceId, WindowHandle owner, DialogProc procedure, LParam parameter)
{
    return makeDialog(resourceId, owner, procedure, parameter, false);
}

// Only marks the dialog as ended, so a procedure can go on using its window after the call.
// dialogBox destroys a modal one; a modeless one is just hidden and keeps its record until it is
// destroyed. A second call replaces the result.
bool endDialog(WindowHandle dialog, Result result)
{
    DialogState* state = stateOf(dialog);
    if (!state)
        return false;
    state->ended = true;
    state->result = result;
    if (!state->modal)
        showWindow(dialog, false);
    return true;
}

bool isDialog(WindowHandle window)
{
    return stateOf(window) != nullptr;
}

int dialogResourceId(WindowHandle dialog)
{
    const DialogState* state = stateOf(dialog);
    return state ? state->resourceId : -1;
}

bool isDialogMessage(WindowHandle dialog, const Message& m)
{
    const DialogState* state = stateOf(dialog);
    if (!state || !isInside(dialog, m.window))
        return false;
    const WindowHandle focus = getFocus();
    // Focus on the dialog itself does not count, so keys are passed on only to something within
    // it.
    const bool focusInside = isInside(dialog, focus) && focus != dialog;
    if (m.id == message::keyDown) {
        switch (m.wParam) {
        case key::tab:
            moveFocus(dialog, false);
            return true;
        case key::enter:
            // Return on a dropped list takes the entry chosen, not the default button.
            return anyDropped(dialog) || onEnter(dialog);
        case key::escape:
            // With a list dropped, Escape closes just the list; the next one cancels the dialog.
            if (!anyDropped(dialog))
                pressControl(dialog, state->cancelId);
            return true;
        default:
            if (focusInside)
                sendMessage(focus, m.id, m.wParam, m.lParam);
            return true;
        }
    }
    if (m.id == message::character || m.id == message::keyUp) {
        // The key press has already acted for these three, so the character that follows it is
        // swallowed.
        const bool navigation = m.id == message::character &&
                                (m.wParam == key::tab || m.wParam == key::enter || m.wParam == key::escape);
        if (focusInside && !navigation)
            sendMessage(focus, m.id, m.wParam, m.lParam);
        // Counts as handled even when nothing in the dialog has the focus, so the key goes no
        // further.
        return true;
    }
    return false;
}

std::uint32_t lastError()
{
    return threadLastError;
}

void setLastError(std::uint32_t code)
{
    threadLastError = code;
}

std::string errorText(std::uint32_t code)
{
    switch (code) {
    case errorCode::success:
        return "The operation completed successfully.\r\n";
    case errorCode::invalidWindowHandle:
        return "Invalid window handle.\r\n";
    case errorCode::resourceNotFound:
        return "The specified resource name cannot be found in the image file.\r\n";
    default:
        return "Unknown error " + std::to_string(code) + ".\r\n";
    }
}

void postClick(WindowHandle window, Point client)
{
    postMessage(window, message::leftButtonDown, mouseKey::left, packPoint(client.x, client.y));
    // Posted, not sent, so the click takes effect when the queue is pumped. The release carries no
    // button flag, since none is held by then.
    postMessage(window, message::leftButtonUp, 0, packPoint(client.x, client.y));
}

void postText(WindowHandle window, std::string_view text)
{
    for (char c : text)
        postMessage(window, message::character, static_cast<unsigned char>(c), keyState::once);
}

void postKey(WindowHandle window, WParam keyCode)
{
    postMessage(window, message::keyDown, keyCode, keyState::once);
    postMessage(window, message::keyUp, keyCode, keyState::once | keyState::wasDown | keyState::released);
}

// False means no control took the message, and the caller handles the mouse itself. Lists stay
// open then, as routeMouse returns before closing them.
bool routeMouseToControl(WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    return isMouseMessage(id) && routeMouse(window, id, wParam, lParam, true);
}

void pumpPending()
{
    pumpPendingFor(modalDialog());
}

bool modalDialogsShow()
{
    // True when a user or a script step can answer; otherwise dialogBox would cancel the dialog by
    // itself.
    return threadHasEventSource() || DialogScript::pending();
}

DialogScript::DialogScript() : previous_(currentScript)
{
    currentScript = this;
}

DialogScript::~DialogScript()
{
    // A script that is no longer the current one leaves the newer script in place.
    if (currentScript == this)
        currentScript = previous_;
}

bool DialogScript::pending()
{
    return currentScript && !currentScript->steps_.empty();
}

DialogScript::Step DialogScript::next(int resourceId)
{
    if (!currentScript)
        return {};
    // Noted before the steps are checked, so dialogs shown without a step are recorded too.
    currentScript->shown_.push_back(resourceId);
    if (currentScript->steps_.empty())
        return {};
    // Taken off the queue before dialogBox runs it, so a dialog opened by the step itself gets the
    // following one.
    Step step = std::move(currentScript->steps_.front());
    currentScript->steps_.pop_front();
    return step;
}

}  // namespace win32
