/*
 * Builds the egg dialogs' templates in memory and registers them by id, so that they can be
 * created without a resource script. Small helpers append controls to a DialogTemplate, and one
 * function for each dialog or tab page puts them together. The control ids are the contract with
 * the dialog code, which finds its controls by id and counts upward from the first id of a triple
 * or a slot row. Pages and the multiple-egg dialog reuse the same ids for the same kind of value.
 * registerAll has to run before any of these templates is used.
 */
#include "editor/egg/wsEggDialogResources.h"

#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"

#include <string>

namespace
{

using win32::ControlTemplate;
using win32::DialogTemplate;
namespace button = win32::buttonStyle;
namespace cls = win32::controlClass;
using namespace wsEggDialogResources;

// Shared by all plain labels, so none of them can be addressed singly. A text that is set at run
// time, such as a slot's number, needs an id of its own.
constexpr std::uint32_t kEggDialogResourcesNoId = 0xFFFF; // labels and group frames
constexpr std::uint32_t kEggDialogResourcesField = win32::style::border | win32::editStyle::autoHScroll | win32::dialogStyle::tabStop;
constexpr std::uint32_t kEggDialogResourcesCheck = button::autoCheckBox | win32::dialogStyle::tabStop;
// Cycles through clear, ticked and indeterminate. The multiple-egg dialog needs the third state
// for "no change"; the single-egg pages use the two-state style.
constexpr std::uint32_t kThreeState = button::autoThreeState | win32::dialogStyle::tabStop;
// A drop-down list takes no typed text, so the choice is one of the filled entries or nothing.
constexpr std::uint32_t kChoice = win32::comboStyle::dropDownList | win32::dialogStyle::tabStop;
constexpr std::uint32_t kPush = button::pushButton | win32::dialogStyle::tabStop;

// Sizes in dialog units.
constexpr int kPageWidth = 300;
// The page must hold its lowest control: the "Egg Group" field on the egg page ends at 136 + 12 =
// 148.
constexpr int kPageHeight = 180;
constexpr int kComboWidth = 150;
// While the list is closed only the field shows, so other controls may sit inside this height.
constexpr int kComboDrop = 110; // the field and its dropped list
constexpr int kEggDialogResourcesNumberWidth = 45;
constexpr int kEggDialogResourcesFieldHeight = 12;
constexpr int kCheckHeight = 10;

ControlTemplate eggDialogResourcesControl(std::uint32_t id, const char* className, std::uint32_t style, const char* text, int x, int y,
                        int width, int height)
{
    // Callers give a position and a size, but the template stores edges: 60 by 10 at (8, 86)
    // becomes {8, 86, 68, 96}.
    return {id, className, style, text, {x, y, x + width, y + height}};
}

ControlTemplate label(const char* text, int x, int y, int width)
{
    return eggDialogResourcesControl(kEggDialogResourcesNoId, cls::staticText, 0, text, x, y, width, 8);
}

// Three number fields side by side: x, y, z or pitch, yaw, roll.
void addTriple(DialogTemplate& t, int firstId, int x, int y)
{
    // The three ids must be consecutive, in the order of the fields. The multiple-egg dialog reads
    // kPositionX, + 1 and + 2 as x, y and z, and the heading above the angles promises pitch, yaw,
    // roll. With x = 60 the fields start at 60, 110 and 160.
    for (int i = 0; i < 3; ++i)
        t.controls.push_back(eggDialogResourcesControl(static_cast<std::uint32_t>(firstId + i), cls::edit, kEggDialogResourcesField, "",
                                     x + i * (kEggDialogResourcesNumberWidth + 5), y, kEggDialogResourcesNumberWidth, kEggDialogResourcesFieldHeight));
}

// Four behaviour slots, one row each: label, combo box and "Edit...".
void addSlots(DialogTemplate& t, int top)
{
    // The count has to agree with enEgg::kSlotCount, because the dialog fills a label and a combo
    // box for each slot.
    for (int slot = 0; slot < 4; ++slot)
    {
        // Rows are 18 units apart: from top 8 they start at 8, 26, 44 and 62, and the last button
        // ends at 75, above the check boxes at 86. From top 150 the last one ends at 217, above OK
        // at 228.
        const int y = top + slot * 18;
        // Left empty here; the multiple-egg dialog writes the slot number into it on opening. It
        // sits 2 units lower so that its text lines up with the combo box.
        t.controls.push_back(
            eggDialogResourcesControl(static_cast<std::uint32_t>(kSlotLabel + slot), cls::staticText, 0, "", 8, y + 2, 10, 8));
        t.controls.push_back(eggDialogResourcesControl(static_cast<std::uint32_t>(kSlotCombo + slot), cls::comboBox, kChoice, "", 22, y,
                                     kComboWidth, kComboDrop));
        t.controls.push_back(
            eggDialogResourcesControl(static_cast<std::uint32_t>(kSlotEdit + slot), cls::button, kPush, "Edit...", 178, y, 40, 13));
    }
}

DialogTemplate page()
{
    DialogTemplate t;
    // A child window lives inside the dialog that shows it, where a page belongs; the two dialogs
    // keep the template's default style.
    t.style = win32::style::child;
    t.width = kPageWidth;
    t.height = kPageHeight;
    return t;
}

DialogTemplate eggPage()
{
    DialogTemplate t = page();
    addSlots(t, 8);
    t.controls.push_back(eggDialogResourcesControl(kFreezable, cls::button, kEggDialogResourcesCheck, "Freezable", 8, 86, 60, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kHitable, cls::button, kEggDialogResourcesCheck, "Hitable", 72, 86, 50, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kUseEn2d, cls::button, kEggDialogResourcesCheck, "Use en2D", 126, 86, 60, kCheckHeight));
    t.controls.push_back(label("Draw Priority (0-6)", 8, 106, 80));
    t.controls.push_back(eggDialogResourcesControl(kDrawPriority, cls::edit, kEggDialogResourcesField, "", 92, 104, 30, kEggDialogResourcesFieldHeight));
    t.controls.push_back(label("Tick Priority (0-6)", 8, 122, 80));
    t.controls.push_back(eggDialogResourcesControl(kTickPriority, cls::edit, kEggDialogResourcesField, "", 92, 120, 30, kEggDialogResourcesFieldHeight));
    t.controls.push_back(label("Egg Group", 8, 138, 80));
    t.controls.push_back(eggDialogResourcesControl(kEggGroup, cls::edit, kEggDialogResourcesField, "", 92, 136, 30, kEggDialogResourcesFieldHeight));
    return t;
}

// The part flags both part pages show, from the row's top.
void addPartFlags(DialogTemplate& t, int y)
{
    // Shared by both part pages with the same ids, so the two must not be looked up through one
    // parent at the same time. The row ends at 175 + 60 = 235, within the page's width.
    t.controls.push_back(eggDialogResourcesControl(kVisible, cls::button, kEggDialogResourcesCheck, "Visible", 8, y, 50, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kZBuffered, cls::button, kEggDialogResourcesCheck, "Z-buffered", 62, y, 55, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kDraw2d, cls::button, kEggDialogResourcesCheck, "Draw 2D", 121, y, 50, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kInterpolated, cls::button, kEggDialogResourcesCheck, "Interpolated", 175, y, 60, kCheckHeight));
}

DialogTemplate en3dPage()
{
    DialogTemplate t = page();
    t.controls.push_back(label("Model", 8, 8, 30));
    // The en2d page uses this id for its image list and the multiple-egg dialog for its own model
    // box, so code working on it must hold the right dialog or page.
    t.controls.push_back(eggDialogResourcesControl(kModelCombo, cls::comboBox, kChoice, "", 60, 6, 200, kComboDrop));
    t.controls.push_back(label("Position", 8, 30, 50));
    addTriple(t, kPositionX, 60, 28);
    t.controls.push_back(label("Absolute Set: Pitch, Yaw, Roll (Degrees)", 8, 48, 200));
    addTriple(t, kPitch, 60, 60);
    addPartFlags(t, 84);
    return t;
}

DialogTemplate en2dPage()
{
    DialogTemplate t = page();
    // The group style on the first radio button opens the group, and the second joins it by
    // following directly. Picking one then clears the other, and the tab key has a single stop for
    // the pair.
    t.controls.push_back(eggDialogResourcesControl(kImageList, cls::button,
                                 button::autoRadioButton | win32::dialogStyle::group | win32::dialogStyle::tabStop,
                                 ".gxp", 8, 8, 40, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kImageBank, cls::button, button::autoRadioButton, ".gxb", 52, 8, 40, kCheckHeight));
    t.controls.push_back(label("Image No.:", 100, 9, 40));
    t.controls.push_back(eggDialogResourcesControl(kImageNumber, cls::edit, kEggDialogResourcesField, "", 144, 7, 40, kEggDialogResourcesFieldHeight));
    t.controls.push_back(label("Image", 8, 28, 30));
    t.controls.push_back(eggDialogResourcesControl(kModelCombo, cls::comboBox, kChoice, "", 60, 26, 200, kComboDrop));
    t.controls.push_back(label("Position", 8, 50, 50));
    addTriple(t, kPositionX, 60, 48);
    t.controls.push_back(label("Absolute Set: Pitch, Yaw, Roll (Degrees)", 8, 66, 200));
    addTriple(t, kPitch, 60, 78);
    addPartFlags(t, 100);
    // Found on this page only, so it stands apart from the flags both part pages share.
    t.controls.push_back(eggDialogResourcesControl(kGlobal2d, cls::button, kEggDialogResourcesCheck, "2D Global", 8, 114, 50, kCheckHeight));
    return t;
}

void addOkCancel(DialogTemplate& t, int y)
{
    // The standard ids and the default button style let Enter act as OK and Escape as Cancel
    // through the system's dialog handling.
    t.controls.push_back(eggDialogResourcesControl(win32::idOk, cls::button, button::defaultPushButton | win32::dialogStyle::tabStop,
                                 "OK", 8, y, 50, 14));
    t.controls.push_back(eggDialogResourcesControl(win32::idCancel, cls::button, kPush, "Cancel", 64, y, 50, 14));
}

DialogTemplate editEgg()
{
    DialogTemplate t;
    t.caption = "Edit EGG properties";
    // At 7 pixels to 4 horizontal units, 330 units make 577 pixels, which leaves 569 for the tab
    // control.
    t.width = 330;  // 577 pixels: the tab control fills it less 8
    t.height = 256; // the 365-pixel tab control, then the buttons
    // The template holds just the two buttons; the tab control and its pages are separate windows
    // of the dialog class. The buttons end at 232 + 14 = 246, inside the height of 256.
    addOkCancel(t, 232);
    return t;
}

DialogTemplate editMultipleEggs()
{
    DialogTemplate t;
    t.caption = "Edit Multiple EGG properties";
    t.width = 300;
    t.height = 250;
    t.controls.push_back(label("Model", 8, 8, 30));
    t.controls.push_back(eggDialogResourcesControl(kModelCombo, cls::comboBox, kChoice, "", 60, 6, 200, kComboDrop));
    t.controls.push_back(label("Position Offset Changes", 8, 26, 120));
    addTriple(t, kPositionX, 60, 36);
    t.controls.push_back(label("Absolute Set: Pitch, Yaw, Roll (Degrees)", 8, 54, 200));
    addTriple(t, kPitch, 60, 64);
    // All six flag boxes are three-state here, since a box has to be able to say "leave it". Each
    // needs a row in the dialog's flag table, or its state is never read.
    t.controls.push_back(eggDialogResourcesControl(kFreezable, cls::button, kThreeState, "Freezable", 8, 84, 55, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kZBuffered, cls::button, kThreeState, "Z-buffered", 66, 84, 55, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kDraw2d, cls::button, kThreeState, "Draw 2D", 124, 84, 50, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kVisible, cls::button, kThreeState, "Visible", 8, 98, 55, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kInterpolated, cls::button, kThreeState, "Interpolated", 66, 98, 60, kCheckHeight));
    t.controls.push_back(eggDialogResourcesControl(kHitable, cls::button, kThreeState, "Hitable", 130, 98, 50, kCheckHeight));
    t.controls.push_back(label("Draw Priority (0-6)", 8, 116, 80));
    t.controls.push_back(eggDialogResourcesControl(kDrawPriority, cls::edit, kEggDialogResourcesField, "", 92, 114, 30, kEggDialogResourcesFieldHeight));
    t.controls.push_back(label("Tick Priority (0-6)", 8, 132, 80));
    t.controls.push_back(eggDialogResourcesControl(kTickPriority, cls::edit, kEggDialogResourcesField, "", 92, 130, 30, kEggDialogResourcesFieldHeight));
    addSlots(t, 150);
    addOkCancel(t, 228);
    return t;
}

} // namespace

namespace wsEggDialogResources
{

void registerAll()
{
    // Every template is built afresh and registered on each call; the multiple-egg dialog calls
    // this at the start of each run.
    win32::registerDialogTemplate(kEditMultipleEggs, editMultipleEggs());
    win32::registerDialogTemplate(kEditEgg, editEgg());
    win32::registerDialogTemplate(kEn3dPage, en3dPage());
    win32::registerDialogTemplate(kEn2dPage, en2dPage());
    win32::registerDialogTemplate(kEggPage, eggPage());
}

} // namespace wsEggDialogResources
