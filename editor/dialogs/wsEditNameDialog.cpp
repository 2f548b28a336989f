/*
 * Passes a name through a modal dialog with one text field: initDialog fills the field from name,
 * and OK reads it back. Both ways out end the dialog with the same code, 0, so accepted is what
 * tells them apart.
 */
#include "editor/dialogs/wsEditNameDialog.h"

#include "editor/dialogs/wsEditorDialogResources.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"

bool wsEditNameDialog::run()
{
    wsEditorDialogResources::registerAll();
    int result = 0;
    return dialog.create(this, nullptr, wsEditorDialogResources::kEditName, true, &result);
}

void wsEditNameDialog::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam, win32::LParam)
{
    if (message == win32::message::initDialog)
    {
        // Where the pointer is, even when that puts part of the dialog off the screen.
        const win32::Point pointer = win32::getCursorPos();
        dialog.setPosition(pointer.x, pointer.y);
        const char* text = name.getText();
        dialog.setText(kNameField, text ? text : "");
        // Cleared on each opening, so an OK from an earlier run does not carry over.
        accepted = false;
        return;
    }
    if (message != win32::message::command)
        return;
    // The low 16 bits of a command's wParam hold the control id; the bits above carry the
    // notification code.
    switch (wParam & 0xFFFF)
    {
    case win32::idOk:
    {
        // One more than the longest name, for the terminating zero.
        char text[kMaxNameLength + 1];
        dialog.getText(kNameField, text, sizeof text);
        name = enName(text);
        accepted = true;
        dialog.endDialog(0);
        break;
    }
    case win32::idCancel:
        accepted = false;
        dialog.endDialog(0);
        break;
    default:
        break;
    }
}
