// A combo box with the control id the caller gives, made at 20, 20, 320 by
// 240 (the field and its dropped list); a parent is required.
#pragma once

#include "framework/shell/wsWindow.h"

#include <cstdint>

class wsUIComboBox : public wsWindow
{
public:
    bool create(const wsWindow* parent, std::uint32_t style, int id);
    int addString(const char* text); // the index; 0 when refused
    void reset();
    bool setSelection(int index);
    bool getSelection(int& index) const; // false when nothing is selected
    // The item's text (at most size - 1 characters) and, in place of the index, its length.
    bool getItemText(int& index, char* buffer, int size) const;
    // The first item after index (-1: from the top) beginning with the text,
    // without case; its index in place of the start.
    bool selectString(int& index, const char* text);
    std::uintptr_t getItemData(int index) const;
    int getCount() const; // 0 on failure
    void setItemData(int index, std::uintptr_t data);
    void deleteString(int index);
    void setDroppedWidth(int width);
    void setItemHeight(int height);
};
