// The save-file field of the broker dialogs: an editable, sorted drop-down of
// the broker's save-file names. Its text is what was typed, else the entry
// picked from the list; picking an entry drops what was typed.
#pragma once

#include "editor/controls/wsUIComboBox.h"

#include "core/text/enName.h"

#include <string>

class enBroker;

class wsSaveFileBox : public wsUIComboBox
{
public:
    static constexpr int kMaxText = 255;
    static constexpr int kListRows = 6; // rows of the dropped list below the field

    bool create(const wsWindow* parent, int id, int x, int y, int width);
    // Empties the list and adds every save-file name the broker knows, in its order.
    void fill(const enBroker& broker);
    // The item equal to the name without regard to case, else the first.
    void select(enName name);
    // At most kMaxText characters.
    std::string text() const;
    // The owner passes on the box's command notifications.
    void onCommand(unsigned code);
};
