// Small reads and fills of the egg dialogs' combo boxes and flag boxes, by
// control id, shared by the single-egg and the multiple-egg dialog.
#pragma once

#include "core/text/enName.h"

#include <cstdint>
#include <string>

class wsResourceNameList;
class wsUIDialog;

namespace wsEggDialogFields
{
inline constexpr const char* kRedundantSlot = "__Redundant_Slot";
inline constexpr const char* kNoGraphic = "__No_Graphic";
inline constexpr const char* kNotSet = "__Not_Set";

// The text of the selected item; "" when none is selected.
std::string comboText(const wsUIDialog& dialog, int id);
// Selects the first item whose text is exactly the text; item 0 when none is.
void selectText(wsUIDialog& dialog, int id, const char* text);
// Empties the box, adds the first item (when given) and the catalogue's names.
void fillCatalogue(wsUIDialog& dialog, int id, const char* first, const wsResourceNameList* catalogue);
// The behaviour slot's box: the leading items, then every registered
// behaviour whose prototype's index (its preferred slot) is the slot or -1.
void fillSlotBox(wsUIDialog& dialog, int slot, bool withNotSet);
// The name a picked catalogue text stands for: none for the "no graphic"
// text, else the text as a resource path.
enName resourceName(const std::string& text);

void setFlag(wsUIDialog& dialog, int id, std::uint8_t byte, std::uint8_t bit);
void readFlag(const wsUIDialog& dialog, int id, std::uint8_t& byte, std::uint8_t bit);
} // namespace wsEggDialogFields
