/*
 * Builds the two marker dialogs as in-memory templates and registers them under the ids from the
 * header. registerAll calls one builder per dialog; the builder sets caption and size, then
 * appends its controls through the shared helpers. No state is kept between calls. The order of
 * appending matters, because Windows moves the keyboard focus through tab-stop controls in
 * template order.
 */
#include "editor/markers/wsMarkerDialogResources.h"

#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"

namespace
{

using win32::ControlTemplate;
using win32::DialogTemplate;
namespace button = win32::buttonStyle;
namespace cls = win32::controlClass;

constexpr std::uint32_t kNoId = 0xFFFF; // labels and group frames
constexpr std::uint32_t kField = win32::style::border | win32::editStyle::autoHScroll | win32::dialogStyle::tabStop;
constexpr std::uint32_t kTypeBox =
    win32::comboStyle::dropDown | win32::comboStyle::sort | win32::dialogStyle::tabStop;

// Takes a position and a size but stores edges: 14, 19, 192, 12 becomes left 14, top 19, right
// 206, bottom 31.
ControlTemplate control(std::uint32_t id, const char* className, std::uint32_t style, const char* text, int x, int y,
                        int width, int height)
{
    return {id, className, style, text, {x, y, x + width, y + height}};
}

// Three number fields in a row under a group frame.
void addTriple(DialogTemplate& t, const char* caption, const std::uint32_t (&ids)[3], int y)
{
    t.controls.push_back(control(kNoId, cls::button, button::groupBox, caption, 7, y, 206, 30));
    // With a step of 66 the fields span 14-74, 80-140 and 146-206, inside the frame's 7-213. Ids
    // go left to right in the order given, which need not be ascending.
    for (int i = 0; i < 3; ++i)
        t.controls.push_back(control(ids[i], cls::edit, kField, "", 14 + i * 66, y + 12, 60, 12));
}

void addButtons(DialogTemplate& t, int y)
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
    addTriple(t, "Position", {1021, 1019, 1020}, 42);
    addTriple(t, "Absolute Set: Pitch, Yaw, Roll (Degrees)", {1028, 1026, 1027}, 77);
    t.controls.push_back(control(kNoId, cls::staticText, 0, "Type", 7, 116, 30, 8));
    // The height of 80 includes the dropped-down list, so it may reach past the buttons below.
    t.controls.push_back(control(1023, cls::comboBox, kTypeBox, "", 40, 114, 173, 80));
    addButtons(t, 168);
    return t;
}

DialogTemplate editMultipleMarkers()
{
    DialogTemplate t;
    t.caption = "Edit Multiple Markers";
    t.width = 220;
    t.height = 155;
    addTriple(t, "Position Offset Changes", {1028, 1029, 1030}, 7);
    addTriple(t, "Absolute Set: Pitch, Yaw, Roll (Degrees)", {1033, 1031, 1032}, 42);
    t.controls.push_back(control(kNoId, cls::staticText, 0, "Type", 7, 81, 30, 8));
    // Ids are unique only within one dialog: 1027 is the type box here but an angle field in the
    // other template.
    t.controls.push_back(control(1027, cls::comboBox, kTypeBox, "", 40, 79, 173, 80));
    addButtons(t, 133);
    return t;
}

} // namespace

namespace wsMarkerDialogResources
{

void registerAll()
{
    win32::registerDialogTemplate(kMarkerEditor, markerEditor());
    win32::registerDialogTemplate(kEditMultipleMarkers, editMultipleMarkers());
}

} // namespace wsMarkerDialogResources
