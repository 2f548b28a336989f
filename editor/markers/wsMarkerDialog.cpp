/*
 * Shows a marker's numbers in a modal dialog and takes the edits back. The caller sets the public
 * fields, calls run() and then looks at ok. While the dialog is up, its init message copies the
 * fields into the controls, and OK copies the controls into the fields before the dialog ends.
 * Both dialogs share this code, since the control ids come from a layout table.
 */
#include "editor/markers/wsMarkerDialog.h"

#include "editor/files/wsResourceNameList.h"
#include "editor/dialogs/wsEditorDialogResources.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"

#include <optional>
#include <string>
#include <cctype>

// The values follow the member order of Layout, so after the position come pitch 1028, yaw 1026,
// roll 1027 and the type box 1023.
const wsMarkerDialog::Layout wsMarkerDialog::kSingle = {
    wsEditorDialogResources::kMarkerEditor, 1022, {1021, 1019, 1020}, 1028, 1026, 1027, 1023};
// Ids have a meaning only within their own dialog: 1028 is the pitch above but the x offset here.
const wsMarkerDialog::Layout wsMarkerDialog::kMultiple = {
    wsEditorDialogResources::kEditMultipleMarkers, kNoControl, {1028, 1029, 1030}, 1033, 1031, 1032, 1027};

namespace
{

// The chosen entry's text, or what was typed when no entry is chosen.
std::string comboText(win32::WindowHandle combo)
{
    const int selection = win32::comboSelection(combo);
    if (selection >= 0)
        return win32::comboItemText(combo, selection).value_or("");
    return win32::getWindowText(combo);
}

} // namespace

// The layout is kept as a reference, so it must outlive the dialog object, as the two static
// layouts do.
wsMarkerDialog::wsMarkerDialog(const Layout& layout, const wsResourceNameList* catalogue)
    : m_layout(layout), m_catalogue(catalogue)
{
}

bool wsMarkerDialog::run()
{
    // The templates have to be registered before create() asks for one by its id.
    wsEditorDialogResources::registerAll();
    return dialog.create(this, nullptr, m_layout.resourceId, true, nullptr);
}

void wsMarkerDialog::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam, win32::LParam)
{
    if (message == win32::message::initDialog)
    {
        const win32::Point pointer = win32::getCursorPos();
        dialog.setPosition(pointer.x, pointer.y);
        fill();
        // Reset at each showing, so an OK from an earlier run does not linger.
        ok = false;
        return;
    }
    if (message != win32::message::command)
        return;
    // The low 16 bits of a command's parameter hold the control id, and the high ones the
    // notification code.
    switch (wParam & 0xFFFF)
    {
    case win32::idOk:
        // The controls are read before the dialog is ended, while they still exist.
        readBack();
        ok = true;
        dialog.endDialog(1);
        break;
    case win32::idCancel:
        ok = false;
        dialog.endDialog(2);
        break;
    default:
        break;
    }
}

void wsMarkerDialog::fill()
{
    if (m_layout.name != kNoControl)
    {
        const char* text = name.getText();
        dialog.setText(m_layout.name, text ? text : "");
    }
    const geF3v position = transform.position();
    dialog.setFloat(m_layout.position[0], position.x);
    dialog.setFloat(m_layout.position[1], position.y);
    dialog.setFloat(m_layout.position[2], position.z);
    dialog.setFloat(m_layout.pitch, pitch);
    dialog.setFloat(m_layout.yaw, yaw);
    dialog.setFloat(m_layout.roll, roll);

    const win32::WindowHandle combo = dialog.getItem(m_layout.type);
    win32::comboReset(combo);
    if (m_catalogue)
    {
        for (const auto& entry : m_catalogue->names())
        {
            std::string text = entry->name.getText() ? entry->name.getText() : "";
            // The cast keeps characters above 127 from reaching tolower as negative values, for
            // which its behaviour is undefined.
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            win32::comboAddString(combo, text);
        }
    }
    const char* typeText = type.getText();
    if (win32::comboCount(combo) == 0)
    {
        // No catalogue: the box shows the type, so OK keeps it.
        win32::setWindowText(combo, typeText ? typeText : "");
        return;
    }
    // Entry 0 stays chosen when no entry equals the type.
    int chosen = 0;
    for (int i = 0, count = win32::comboCount(combo); i < count; ++i)
    {
        if (typeText && win32::comboItemText(combo, i).value_or("") == typeText)
        {
            chosen = i;
            break;
        }
    }
    win32::comboSetSelection(combo, chosen);
}

void wsMarkerDialog::readBack()
{
    geF3v position = transform.position();
    dialog.getFloat(m_layout.position[0], position.x);
    dialog.getFloat(m_layout.position[1], position.y);
    dialog.getFloat(m_layout.position[2], position.z);
    // Just the position row is replaced. The other rows stay as they were, and the angles go back
    // in their own fields.
    transform.setRow(3, position);
    dialog.getFloat(m_layout.pitch, pitch);
    dialog.getFloat(m_layout.yaw, yaw);
    dialog.getFloat(m_layout.roll, roll);
    std::string text = comboText(dialog.getItem(m_layout.type));
    if (text.size() > static_cast<std::size_t>(kMaxTypeLength))
        text.resize(static_cast<std::size_t>(kMaxTypeLength));
    type.setFromPath(text.c_str());
}
