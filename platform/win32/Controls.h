// The standard and common controls of our window system: edit fields, static
// texts, buttons (push, check, three-state, radio, group), combo boxes with a
// dropped list, report list views, tree views, tab controls and progress bars.
// Each is a registered window class; its state lives with the control and dies
// with its window. The typed calls below stand for the control messages; every
// call on something that is no control of that kind does nothing and answers
// failure. Clicks, keys and the focus reach a control as the window messages a
// display or a test posts (the dialog routes them, Dialog.h); the control then
// tells its parent with command and notify messages. Controls paint themselves
// through Paint.h's context in one flat look. Main thread only.
#pragma once

#include "platform/win32/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win32 {

namespace controlClass {
inline constexpr const char* edit = "EDIT";
inline constexpr const char* staticText = "STATIC";
inline constexpr const char* button = "BUTTON";
inline constexpr const char* comboBox = "COMBOBOX";
inline constexpr const char* listView = "SysListView32";
inline constexpr const char* treeView = "SysTreeView32";
inline constexpr const char* tabControl = "SysTabControl32";
inline constexpr const char* progressBar = "msctls_progress32";
}  // namespace controlClass

// Registers every control class (a second call does nothing).
void initCommonControls();

namespace buttonStyle {
inline constexpr std::uint32_t pushButton = 0x0;
inline constexpr std::uint32_t defaultPushButton = 0x1;
inline constexpr std::uint32_t checkBox = 0x2;
inline constexpr std::uint32_t autoCheckBox = 0x3;
inline constexpr std::uint32_t radioButton = 0x4;
inline constexpr std::uint32_t threeState = 0x5;
inline constexpr std::uint32_t autoThreeState = 0x6;
inline constexpr std::uint32_t groupBox = 0x7;
inline constexpr std::uint32_t autoRadioButton = 0x9;
inline constexpr std::uint32_t typeMask = 0xF;
}  // namespace buttonStyle

namespace editStyle {
inline constexpr std::uint32_t autoHScroll = 0x0080;
}  // namespace editStyle

namespace staticStyle {
inline constexpr std::uint32_t right = 0x0002;
}  // namespace staticStyle

namespace comboStyle {
inline constexpr std::uint32_t dropDown = 0x0002;
inline constexpr std::uint32_t dropDownList = 0x0003;
inline constexpr std::uint32_t sort = 0x0100;
}  // namespace comboStyle

namespace listViewStyle {
inline constexpr std::uint32_t report = 0x0001;
}  // namespace listViewStyle

namespace treeViewStyle {
inline constexpr std::uint32_t hasButtons = 0x0001;
inline constexpr std::uint32_t hasLines = 0x0002;
inline constexpr std::uint32_t linesAtRoot = 0x0004;
}  // namespace treeViewStyle

// The high word of a control's command message.
namespace commandCode {
inline constexpr unsigned buttonClicked = 0;
inline constexpr unsigned comboSelectionChanged = 1;
inline constexpr unsigned comboDroppedDown = 7;
inline constexpr unsigned editChanged = 0x0300;
}  // namespace commandCode

namespace notifyCode {
inline constexpr int click = -2;
inline constexpr int doubleClick = -3;
inline constexpr int treeSelectionChanged = -402;
inline constexpr int tabSelectionChanged = -551;
}  // namespace notifyCode

// Two clicks on one control this close together make a double click.
inline constexpr int doubleClickMilliseconds = 500;

// Geometry the painting and the clicks share, in pixels.
namespace controlMetrics {
inline constexpr int rowHeight = 16;  // list rows, tree items, dropped combo entries
inline constexpr int headerHeight = 18;  // a report list's column headers
inline constexpr int treeIndent = 16;
inline constexpr int comboFieldHeight = 20;  // the closed combo box; its list hangs below
inline constexpr int tabHeight = 20;
inline constexpr int checkBoxSize = 13;
}  // namespace controlMetrics

// Buttons: state 0 unchecked, 1 checked, 2 indeterminate; -1 for no button.
int buttonState(WindowHandle button);
bool setButtonState(WindowHandle button, int state);

// Combo boxes. Indices from 0; -1 answers failure or none.
int comboAddString(WindowHandle combo, std::string_view text);  // sorted insert under comboStyle::sort
bool comboReset(WindowHandle combo);
int comboSetSelection(WindowHandle combo, int index);  // -1 clears it; answers the index or -1
int comboSelection(WindowHandle combo);
std::optional<std::string> comboItemText(WindowHandle combo, int index);
// The first item after `after` (-1: from the top) whose text begins with the
// prefix, compared without case, wrapping round to the top; selects it.
int comboSelectPrefix(WindowHandle combo, int after, std::string_view prefix);
std::uintptr_t comboItemData(WindowHandle combo, int index);  // 0 for no item
bool comboSetItemData(WindowHandle combo, int index, std::uintptr_t data);
int comboCount(WindowHandle combo);
int comboDelete(WindowHandle combo, int index);  // the count left, -1 for no item
bool comboSetDroppedWidth(WindowHandle combo, int width);
bool comboSetItemHeight(WindowHandle combo, int height);
bool comboIsDropped(WindowHandle combo);
// The popup window that shows a dropped list on the screen; None while closed.
WindowHandle comboDroppedList(WindowHandle combo);

// Report list views. Item and column indices from 0.
bool listSetItemCount(WindowHandle list, int count);  // a hint; items still come one by one
int listInsertColumn(WindowHandle list, int index, std::string_view text, int width, bool rightAligned);
int listInsertItem(WindowHandle list, int index, std::string_view text, LParam param);
bool listSetItemText(WindowHandle list, int item, int subItem, std::string_view text);
std::optional<std::string> listItemText(WindowHandle list, int item, int subItem);
std::optional<LParam> listItemParam(WindowHandle list, int item);
bool listSetItemParam(WindowHandle list, int item, LParam param);
int listCount(WindowHandle list);
int listSelectedCount(WindowHandle list);
int listNextSelected(WindowHandle list, int start);  // after start; -1 searches from the first
bool listIsSelected(WindowHandle list, int item);
bool listSetSelected(WindowHandle list, int item, bool selected);
bool listDelete(WindowHandle list, int item);
bool listDeleteAll(WindowHandle list);
bool listRedraw(WindowHandle list);
bool listEnsureVisible(WindowHandle list, int item);
int listTopIndex(WindowHandle list);

// Tree views. Items are named by values that are never reused; 0 is none.
using TreeItem = std::uint32_t;
inline constexpr TreeItem treeRoot = 0xFFFF0000u;  // as a parent: the top level
inline constexpr TreeItem treeFirst = 0xFFFF0001u;  // as an insert position: before the first
inline constexpr TreeItem treeLast = 0xFFFF0002u;  // ... after the last
TreeItem treeInsert(WindowHandle tree, TreeItem parent, TreeItem insertAfter, std::string_view text, LParam param,
                    bool hasChildren);
bool treeDeleteAll(WindowHandle tree);
// The item and everything below it; the selection goes when it was among them.
bool treeDelete(WindowHandle tree, TreeItem item);
TreeItem treeFirstRoot(WindowHandle tree);
TreeItem treeFirstChild(WindowHandle tree, TreeItem item);  // treeRoot: the first root
TreeItem treeNextSibling(WindowHandle tree, TreeItem item);
TreeItem treeParent(WindowHandle tree, TreeItem item);  // 0 for a root item
std::optional<std::string> treeItemText(WindowHandle tree, TreeItem item);
std::optional<LParam> treeItemParam(WindowHandle tree, TreeItem item);
bool treeSortChildren(WindowHandle tree, TreeItem item);  // by text; treeRoot sorts the top level
TreeItem treeSelection(WindowHandle tree);
bool treeSelect(WindowHandle tree, TreeItem item);
bool treeExpand(WindowHandle tree, TreeItem item, bool expanded);

// Tab controls.
int tabInsert(WindowHandle tabs, int index, std::string_view text);
int tabCount(WindowHandle tabs);
int tabCurrent(WindowHandle tabs);
int tabSetCurrent(WindowHandle tabs, int index);  // answers the previous one

// Progress bars: a position within a range, 0 to 100 unless set.
int progressSetPosition(WindowHandle bar, int position);  // answers the previous one
int progressPosition(WindowHandle bar);

}  // namespace win32
