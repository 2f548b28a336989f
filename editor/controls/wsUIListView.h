// A report list view: the editors' lists of items with a 32-bit-or-wider
// application value ("param") per item. Made at 16, 300, 320 by 80; every
// call on a wrapper without a control does nothing and reports failure.
#pragma once

#include "framework/shell/wsWindow.h"

class wsUIListView : public wsWindow
{
public:
    bool create(const wsWindow* parent, int itemCount);
    bool insertColumn(int index, const char* text, int width, bool rightAligned);
    bool insertItem(int index, const char* text, win32::LParam param);
    bool setItemText(int item, int subItem, const char* text);
    // At most size - 1 characters and the terminator; "" when there is no such item.
    bool getItemText(int item, int subItem, char* buffer, int size) const;
    win32::LParam getItemParam(int index) const; // 0 for no item
    bool setItemParam(int index, win32::LParam param);
    int getItemCount() const;
    int getSelectedCount() const;
    int getNextSelected(int start) const; // after start; -1 searches from the first; -1 when none
    bool isSelected(int index) const;
    bool setSelected(int index, bool on);
    bool findParam(win32::LParam param, int& index) const;
    // The first item whose param is greater; the item count when none is.
    int insertionIndex(win32::LParam param) const;
    bool deleteItem(int index);
    bool deleteAll();
    bool update();
    bool ensureVisible(int index);
    bool setItemCount(int count);
};
