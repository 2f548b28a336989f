// Dialog boxes of our window system. A dialog is made from a template that
// the program registers under a resource id (the program's own data: caption,
// size in dialog units, controls); its procedure sees every message, the init
// message first, and answers whether it handled it; default processing follows
// otherwise: clicks go to the control under the pointer, keys to the control
// with the focus, Tab moves the focus, Return presses the default button (1
// when there is none) and Escape or the close box the cancel control.
//
// A modal dialog runs a nested message loop until endDialog. The next step of
// the installed DialogScript runs first. Then, on a thread with an event
// source (a real display), the loop waits for input; without one (headless)
// the queue is emptied, and a dialog still open is given its cancel control;
// one that ignores it too is ended with 2 and a line to the debug output.
// While it runs it holds every other window: the user's input (pointer, keys,
// menu commands, scroll bars, the close box) posted to a window that is not
// the dialog, one of its controls or a window it owns is dropped, by its loop
// and by pumpPending.
// After its init message a dialog whose focus lies outside it gives the focus
// to its first control that takes one.
// Main thread only.
#pragma once

#include "platform/win32/Types.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// Dialog units: a quarter of the system font's cell across, an eighth down.
inline constexpr Size dialogBaseUnits{7, 13};
// The system's dialog base units as one value: width in the low word, height in the high.
LParam getDialogBaseUnits();
Rect dialogUnitsToPixels(const Rect& units);

inline constexpr std::uint32_t idOk = 1;
inline constexpr std::uint32_t idCancel = 2;

namespace dialogStyle {
inline constexpr std::uint32_t tabStop = 0x00010000;  // on controls
inline constexpr std::uint32_t group = 0x00020000;  // on controls: the first of a group
}  // namespace dialogStyle

struct ControlTemplate {
    std::uint32_t id = 0;
    std::string className;  // Controls.h's classes
    std::uint32_t style = 0;  // child and visible are added
    std::string text;
    Rect area;  // dialog units, in the dialog's client area
};

struct DialogTemplate {
    std::string caption;
    std::uint32_t style = 0;  // none: a captioned popup with a close box; style::child: a page inside another dialog
    int width = 0;  // dialog units, client area
    int height = 0;
    std::vector<ControlTemplate> controls;
    std::uint32_t cancelId = idCancel;  // what Escape and the close box press
};

// Registers (or replaces) the template of a resource id.
void registerDialogTemplate(int resourceId, DialogTemplate dialog);
const DialogTemplate* findDialogTemplate(int resourceId);

// The dialog's procedure: true (non-zero) when it handled the message.
using DialogProc = Result (*)(WindowHandle dialog, MessageId message, WParam wParam, LParam lParam);

// Shows the dialog and returns what endDialog was given; -1 when it cannot be
// shown (no template, the display refused it), with the reason in lastError.
Result dialogBox(int resourceId, WindowHandle owner, DialogProc procedure, LParam parameter);
// Makes the dialog and returns once it has handled its init message; None on failure.
WindowHandle createDialog(int resourceId, WindowHandle owner, DialogProc procedure, LParam parameter);
// Marks a modal dialog to end with the result; false for no dialog.
bool endDialog(WindowHandle dialog, Result result);
bool isDialog(WindowHandle window);
int dialogResourceId(WindowHandle dialog);  // -1 for no dialog

// Default keyboard handling of a message for the dialog or one of its controls:
// true when taken (the message must not be dispatched).
bool isDialogMessage(WindowHandle dialog, const Message& message);

// The reason the last failing dialog call gave, and the system's text of a reason.
namespace errorCode {
inline constexpr std::uint32_t success = 0;
inline constexpr std::uint32_t invalidWindowHandle = 1400;
inline constexpr std::uint32_t resourceNotFound = 1814;
}  // namespace errorCode
std::uint32_t lastError();
void setLastError(std::uint32_t code);
std::string errorText(std::uint32_t code);

// Input as a user gives it, for scripts and tests: the same messages a display
// posts. A click at a client point of the top-level window, typed characters
// and a pressed key, each posted to the window's queue.
void postClick(WindowHandle window, Point client);
void postText(WindowHandle window, std::string_view text);
void postKey(WindowHandle window, WParam keyCode);
// Hands out what the thread's queue holds (dialogs' keys go through isDialogMessage).
void pumpPending();
// Whether a modal dialog shown now meets someone: the thread has a display,
// or a DialogScript has steps left to drive it.
bool modalDialogsShow();

// What the system does for a window that is no dialog (its default
// procedure calls it): a mouse message on it goes to the live control under
// the point, in that control's client coordinates. False when no control is there.
bool routeMouseToControl(WindowHandle window, MessageId id, WParam wParam, LParam lParam);

// The steps headless modal dialogs run, in order, one per dialog shown, while
// it lives (one at a time; a newer one hides the older until it dies).
class DialogScript {
public:
    using Step = std::function<void(WindowHandle dialog)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void add(Step step) { steps_.push_back(std::move(step)); }
    // Dialogs shown while installed, by resource id, in order.
    const std::vector<int>& shown() const { return shown_; }
    bool done() const { return steps_.empty(); }

    // The installed script's next step for a dialog being shown; empty when none.
    static Step next(int resourceId);
    // Whether an installed script has steps left.
    static bool pending();

private:
    DialogScript* previous_;
    std::deque<Step> steps_;
    std::vector<int> shown_;
};

}  // namespace win32
