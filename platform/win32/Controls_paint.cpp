// How the controls look: one flat look in the named colours. Grey faces,
// one-pixel frames, white fields, selections navy with white text, disabled
// text grey; text in the system font's cells.
#include "platform/win32/Controls.h"

#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/ControlPaint.h"
#include "platform/win32/internal/ControlState.h"

#include <algorithm>

namespace win32::internal {

namespace {

constexpr int textInset = 3;  // pixels from a field's frame to its text
constexpr int boxGap = 4;  // between a check box and its text
constexpr int tabPadding = 6;
constexpr int treeBox = 9;  // the +/- box
constexpr int arrowWidth = 16;  // a combo box's drop button

int textTop(int top, int height)
{
    // Splits the spare height evenly: a 20-pixel box and a 16-pixel cell start the text 2 pixels
    // below top. A box lower than the cell gives a negative offset, so the text starts above it.
    return top + (height - systemFontCell.height) / 2;
}

int textWidth(std::string_view text)
{
    // One cell per byte, so callers can centre, right-align and place the caret by arithmetic
    // alone.
    return static_cast<int>(text.size()) * systemFontCell.width;
}

Brush inkOf(WindowHandle window)
{
    return isWindowEnabled(window) ? Brush::Black : Brush::DarkGrey;
}

void text(DeviceContext dc, int x, int y, std::string_view run, Brush ink)
{
    // The colour stays set on the context, so each run sets its own; otherwise it would take the
    // ink of the run before.
    setTextColour(dc, ink);
    textOut(dc, x, y, run);
}

// A row of a list, a tree or a dropped combo: navy behind white text when selected.
void row(DeviceContext dc, const Rect& area, int textLeft, std::string_view run, bool selected, Brush ink)
{
    // The bar starts 1 pixel before the text and ends 2 after it, cut at the right edge of the
    // area. Text at 3 with five 8-pixel letters gives a bar from 2 to 45. An empty run still gets
    // a bar 3 pixels wide.
    if (selected)
        fillRect(dc, {textLeft - 1, area.top, std::min(area.right, textLeft + textWidth(run) + 2), area.bottom},
                 Brush::Navy);
    text(dc, textLeft, textTop(area.top, area.height()), run, selected ? Brush::White : ink);
}

void paintEdit(DeviceContext dc, WindowHandle window, const ControlState& state, const Rect& client)
{
    fillRect(dc, client, Brush::White);
    frameRect(dc, client, Brush::DarkGrey);
    const std::string value = getWindowText(window);
    const int y = textTop(0, client.height());
    // A text that does not fit shows its start, as a field shows a value it
    // was given, or its end while the caret types there.
    const int room = std::max(0, (client.width() - 2 * textInset) / systemFontCell.width - 1);
    const bool focused = getFocus() == window;
    const bool fromStart = !focused || state.showsStart;
    // A view into value, so the cuts below copy nothing; value must stay unchanged until the text
    // is drawn.
    const std::string_view all(value);
    // Room is one cell short of the full width, which leaves a place for the caret: 100 pixels
    // with 8-pixel cells give 94 / 8 - 1 = 10 characters. It is held at zero or more because a
    // negative count would turn into a huge one in substr.
    const bool fits = static_cast<int>(value.size()) <= room;
    const std::string_view shown = fits ? all
                                   : fromStart                           ? all.substr(0, room)
                                                                         : all.substr(value.size() - room);
    text(dc, textInset, y, shown, inkOf(window));
    // The caret stands after the last character shown. When only the start of a longer text is
    // shown, that spot is not the end of the text, so no caret is drawn.
    if (focused && (fits || !fromStart)) {
        const int caret = textInset + textWidth(shown);
        fillRect(dc, {caret, y, caret + 1, y + systemFontCell.height}, Brush::Black);
    }
}

void paintStatic(DeviceContext dc, WindowHandle window, const Rect& client)
{
    fillRect(dc, client, Brush::LightGrey);
    const std::string value = getWindowText(window);
    // Right-aligned text ends at the client's right edge. A text wider than the control gets a
    // negative x and loses its start, not its end.
    const int x = (getStyle(window) & staticStyle::right) ? client.width() - textWidth(value) : 0;
    text(dc, x, 0, value, inkOf(window));
}

void paintButton(DeviceContext dc, WindowHandle window, const ControlState& state, const Rect& client)
{
    // The type is one value within the masked bits, not a set of flags, so it is compared whole.
    // Types other than push button and group box fall through to the check box drawing at the end.
    const std::uint32_t type = getStyle(window) & buttonStyle::typeMask;
    const std::string label = getWindowText(window);
    fillRect(dc, client, Brush::LightGrey);
    if (type == buttonStyle::pushButton || type == buttonStyle::defaultPushButton) {
        frameRect(dc, client, Brush::Black);
        // A second frame, one pixel inside the first, gives the default button its thicker border.
        if (type == buttonStyle::defaultPushButton)
            frameRect(dc, {1, 1, client.right - 1, client.bottom - 1}, Brush::Black);
        text(dc, (client.width() - textWidth(label)) / 2, textTop(0, client.height()), label, inkOf(window));
        return;
    }
    if (type == buttonStyle::groupBox) {
        // The frame's top edge runs through the middle of the caption. The fill after it must come
        // second, as it wipes that edge where the caption goes: for five 8-pixel letters it clears
        // 6 to 50 and the text takes 8 to 48.
        frameRect(dc, {0, systemFontCell.height / 2, client.right, client.bottom}, Brush::DarkGrey);
        fillRect(dc, {6, 0, 6 + textWidth(label) + 4, systemFontCell.height}, Brush::LightGrey);
        text(dc, 8, 0, label, inkOf(window));
        return;
    }
    const int size = controlMetrics::checkBoxSize;
    const int top = (client.height() - size) / 2;
    const Rect box{0, top, size, top + size};
    fillRect(dc, box, Brush::White);
    frameRect(dc, box, Brush::DarkGrey);
    // 1 is ticked in black and 2 is the third state in grey; other values leave the box empty.
    if (state.check == 1)
        fillRect(dc, {3, top + 3, size - 3, top + size - 3}, Brush::Black);  // the tick
    else if (state.check == 2)
        fillRect(dc, {3, top + 3, size - 3, top + size - 3}, Brush::DarkGrey);
    text(dc, size + boxGap, textTop(0, client.height()), label, inkOf(window));
}

// Paints only the field at the top of the client area. The dropped list is a window of its own,
// painted by paintDroppedList from the same state.
void paintCombo(DeviceContext dc, WindowHandle window, const ControlState& state, const Rect& client)
{
    const int fieldHeight = controlMetrics::comboFieldHeight;
    const Rect field{0, 0, client.right, fieldHeight};
    fillRect(dc, field, Brush::White);
    frameRect(dc, field, Brush::DarkGrey);
    // Drawn after the field, so its face and frame cover the field's right end.
    const Rect arrow{client.right - arrowWidth, 0, client.right, fieldHeight};
    fillRect(dc, arrow, Brush::LightGrey);
    frameRect(dc, arrow, Brush::DarkGrey);
    // The arrow: three rows narrowing downwards.
    const int middle = (arrow.left + arrow.right) / 2;
    // Each row loses a pixel on both sides: the widths are 7, 5 and 3, at heights 8, 9 and 10.
    for (int i = 0; i < 3; ++i)
        fillRect(dc, {middle - 3 + i, 8 + i, middle + 4 - i, 9 + i}, Brush::Black);
    // No selection (below zero) or one past the items leaves the field empty instead of reading
    // outside the list.
    if (state.selection >= 0 && static_cast<std::size_t>(state.selection) < state.comboItems.size())
        text(dc, textInset, textTop(0, fieldHeight), state.comboItems[static_cast<std::size_t>(state.selection)].text,
             inkOf(window));
}

void paintList(DeviceContext dc, WindowHandle window, const ControlState& state, const Rect& client)
{
    fillRect(dc, client, Brush::White);
    const Rect header{0, 0, client.right, controlMetrics::headerHeight};
    fillRect(dc, header, Brush::LightGrey);
    int left = 0;
    for (const ListColumn& column : state.columns) {
        text(dc, left + textInset, textTop(0, header.height()), column.text, Brush::Black);
        // Moves on before drawing, so the line takes the last pixel of its own column: a first
        // column 50 wide has it at 49.
        left += column.width;
        fillRect(dc, {left - 1, 0, left, header.bottom}, Brush::DarkGrey);
    }
    fillRect(dc, {0, header.bottom - 1, client.right, header.bottom}, Brush::DarkGrey);
    int top = header.bottom;
    // topRow is the first row drawn, right under the header. Drawing stops once a row would start
    // below the client area, so the last one may show only in part.
    for (std::size_t i = static_cast<std::size_t>(std::max(0, state.topRow)); i < state.rows.size(); ++i) {
        if (top >= client.bottom)
            break;
        const ListRow& item = state.rows[i];
        int x = 0;
        // Runs at least once, so a list without columns still shows each row's first text, across
        // the whole client width.
        for (std::size_t c = 0; c < std::max<std::size_t>(1, state.columns.size()); ++c) {
            // A row may hold fewer texts than there are columns; the cells left over are blank.
            const std::string_view cell = c < item.texts.size() ? std::string_view(item.texts[c]) : std::string_view();
            const int width = c < state.columns.size() ? state.columns[c].width : client.width();
            const bool right = c < state.columns.size() && state.columns[c].rightAligned;
            // Right-aligned text keeps the same inset from the column's right edge: x 50, width 60
            // and three 8-pixel letters start at 83 and end at 107.
            const int textLeft = right ? x + width - textInset - textWidth(cell) : x + textInset;
            // Only the first cell shows the selection; the others keep the ordinary ink.
            row(dc, {x, top, x + width, top + controlMetrics::rowHeight}, textLeft, cell, item.selected && c == 0,
                inkOf(window));
            x += width;
        }
        top += controlMetrics::rowHeight;
    }
    // The frame comes last, because the header and the row bars may have painted over the edges.
    frameRect(dc, client, Brush::DarkGrey);
}

void paintTree(DeviceContext dc, WindowHandle window, const ControlState& state, const Rect& client)
{
    fillRect(dc, client, Brush::White);
    // Row numbers, topRow among them, are positions in this list of visible items, not in the
    // nodes.
    const std::vector<VisibleTreeItem> shown = visibleTreeItems(state);
    const int indent = controlMetrics::treeIndent;
    const int height = controlMetrics::rowHeight;
    for (std::size_t i = static_cast<std::size_t>(std::max(0, state.topRow)); i < shown.size(); ++i) {
        const int top = (static_cast<int>(i) - state.topRow) * height;
        if (top >= client.bottom)
            break;
        const TreeNode& node = state.nodes.at(shown[i].item);
        // Each level moves one indent right. With an indent of 16, depth 2 has its column at 32,
        // its line at 40 and its text at 50.
        const int boxLeft = shown[i].depth * indent;
        const int middleX = boxLeft + indent / 2;
        const int middleY = top + height / 2;
        // The lines: down through the row and across to the text.
        fillRect(dc, {middleX, top, middleX + 1, top + height}, Brush::DarkGrey);
        fillRect(dc, {middleX, middleY, boxLeft + indent, middleY + 1}, Brush::DarkGrey);
        // A node marked as having children gets a box even while its own list of them is still
        // empty.
        if (node.hasChildren || !node.children.empty()) {
            // treeBox is odd, so the box has a middle pixel: 9 / 2 = 4 gives 4 pixels before the
            // line, the line itself and 4 after.
            const Rect box{middleX - treeBox / 2, middleY - treeBox / 2, middleX + treeBox / 2 + 1,
                           middleY + treeBox / 2 + 1};
            fillRect(dc, box, Brush::White);
            frameRect(dc, box, Brush::DarkGrey);
            // The bar across is the minus of an open node; a closed one gets the upright bar too,
            // which makes a plus.
            fillRect(dc, {box.left + 2, middleY, box.right - 2, middleY + 1}, Brush::Black);
            if (!node.expanded)
                fillRect(dc, {middleX, box.top + 2, middleX + 1, box.bottom - 2}, Brush::Black);
        }
        row(dc, {0, top, client.right, top + height}, boxLeft + indent + 2, node.text,
            shown[i].item == state.selectedItem, inkOf(window));
    }
    frameRect(dc, client, Brush::DarkGrey);
}

void paintTabs(DeviceContext dc, WindowHandle window, const ControlState& state, const Rect& client)
{
    fillRect(dc, client, Brush::LightGrey);
    // Tabs that do not fit one row wrap into more, as a multi-line tab control's do.
    const std::vector<Rect> tabs = tabRects(state, client.width());
    // The page begins under the last tab, so the last rectangle must lie in the lowest row.
    // Without tabs, one row's height is kept free.
    const int pageTop = tabs.empty() ? controlMetrics::tabHeight : tabs.back().bottom;
    frameRect(dc, {0, pageTop - 1, client.right, client.bottom}, Brush::DarkGrey);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const bool current = static_cast<int>(i) == state.currentTab;
        // The other tabs start 2 pixels lower, so the current one stands out; the bottoms stay
        // level.
        const Rect tab{tabs[i].left, tabs[i].top + (current ? 0 : 2), tabs[i].right, tabs[i].bottom};
        frameRect(dc, tab, current ? Brush::Black : Brush::DarkGrey);
        // Wipes the line between tab and page, but leaves the tab's side edges. A current tab in a
        // higher row does not touch the page and keeps its bottom line.
        if (current && tab.bottom == pageTop)  // open into the page below
            fillRect(dc, {tab.left + 1, tab.bottom - 1, tab.right - 1, tab.bottom}, Brush::LightGrey);
        text(dc, tab.left + tabPadding, textTop(tab.top, tab.height()), state.tabs[i], inkOf(window));
    }
}

void paintProgress(DeviceContext dc, const ControlState& state, const Rect& client)
{
    fillRect(dc, client, Brush::LightGrey);
    frameRect(dc, client, Brush::DarkGrey);
    const Rect inside{1, 1, client.right - 1, client.bottom - 1};
    const int span = state.high - state.low;
    // An empty or reversed range draws no bar; this also keeps the division below from dividing by
    // zero.
    if (span <= 0 || inside.width() <= 0)
        return;
    // The product is taken in 64 bits, as width times position can exceed an int. 200 pixels at 25
    // of 0 to 100 give 50.
    const long long filled = static_cast<long long>(inside.width()) * (state.position - state.low) / span;
    fillRect(dc, {inside.left, inside.top, inside.left + static_cast<int>(filled), inside.bottom}, Brush::Navy);
}

}  // namespace

// The window painted is the list, but what it shows belongs to the combo box, so two handles are
// needed.
void paintDroppedList(WindowHandle list, WindowHandle combo)
{
    const PaintInfo paint = beginPaint(list);
    const ControlState* state = controlOf(combo, ControlKind::ComboBox);
    if (state && paint.context != DeviceContext::None) {
        const Rect client = getClientRect(list);
        setBackgroundMode(paint.context, BackgroundMode::Transparent);
        fillRect(paint.context, client, Brush::White);
        frameRect(paint.context, client, Brush::DarkGrey);
        // A height of zero would put all items on one line, and the check for the bottom would
        // never stop the loop.
        const int itemHeight = std::max(1, state->itemHeight);
        for (std::size_t i = static_cast<std::size_t>(std::max(0, state->droppedTop)); i < state->comboItems.size(); ++i) {
            const int top = 1 + (static_cast<int>(i) - state->droppedTop) * itemHeight;
            // An item that does not fit whole inside the frame is left out, unlike the rows of a
            // list view or a tree.
            if (top + itemHeight > client.bottom - 1)
                break;
            row(paint.context, {1, top, client.right - 1, top + itemHeight}, textInset, state->comboItems[i].text,
                static_cast<int>(i) == state->selection, Brush::Black);
        }
    }
    endPaint(list);
}

void paintControl(WindowHandle window)
{
    // beginPaint is matched by endPaint on each path, even when the window has no control state
    // and nothing is drawn.
    const PaintInfo paint = beginPaint(window);
    const ControlState* state = anyControl(window);
    if (state && paint.context != DeviceContext::None) {
        const Rect client = getClientRect(window);
        // Text is drawn without its own background, or each cell would wipe the navy bars and
        // faces filled before it.
        setBackgroundMode(paint.context, BackgroundMode::Transparent);
        switch (state->kind) {
        case ControlKind::Edit:
            paintEdit(paint.context, window, *state, client);
            break;
        case ControlKind::Static:
            paintStatic(paint.context, window, client);
            break;
        case ControlKind::Button:
            paintButton(paint.context, window, *state, client);
            break;
        case ControlKind::ComboBox:
            paintCombo(paint.context, window, *state, client);
            break;
        case ControlKind::ListView:
            paintList(paint.context, window, *state, client);
            break;
        case ControlKind::TreeView:
            paintTree(paint.context, window, *state, client);
            break;
        case ControlKind::TabControl:
            paintTabs(paint.context, window, *state, client);
            break;
        case ControlKind::ProgressBar:
            paintProgress(paint.context, *state, client);
            break;
        }
    }
    endPaint(window);
}

}  // namespace win32::internal
