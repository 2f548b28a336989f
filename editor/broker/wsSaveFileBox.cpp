/*
 * Keeps the broker's save-file names in an editable combo box and reads the chosen one back. The
 * calls build on each other: the window is created first, then filled, and only then can a name be
 * selected, because the match runs over the items already in the list. Reading tries the field's
 * text first and the list's selection second.
 */
#include "editor/broker/wsSaveFileBox.h"

#include "core/broker/enBroker.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"

#include <strings.h>

bool wsSaveFileBox::create(const wsWindow* parent, int id, int x, int y, int width)
{
    const std::uint32_t style = win32::style::child | win32::style::border | win32::style::vScroll |
                                win32::comboStyle::dropDown | win32::comboStyle::sort;
    if (!wsUIComboBox::create(parent, style, id))
        return false;
    // A combo box's height includes its dropped list, so the rows are added to the field's height;
    // without them the list would have no room to open.
    moveResize(x, y, width, win32::controlMetrics::comboFieldHeight + kListRows * win32::controlMetrics::rowHeight);
    return true;
}

void wsSaveFileBox::fill(const enBroker& broker)
{
    reset();
    for (enName name : broker.getSaveFiles())
    {
        const char* text = name.getText();
        addString(text ? text : "");
    }
}

void wsSaveFileBox::select(enName name)
{
    const char* wanted = name.getText();
    const int count = getCount();
    // A name without text skips the search and ends on the first item.
    for (int index = 0; wanted && index < count; ++index)
    {
        const auto item = win32::comboItemText(handle(), index);
        if (item && strcasecmp(item->c_str(), wanted) == 0)
        {
            setSelection(index);
            return;
        }
    }
    setSelection(0);
}

std::string wsSaveFileBox::text() const
{
    char typed[kMaxText + 1];
    getText(typed, sizeof typed);
    if (typed[0] != '\0')
        return typed;
    int index = 0;
    if (!getSelection(index))
        return {};
    char picked[kMaxText + 1];
    if (!getItemText(index, picked, sizeof picked))
        return {};
    return picked;
}

void wsSaveFileBox::onCommand(unsigned code)
{
    if (code == win32::commandCode::comboSelectionChanged)
        win32::setWindowText(handle(), "");
}
