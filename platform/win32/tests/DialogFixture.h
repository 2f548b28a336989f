// A headless display, a dialog procedure that records what it is told, and
// templates registered for the dialog and control tests.
#pragma once

#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace win32::testing {

// The tests register further templates as 4002, 4003, 4010 and 4011, and one test needs 4999 to
// stay unregistered; a new template needs another number.
inline constexpr int testDialogId = 4001;
inline constexpr std::uint32_t editId = 100;
inline constexpr std::uint32_t checkId = 101;
inline constexpr std::uint32_t comboId = 102;
inline constexpr std::uint32_t listId = 103;
inline constexpr std::uint32_t radioA = 104;
inline constexpr std::uint32_t radioB = 105;
inline constexpr std::uint32_t tabsId = 106;
inline constexpr std::uint32_t progressId = 107;
inline constexpr std::uint32_t treeId = 108;

// What the recording procedure saw, and what it does with commands.
struct DialogLog {
    std::vector<Message> seen;
    std::vector<NotifyHeader> notes;
    LParam initParameter = 0;
    // Commands with these ids end the dialog with the id as result.
    std::vector<std::uint32_t> endingIds{idOk, idCancel};
    // Runs before the ending ids are checked, so it can still read the controls of a dialog that
    // is about to end. May be empty.
    std::function<void(WindowHandle, WParam)> onCommand;

    int count(MessageId id) const
    {
        int n = 0;
        for (const Message& m : seen)
            n += m.id == id;
        return n;
    }
    // The last command the dialog was sent; a message with id 0 when none.
    Message lastCommand() const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->id == message::command)
                return *it;
        return {};
    }
    // Returns a reference to the one static pointer, so that the fixture can set it through the
    // same call that the procedure reads it by. All dialogs of a test write to the same log.
    static DialogLog*& current()
    {
        static DialogLog* log = nullptr;
        return log;
    }
};

inline Result recordingDialogProc(WindowHandle dialog, MessageId id, WParam wParam, LParam lParam)
{
    DialogLog* log = DialogLog::current();
    // TearDown clears the pointer before it destroys the dialogs, so the messages of their
    // destruction end here unrecorded.
    if (!log)
        return 0;
    log->seen.push_back({dialog, id, wParam, lParam});
    if (id == message::initDialog)
        log->initParameter = lParam;
    // lParam is a pointer to the sender's header, good for the length of the call, so the log
    // keeps a copy.
    if (id == message::notify)
        log->notes.push_back(*reinterpret_cast<const NotifyHeader*>(lParam));
    if (id == message::command) {
        if (log->onCommand)
            log->onCommand(dialog, wParam);
        // The low 16 bits are the control's id and the notification code lies above them, so a
        // command with any code from an ending id ends the dialog.
        const std::uint32_t control = wParam & 0xFFFF;
        for (std::uint32_t ending : log->endingIds) {
            if (control == ending)
                endDialog(dialog, control);
        }
    }
    return 0;
}

// The rectangles are left, top, right and bottom in dialog units, not pixels. The group style on
// the first radio button starts the group that the second belongs to, so the two must stay next to
// each other.
inline DialogTemplate testTemplate()
{
    DialogTemplate t;
    t.caption = "Test";
    t.width = 300;
    t.height = 200;
    t.controls = {
        {editId, controlClass::edit, editStyle::autoHScroll, "", {10, 10, 110, 22}},
        {checkId, controlClass::button, buttonStyle::autoCheckBox, "Check", {10, 30, 80, 40}},
        {radioA, controlClass::button, buttonStyle::autoRadioButton | dialogStyle::group, "A", {10, 45, 40, 55}},
        {radioB, controlClass::button, buttonStyle::autoRadioButton, "B", {50, 45, 90, 55}},
        {listId, controlClass::listView, listViewStyle::report, "", {10, 60, 150, 120}},
        {comboId, controlClass::comboBox, comboStyle::dropDownList, "", {160, 10, 290, 100}},
        {tabsId, controlClass::tabControl, 0, "", {160, 110, 290, 140}},
        {progressId, controlClass::progressBar, 0, "", {160, 150, 290, 158}},
        {treeId, controlClass::treeView, treeViewStyle::hasButtons, "", {10, 125, 150, 175}},
        {idOk, controlClass::button, buttonStyle::defaultPushButton, "OK", {10, 180, 60, 194}},
        {idCancel, controlClass::button, buttonStyle::pushButton, "Cancel", {70, 180, 120, 194}},
    };
    return t;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call hands back the display that was in use, which TearDown puts back.
        previous_ = setDisplayBackend(&display);
        registerDialogTemplate(testDialogId, testTemplate());
        DialogLog::current() = &log;
    }

    void TearDown() override
    {
        // The order matters. The log goes first so that destruction is not recorded, the dialogs
        // die and the queue is drained while this display is still installed, the focus is cleared
        // for the next test, and the old display returns last, before the fixture and its own
        // display are gone.
        DialogLog::current() = nullptr;
        for (WindowHandle dialog : made_)
            destroyWindow(dialog);
        pumpPending();
        setFocus(WindowHandle::None);
        setDisplayBackend(previous_);
    }

    WindowHandle modeless(int resourceId = testDialogId)
    {
        // 77 is the parameter of the init message and turns up as initParameter in the log.
        const WindowHandle dialog = createDialog(resourceId, WindowHandle::None, recordingDialogProc, 77);
        // The handle stays listed even if the test destroys the dialog itself; TearDown then
        // passes it to destroyWindow once more.
        made_.push_back(dialog);
        return dialog;
    }

    // The centre of a control in its dialog's client area.
    static Point centreOf(WindowHandle dialog, std::uint32_t id)
    {
        const WindowHandle control = findChildById(dialog, id);
        const Rect outer = getWindowRect(control);
        // The control's rectangle is in screen coordinates and a posted click in client ones, so
        // the client origin is taken off the centre.
        const Point origin = clientToScreen(dialog, {0, 0});
        return {(outer.left + outer.right) / 2 - origin.x, (outer.top + outer.bottom) / 2 - origin.y};
    }

    HeadlessDisplay display;
    DialogLog log;

private:
    DisplayBackend* previous_ = nullptr;
    std::vector<WindowHandle> made_;
};

}  // namespace win32::testing
