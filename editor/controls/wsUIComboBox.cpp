/*
 * Passes combo box calls on to the platform's functions with the control's handle, and turns
 * negative results into false or 0 where a caller needs to know. Calls that take an index by
 * reference change it only on success.
 */
#include "editor/controls/wsUIComboBox.h"

#include "platform/win32/Controls.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int kX = 20;
constexpr int kY = 20;
constexpr int kUIComboBoxWidth = 320;
constexpr int kUIComboBoxHeight = 240;
} // namespace

bool wsUIComboBox::create(const wsWindow* parent, std::uint32_t style, int id)
{
    if (parent == nullptr)
        return false;
    return createOfClass(parent, static_cast<std::uint32_t>(id), style, enArea2d(kX, kY, kUIComboBoxWidth, kUIComboBoxHeight), "",
                         win32::controlClass::comboBox);
}

int wsUIComboBox::addString(const char* text)
{
    // A negative failure code becomes 0, which is also the index of the first item.
    return std::max(0, win32::comboAddString(handle(), text ? text : ""));
}

void wsUIComboBox::reset()
{
    win32::comboReset(handle());
}

bool wsUIComboBox::setSelection(int index)
{
    win32::comboSetSelection(handle(), index);
    return true;
}

bool wsUIComboBox::getSelection(int& index) const
{
    const int selection = win32::comboSelection(handle());
    // A negative selection means that no item is selected.
    if (selection < 0)
        return false;
    index = selection;
    return true;
}

bool wsUIComboBox::getItemText(int& index, char* buffer, int size) const
{
    const auto text = win32::comboItemText(handle(), index);
    if (!text || !copyText(*text, buffer, size))
        return false;
    // The length is that of the whole text, even when the copy was cut: "alpha" read into 4 bytes
    // gives "alp" and 5.
    index = static_cast<int>(text->size());
    return true;
}

bool wsUIComboBox::selectString(int& index, const char* text)
{
    // A null text is searched as an empty one.
    const int found = win32::comboSelectPrefix(handle(), index, text ? text : "");
    if (found < 0)
        return false;
    index = found;
    return true;
}

std::uintptr_t wsUIComboBox::getItemData(int index) const
{
    return win32::comboItemData(handle(), index);
}

int wsUIComboBox::getCount() const
{
    return win32::comboCount(handle());
}

void wsUIComboBox::setItemData(int index, std::uintptr_t data)
{
    win32::comboSetItemData(handle(), index, data);
}

void wsUIComboBox::deleteString(int index)
{
    win32::comboDelete(handle(), index);
}

void wsUIComboBox::setDroppedWidth(int width)
{
    win32::comboSetDroppedWidth(handle(), width);
}

void wsUIComboBox::setItemHeight(int height)
{
    win32::comboSetItemHeight(handle(), height);
}
