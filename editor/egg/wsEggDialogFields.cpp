/*
 * Translates between combo or flag boxes and the values behind them. The fill functions put the
 * special entries first and selectText falls back to item 0, so an unknown name shows as the
 * leading special entry; comboText and resourceName take the choice back the other way.
 */
#include "editor/egg/wsEggDialogFields.h"

#include "editor/controls/wsUIComboBox.h"
#include "editor/controls/wsUIDialog.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/files/wsResourceNameList.h"
#include "framework/entities/enAIList.h"
#include "platform/win32/Controls.h"

#include <optional>

namespace
{

// A combo box of a dialog's template, borrowed for the catalogue's fill.
class BorrowedCombo : public wsUIComboBox
{
public:
    // Adopts the window just long enough for the catalogue to fill it. The destructor swaps in
    // None before the base destructor runs, so that the control stays with its dialog.
    explicit BorrowedCombo(win32::WindowHandle combo) { adopt(combo); }
    ~BorrowedCombo() override { adopt(win32::WindowHandle::None); }
};

} // namespace

namespace wsEggDialogFields
{

std::string comboText(const wsUIDialog& dialog, int id)
{
    const win32::WindowHandle combo = dialog.getItem(id);
    const int selected = win32::comboSelection(combo);
    if (selected < 0)
        return {};
    return win32::comboItemText(combo, selected).value_or("");
}

void selectText(wsUIDialog& dialog, int id, const char* text)
{
    const win32::WindowHandle combo = dialog.getItem(id);
    // Null counts as an empty text. The comparison is exact, case included.
    const std::string wanted = text ? text : "";
    const int count = win32::comboCount(combo);
    for (int i = 0; i < count; ++i)
    {
        if (win32::comboItemText(combo, i).value_or("") == wanted)
        {
            win32::comboSetSelection(combo, i);
            return;
        }
    }
    win32::comboSetSelection(combo, 0);
}

void fillCatalogue(wsUIDialog& dialog, int id, const char* first, const wsResourceNameList* catalogue)
{
    const win32::WindowHandle combo = dialog.getItem(id);
    // Emptied first, so that filling the box again does not double its entries.
    win32::comboReset(combo);
    if (first)
        win32::comboAddString(combo, first);
    if (catalogue && combo != win32::WindowHandle::None)
    {
        BorrowedCombo borrowed(combo);
        catalogue->fillComboBox(borrowed);
    }
}

void fillSlotBox(wsUIDialog& dialog, int slot, bool withNotSet)
{
    const win32::WindowHandle combo = dialog.getItem(wsEggDialogResources::kSlotCombo + slot);
    win32::comboReset(combo);
    if (withNotSet)
        win32::comboAddString(combo, kNotSet);
    win32::comboAddString(combo, kRedundantSlot);
    const enAIList& registry = enAIList::instance();
    for (int i = 0; i < registry.getCount(); ++i)
    {
        const enAI& prototype = registry.getPrototype(i);
        // For slot 2, behaviours with index 2 or -1 are listed and one with index 0 is left out.
        if (prototype.getIndex() != slot && prototype.getIndex() != -1)
            continue;
        const char* name = prototype.getClassName().getText();
        win32::comboAddString(combo, name ? name : "");
    }
}

enName resourceName(const std::string& text)
{
    enName name;
    // The special text is compared before the conversion, since a resource path is lower-cased and
    // would no longer match.
    if (text != kNoGraphic)
        name.setFromPath(text.c_str());
    return name;
}

void setFlag(wsUIDialog& dialog, int id, std::uint8_t byte, std::uint8_t bit)
{
    dialog.setCheck(id, (byte & bit) != 0);
}

void readFlag(const wsUIDialog& dialog, int id, std::uint8_t& byte, std::uint8_t bit)
{
    // Changes one bit and keeps the rest: byte 5 with bit 4 becomes 1 when the box is clear and
    // stays 5 when it is ticked.
    byte = static_cast<std::uint8_t>(dialog.isChecked(id) ? byte | bit : byte & ~bit);
}

} // namespace wsEggDialogFields
