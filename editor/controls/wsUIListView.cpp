/*
 * Wraps a report-style list control. Each call goes to the win32 list helpers with this window's
 * handle, and their results come back as plain bools, counts and zeroes. Creation builds the
 * control first and then passes on the item count. The two searches, for an equal param and for a
 * greater one, walk the rows through getItemCount and getItemParam, so their cost grows with the
 * length of the list.
 */
#include "editor/controls/wsUIListView.h"

#include "platform/win32/Controls.h"

#include <algorithm>
#include <optional>
#include <string>

namespace
{
constexpr int kUIListViewX = 16;
constexpr int kUIListViewY = 300;
constexpr int kUIListViewWidth = 320;
constexpr int kUIListViewHeight = 80;
} // namespace

bool wsUIListView::create(const wsWindow* parent, int itemCount)
{
    const std::uint32_t style = win32::style::child | win32::style::border | win32::listViewStyle::report;
    if (!createOfClass(parent, 0, style, enArea2d(kUIListViewX, kUIListViewY, kUIListViewWidth, kUIListViewHeight),
                       "wsUIListView", win32::controlClass::listView))
        return false;
    // Needs the handle made just above. The result is dropped, so create still returns true if the
    // count is refused.
    setItemCount(itemCount);
    return true;
}

bool wsUIListView::insertColumn(int index, const char* text, int width, bool rightAligned)
{
    return win32::listInsertColumn(handle(), index, text ? text : "", width, rightAligned) != -1;
}

bool wsUIListView::insertItem(int index, const char* text, win32::LParam param)
{
    return win32::listInsertItem(handle(), index, text ? text : "", param) != -1;
}

bool wsUIListView::setItemText(int item, int subItem, const char* text)
{
    return win32::listSetItemText(handle(), item, subItem, text ? text : "");
}

bool wsUIListView::getItemText(int item, int subItem, char* buffer, int size) const
{
    const std::optional<std::string> text = win32::listItemText(handle(), item, subItem);
    // The copy runs first, with "" for a missing item, so the buffer is filled either way;
    // has_value then turns the missing item into false.
    return copyText(text.value_or(""), buffer, size) && text.has_value();
}

win32::LParam wsUIListView::getItemParam(int index) const
{
    // A stored 0 and a missing item look the same to the caller.
    return win32::listItemParam(handle(), index).value_or(0);
}

bool wsUIListView::setItemParam(int index, win32::LParam param)
{
    return win32::listSetItemParam(handle(), index, param);
}

int wsUIListView::getItemCount() const
{
    return win32::listCount(handle());
}

int wsUIListView::getSelectedCount() const
{
    return win32::listSelectedCount(handle());
}

int wsUIListView::getNextSelected(int start) const
{
    return win32::listNextSelected(handle(), start);
}

bool wsUIListView::isSelected(int index) const
{
    return win32::listIsSelected(handle(), index);
}

bool wsUIListView::setSelected(int index, bool on)
{
    return win32::listSetSelected(handle(), index, on);
}

// The first match wins among duplicates, and index is left untouched when the result is false.
bool wsUIListView::findParam(win32::LParam param, int& index) const
{
    const int count = getItemCount();
    for (int i = 0; i < count; ++i)
    {
        if (getItemParam(i) == param)
        {
            index = i;
            return true;
        }
    }
    return false;
}

// Keeps a list sorted if its params already ascend: with 10, 20, 20, 30, a param of 20 gives 3,
// behind its equals, and 40 gives 4.
int wsUIListView::insertionIndex(win32::LParam param) const
{
    const int count = getItemCount();
    for (int i = 0; i < count; ++i)
    {
        if (getItemParam(i) > param)
            return i;
    }
    return count;
}

bool wsUIListView::deleteItem(int index)
{
    return win32::listDelete(handle(), index);
}

bool wsUIListView::deleteAll()
{
    return win32::listDeleteAll(handle());
}

bool wsUIListView::update()
{
    return win32::listRedraw(handle());
}

bool wsUIListView::ensureVisible(int index)
{
    return win32::listEnsureVisible(handle(), index);
}

bool wsUIListView::setItemCount(int count)
{
    return win32::listSetItemCount(handle(), count);
}
