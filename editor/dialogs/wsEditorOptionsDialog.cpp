/*
 * Runs the modal options dialog as a round trip between the options member and the controls. run()
 * registers the templates and creates the dialog with this object as handler; the set-up message
 * fills the controls, and OK reads them back before the dialog ends. The ok member tells the
 * caller which way it closed.
 */
#include "editor/dialogs/wsEditorOptionsDialog.h"

#include "editor/dialogs/wsEditorDialogResources.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"

namespace
{

// Pairs a check box with its bit, so fill() and readBack() walk the same table and can't disagree.
struct AxisBox
{
    int control;
    std::uint8_t bit;
};
constexpr AxisBox kAxisBoxes[] = {
    {wsEditorOptionsDialog::kAxisX, wsEditorOptions::kAxisX},
    {wsEditorOptionsDialog::kAxisY, wsEditorOptions::kAxisY},
    {wsEditorOptionsDialog::kAxisZ, wsEditorOptions::kAxisZ},
};

} // namespace

void wsEditorOptionsDialog::run()
{
    wsEditorDialogResources::registerAll();
    dialog.create(this, nullptr, wsEditorDialogResources::kEditorOptions, true, nullptr);
}

void wsEditorOptionsDialog::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                          win32::LParam)
{
    if (message == win32::message::initDialog)
    {
        const win32::Point pointer = win32::getCursorPos();
        dialog.setPosition(pointer.x, pointer.y);
        fill();
        // Clears the result of an earlier run of the same object.
        ok = 0;
        return;
    }
    if (message != win32::message::command)
        return;
    // The low word is the control id; the high word holds a notification code and must be masked
    // off.
    switch (wParam & 0xFFFF)
    {
    case win32::idOk:
        // The fields must be read while the dialog still exists.
        readBack();
        ok = 1;
        dialog.endDialog(1);
        break;
    case win32::idCancel:
        ok = 0;
        dialog.endDialog(2);
        break;
    default:
        break;
    }
}

void wsEditorOptionsDialog::fill()
{
    dialog.setFloat(kHeightOffset, options.heightOffset);
    dialog.setFloat(kSpacingX, options.gridSpacingX);
    dialog.setFloat(kSpacingY, options.gridSpacingY);
    dialog.setFloat(kSpacingZ, options.gridSpacingZ);
    dialog.setFloat(kSnapDistance, options.snapDistance);
    dialog.setCheck(kLockToTerrain, options.lockToTerrain);
    dialog.setCheck(kAlignToNormal, options.alignToNormal);
    for (const AxisBox& box : kAxisBoxes)
        dialog.setCheck(box.control, (options.gridAxes & box.bit) != 0);
}

void wsEditorOptionsDialog::readBack()
{
    // A field that does not read as a number leaves its setting as it was.
    dialog.getFloat(kHeightOffset, options.heightOffset);
    // A spacing snapping divides by: only a finite, positive one is taken.
    dialog.getPositiveFloat(kSpacingX, options.gridSpacingX);
    dialog.getPositiveFloat(kSpacingY, options.gridSpacingY);
    dialog.getPositiveFloat(kSpacingZ, options.gridSpacingZ);
    dialog.getFloat(kSnapDistance, options.snapDistance);
    if (options.snapDistance < 0.0f)
        options.snapDistance = 0.0f;
    options.lockToTerrain = dialog.isChecked(kLockToTerrain);
    options.alignToNormal = dialog.isChecked(kAlignToNormal);
    for (const AxisBox& box : kAxisBoxes)
    {
        // Only the bit of this box changes: 0x85 with X cleared and Y and Z ticked becomes 0x86,
        // keeping bit 7.
        if (dialog.isChecked(box.control))
            options.gridAxes = static_cast<std::uint8_t>(options.gridAxes | box.bit);
        else
            options.gridAxes = static_cast<std::uint8_t>(options.gridAxes & ~box.bit);
    }
}
