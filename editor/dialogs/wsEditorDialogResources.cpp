/*
 * Builds the templates of five editor dialogs in code and hands them to the window system under
 * the ids from the header. Each builder returns a finished DialogTemplate by value: it sets
 * caption and size, then lists its controls through control(), in dialog units rather than pixels.
 * The two marker dialogs share helpers that append rows of fields and the closing buttons, so
 * their lists grow step by step. Nothing here shows a dialog; registerAll() has to run before one
 * is created by id. Control ids are written as plain numbers and must agree with those the dialog
 * classes look up.
 */
#include "editor/dialogs/wsEditorDialogResources.h"

#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"

namespace
{

using win32::ControlTemplate;
using win32::DialogTemplate;
namespace button = win32::buttonStyle;
namespace cls = win32::controlClass;

// Several controls of one template carry this id, so none of them can be addressed by it.
constexpr std::uint32_t kNoId = 0xFFFF; // labels and group frames
// Horizontal auto-scroll lets a text longer than the visible field be typed.
constexpr std::uint32_t kField = win32::style::border | win32::editStyle::autoHScroll | win32::dialogStyle::tabStop;
// An auto check box toggles itself on a click, so no handler has to flip its state.
constexpr std::uint32_t kCheck = button::autoCheckBox | win32::dialogStyle::tabStop;

ControlTemplate control(std::uint32_t id, const char* className, std::uint32_t style, const char* text, int x, int y,
                        int width, int height)
{
    // The template holds edges, not sizes: the name field at 16, 16 with size 153 by 12 becomes
    // left 16, top 16, right 169, bottom 28.
    return {id, className, style, text, {x, y, x + width, y + height}};
}

DialogTemplate editName()
{
    DialogTemplate t;
    t.caption = "Edit Name";
    t.width = 186;
    t.height = 68;
    t.controls = {
        control(1100, cls::edit, kField, "", 16, 16, 153, 12),
        control(win32::idOk, cls::button, button::defaultPushButton | win32::dialogStyle::tabStop, "OK", 15, 42, 50, 14),
        control(win32::idCancel, cls::button, button::pushButton | win32::dialogStyle::tabStop, "Cancel", 119, 42, 50,
                14),
    };
    return t;
}

// Ids 1101 to 1110 are the constants of wsEditorOptionsDialog; a number changed on one side only
// cuts that setting off from its control.
DialogTemplate editorOptions()
{
    DialogTemplate t;
    t.caption = "Editor Options";
    t.width = 200;
    t.height = 172;
    t.controls = {
        control(kNoId, cls::button, button::groupBox, "Snap to ground", 7, 7, 186, 56),
        control(1102, cls::button, kCheck, "Lock item edit to terrain height", 14, 18, 170, 10),
        control(1103, cls::button, kCheck, "Lock item direction to surface normal", 14, 30, 170, 10),
        control(kNoId, cls::staticText, 0, "Height Offset", 14, 45, 60, 8),
        control(1101, cls::edit, kField, "", 80, 43, 60, 12),
        control(kNoId, cls::button, button::groupBox, "Snap to grid", 7, 68, 186, 48),
        control(kNoId, cls::staticText, 0, "Axis", 14, 80, 30, 8),
        control(1104, cls::button, kCheck, "X", 50, 79, 20, 10),
        control(1105, cls::button, kCheck, "Y", 75, 79, 20, 10),
        control(1106, cls::button, kCheck, "Z", 100, 79, 20, 10),
        control(kNoId, cls::staticText, 0, "Grid Spacing", 14, 98, 50, 8),
        control(1108, cls::edit, kField, "", 70, 96, 36, 12),
        control(1109, cls::edit, kField, "", 110, 96, 36, 12),
        control(1110, cls::edit, kField, "", 150, 96, 36, 12),
        control(kNoId, cls::button, button::groupBox, "Snap Items Together Distance", 7, 120, 186, 28),
        control(1107, cls::edit, kField, "", 14, 131, 60, 12),
        control(win32::idOk, cls::button, button::defaultPushButton | win32::dialogStyle::tabStop, "OK", 40, 152, 50,
                14),
        control(win32::idCancel, cls::button, button::pushButton | win32::dialogStyle::tabStop, "Cancel", 110, 152, 50,
                14),
    };
    return t;
}

// Only the two buttons are fixed. The grid depends on the values being edited, so
// wsEditParametersDialog supplies its own controls above them.
DialogTemplate editParameters()
{
    DialogTemplate t;
    t.caption = "Edit AI Parameters";
    t.width = 320;
    t.height = 220;
    t.controls = {
        control(win32::idOk, cls::button, button::defaultPushButton | win32::dialogStyle::tabStop, "Ok", 9, 200, 50, 14),
        control(win32::idCancel, cls::button, button::pushButton | win32::dialogStyle::tabStop, "Cancel", 63, 200, 50,
                14),
    };
    return t;
}

// The marker editor's two dialogs.
constexpr std::uint32_t kMarkerTypeBox =
    win32::comboStyle::dropDown | win32::comboStyle::sort | win32::dialogStyle::tabStop;

// Three number fields in a row under a group frame.
void addMarkerFields(DialogTemplate& t, const char* caption, const std::uint32_t (&ids)[3], int y)
{
    t.controls.push_back(control(kNoId, cls::button, button::groupBox, caption, 7, y, 206, 30));
    // The fields start at x 14, 80 and 146; the last ends at 206, inside the frame's right edge at
    // 213.
    for (int i = 0; i < 3; ++i)
        t.controls.push_back(control(ids[i], cls::edit, kField, "", 14 + i * 66, y + 12, 60, 12));
}

// The two standard ids also matter for the keyboard: Enter presses the default button and Escape
// sends idCancel.
void addMarkerButtons(DialogTemplate& t, int y)
{
    t.controls.push_back(control(win32::idOk, cls::button, button::defaultPushButton | win32::dialogStyle::tabStop,
                                 "OK", 40, y, 50, 14));
    t.controls.push_back(
        control(win32::idCancel, cls::button, button::pushButton | win32::dialogStyle::tabStop, "Cancel", 130, y, 50, 14));
}

DialogTemplate markerEditor()
{
    DialogTemplate t;
    t.caption = "Marker Editor";
    t.width = 220;
    t.height = 190;
    t.controls = {
        control(kNoId, cls::button, button::groupBox, "Marker Name", 7, 7, 206, 30),
        control(1022, cls::edit, kField, "", 14, 19, 192, 12),
    };
    // The ids run in field order from left to right and are not ascending, so sorting them would
    // swap the fields.
    addMarkerFields(t, "Position", {1021, 1019, 1020}, 42);
    addMarkerFields(t, "Absolute Set: Pitch, Yaw, Roll (Degrees)", {1028, 1026, 1027}, 77);
    t.controls.push_back(control(kNoId, cls::staticText, 0, "Type", 7, 116, 30, 8));
    // The height of 80 includes the opened list, which is why the box may reach past the dialog's
    // height of 190.
    t.controls.push_back(control(1023, cls::comboBox, kMarkerTypeBox, "", 40, 114, 173, 80));
    addMarkerButtons(t, 168);
    return t;
}

// Ids 1027 and 1028 also occur in the marker editor, where they are angle fields. Ids need to be
// unique within one template only, so code for one dialog can't be reused on the other unchanged.
DialogTemplate editMultipleMarkers()
{
    DialogTemplate t;
    t.caption = "Edit Multiple Markers";
    t.width = 220;
    t.height = 155;
    addMarkerFields(t, "Position Offset Changes", {1028, 1029, 1030}, 7);
    addMarkerFields(t, "Absolute Set: Pitch, Yaw, Roll (Degrees)", {1033, 1031, 1032}, 42);
    t.controls.push_back(control(kNoId, cls::staticText, 0, "Type", 7, 81, 30, 8));
    t.controls.push_back(control(1027, cls::comboBox, kMarkerTypeBox, "", 40, 79, 173, 80));
    addMarkerButtons(t, 133);
    return t;
}

} // namespace

namespace wsEditorDialogResources
{

void registerAll()
{
    win32::registerDialogTemplate(kEditorOptions, editorOptions());
    win32::registerDialogTemplate(kEditName, editName());
    win32::registerDialogTemplate(kEditParameters, editParameters());
    win32::registerDialogTemplate(kMarkerEditor, markerEditor());
    win32::registerDialogTemplate(kEditMultipleMarkers, editMultipleMarkers());
}

} // namespace wsEditorDialogResources
