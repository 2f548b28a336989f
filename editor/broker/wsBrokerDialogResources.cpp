/*
 * Builds the two dialog templates in memory and registers them under their ids, so that a dialog
 * can later be created from the id alone. registerAll() has to run before that; the branch dialog
 * calls it at the start of each run.
 */
#include "editor/broker/wsBrokerDialogResources.h"

#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"

namespace
{

using win32::ControlTemplate;
using win32::DialogTemplate;
namespace button = win32::buttonStyle;
namespace cls = win32::controlClass;

constexpr std::uint32_t kTab = win32::dialogStyle::tabStop;

// Takes a width and height but stores right and bottom edges: the Ok button at 9, 138 sized 50 by
// 14 becomes {9, 138, 59, 152}.
ControlTemplate control(int id, const char* className, std::uint32_t style, const char* text, int x, int y, int width,
                        int height)
{
    return {static_cast<std::uint32_t>(id), className, style, text, {x, y, x + width, y + height}};
}

// The places are those of a value without a matrix; the dialog moves them per type.
DialogTemplate editBrokerValue()
{
    using namespace wsBrokerDialogResources;
    DialogTemplate t;
    t.caption = "Edit Broker Value";
    t.width = 234;
    t.height = 247;
    t.cancelId = kCancel;
    t.controls = {
        control(kSaveWithGame, cls::button, button::autoCheckBox | kTab, "Save broker entry with .xml game file:", 9,
                98, 160, 10),
        control(kSaveWithPlayerState, cls::button, button::autoCheckBox | kTab, "Save with Player State", 37, 108, 120,
                10),
        control(kSaveWithOptions, cls::button, button::autoCheckBox | kTab, "Save with Options", 37, 118, 120, 10),
        control(kOk, cls::button, button::defaultPushButton | kTab, "Ok", 9, 138, 50, 14),
        control(kCancel, cls::button, button::pushButton | kTab, "Cancel", 63, 138, 50, 14),
        control(kEditXml, cls::button, button::pushButton | kTab, "Edit XML", 138, 138, 50, 14),
    };
    return t;
}

DialogTemplate editBrokerBranch()
{
    using namespace wsBrokerDialogResources;
    DialogTemplate t;
    t.caption = "Edit Broker Branch Properties";
    t.width = 154;
    t.height = 108;
    t.cancelId = kCancel;
    // Three-state boxes, unlike the check boxes of the value dialog, because the entries of a
    // branch may differ; the third state stands for leaving each entry's flag alone.
    t.controls = {
        control(kSaveWithGame, cls::button, button::autoThreeState | kTab, "Save broker entry with .xml game file:", 9,
                30, 140, 10),
        control(kSaveWithPlayerState, cls::button, button::autoThreeState | kTab, "Save with Player State", 9, 44,
                140, 10),
        control(kSaveWithOptions, cls::button, button::autoThreeState | kTab, "Save with Options", 9, 58, 140, 10),
        control(kOk, cls::button, button::defaultPushButton | kTab, "Ok", 9, 84, 50, 14),
        control(kCancel, cls::button, button::pushButton | kTab, "Cancel", 95, 84, 50, 14),
    };
    return t;
}

} // namespace

namespace wsBrokerDialogResources
{

void registerAll()
{
    // Both are built anew on each call, so callers need not know whether an earlier one was made.
    win32::registerDialogTemplate(kEditBrokerValue, editBrokerValue());
    win32::registerDialogTemplate(kEditBrokerBranch, editBrokerBranch());
}

} // namespace wsBrokerDialogResources
