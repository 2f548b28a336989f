// The window, its three list views, its menu and messages, and the list
// commands. The commands that change markers are in wsMarkerEditor_markers.cpp.
#include "editor/markers/wsMarkerEditor.h"

#include "core/files/enFileUtil.h"
#include "core/files/enDataFolders.h"
#include "editor/cursor/enCursor.h"
#include "editor/cursor/wsMarkerCursorHolder.h"
#include "editor/dialogs/wsEditNameDialog.h"
#include "editor/dialogs/wsEditorOptionsDialog.h"
#include "editor/markers/wsMarkerGfxView.h"
#include "editor/markers/wsMarkerGfxViewHolder.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/shell/wsMenuBar.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"

#include <cstdio>

namespace
{

constexpr int kViewCapacity = 256;
constexpr const char* kMarkerEditorHelpTitle = "Marker Editor Help Info";
constexpr const char* kTypeFolder = "/markers";
constexpr const char* kTypeExtension = ".gxm";
// The clip styles keep the parent from painting over the three child list views when it redraws.
constexpr std::uint32_t kMarkerEditorWindowStyle =
    win32::style::overlappedWindow | win32::style::clipChildren | win32::style::clipSiblings;
constexpr std::uint32_t kMarkerEditorHelpStyle = kMarkerEditorWindowStyle | win32::style::vScroll | win32::style::hScroll;

struct Column
{
    const char* text;
    int width;
};
constexpr Column kListColumns[] = {{"Marker List", 300}};
constexpr Column kMarkerColumns[] = {{"Name", 100}, {"Type", 150}, {"Position", 120}, {"Dir Vector", 120}};
constexpr Column kCoincidenceColumns[] = {{"C", 64}};

// The view modes of commands 26 to 32, in command order.
constexpr std::int32_t kViewModeOfCommand[] = {0, 2, 1, 3, 4, 5, 6};
constexpr int kCameraCommands = 7;
constexpr int kViewCommands = 7;

// Inserts the columns in array order, so the array index is also the column number that
// setItemText uses later. It stops at the first column that fails, and the caller then gives up
// the whole window.
template <std::size_t N>
bool addColumns(wsUIListView& view, const Column (&columns)[N])
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (!view.insertColumn(static_cast<int>(i), columns[i].text, columns[i].width, false))
            return false;
    }
    return true;
}

std::string markerEditorVectorText(const geF3v& v)
{
    char text[96];
    // Two decimals per component, for example "[1.50 0.00 -3.25]". snprintf cuts off text that
    // would exceed the buffer, so huge coordinates are shortened rather than written past its end.
    std::snprintf(text, sizeof text, "[%.2f %.2f %.2f]", v.x, v.y, v.z);
    return text;
}

} // namespace

// The help text is read once, here. When the file cannot be read the optional stays empty, and the
// Help command then does nothing.
wsMarkerEditor::wsMarkerEditor()
    : m_helpWindow(std::make_unique<wsDebugWindow>()), m_helpText(readTextFile(kHelpPath))
{
    m_placement.setDefault(kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight);
}

wsMarkerEditor::~wsMarkerEditor()
{
    // Editing stops first because the cursor and the graphic view work on the lists that are
    // deleted below.
    stopEditing();
    // The editor takes the scene's lists with it; the copy buffer stays.
    enMarkerManager& markers = enMarkerManager::instance();
    const enName copyBuffer(enMarkerManager::kCopyBufferName);
    // Slot numbers are name ids, so each id converts straight back to the name its list is stored
    // under.
    for (int id = 0; id < markers.getListSlotCount(); ++id)
    {
        const enName name = enName::fromId(id);
        if (name != copyBuffer)
            markers.deleteList(name);
    }
    // Editing is already off here, so the stopEditing inside closeWindow returns at once and
    // destroyViews finds only null pointers. What remains is keeping the placement and destroying
    // the window.
    if (isOpen())
        closeWindow();
}

enCursor* wsMarkerEditor::cursor() const
{
    return m_cursorHolder ? m_cursorHolder->cursor() : nullptr;
}

wsMarkerGfxView* wsMarkerEditor::gfxView() const
{
    return m_viewHolder ? m_viewHolder->view() : nullptr;
}

bool wsMarkerEditor::isOpen() const
{
    // The stored handle alone is not enough: when an owner window is destroyed Windows destroys
    // its owned windows too, and the handle kept here then names a window that no longer exists.
    return m_window.handle() != win32::WindowHandle::None && win32::isWindow(m_window.handle());
}

bool wsMarkerEditor::open(wsWindow& parent)
{
    if (isOpen())
    {
        m_window.bringToFront();
        return true;
    }
    // A window that died with its owner left editing on, bound to the dead window.
    stopEditing();
    if (!m_window.create(this, &parent, kMarkerEditorWindowStyle))
        return false;
    // Comes after the window is created, because the cursor is given its handle, and before
    // makeViews, because this is where the view objects are allocated.
    startEditing();
    m_viewHolder->open();
    m_placement.apply(m_window);
    // A failure here can leave some views created and others not. The views are destroyed while
    // their objects still exist, then editing is undone, then the window goes, so that the next
    // open starts from nothing.
    if (!makeViews())
    {
        destroyViews();
        stopEditing();
        m_window.destroy();
        return false;
    }
    fillLists();
    refreshMarkers(false);
    buildMenu();
    setTitle();
    layout();
    m_listsView->show();
    m_coincidenceView->show();
    m_markerView->show();
    m_window.show();
    // The flags must have one entry per row, so they are rebuilt once the rows are in place and
    // then passed to the cursor.
    rebuildSelection();
    handSelectionToCursor();
    return true;
}

void wsMarkerEditor::close()
{
    if (isOpen())
        closeWindow();
}

// The order matters: the placement can be read only while the window exists, and the views must be
// destroyed before stopEditing releases their objects. Both the close command and the system close
// box end up here.
void wsMarkerEditor::closeWindow()
{
    m_placement.capture(m_window);
    destroyViews();
    stopEditing();
    m_window.destroy();
}

// The chain stops at the first failure, so the columns are added only after all three views exist.
// Cleaning up a partial result is left to the caller.
bool wsMarkerEditor::makeViews()
{
    return m_listsView->create(&m_window, kViewCapacity) && m_markerView->create(&m_window, kViewCapacity) &&
           m_coincidenceView->create(&m_window, kViewCapacity) && addColumns(*m_listsView, kListColumns) &&
           addColumns(*m_markerView, kMarkerColumns) && addColumns(*m_coincidenceView, kCoincidenceColumns);
}

void wsMarkerEditor::destroyViews()
{
    for (auto* view : {m_listsView.get(), m_markerView.get(), m_coincidenceView.get()})
    {
        // The pointers are null whenever editing has already stopped, as in the destructor.
        if (view)
            view->destroy();
    }
}

// Sets up everything that lasts for one editing session; the matching teardown is stopEditing. A
// second call without a stop in between changes nothing.
void wsMarkerEditor::startEditing()
{
    if (m_editing)
        return;
    m_cursorHolder = std::make_unique<wsMarkerCursorHolder>();
    m_viewHolder = std::make_unique<wsMarkerGfxViewHolder>();
    // Built anew for each session, so marker types added to the folder while the editor was closed
    // appear at the next opening.
    m_catalogue.build(enDataFolders::instance().getGxPath(), kTypeFolder, kTypeExtension);
    m_viewMode = kViewClosedLine;
    m_cameraMode = kCameraFrontToBack;
    m_copyBufferName = enName(enMarkerManager::kCopyBufferName);
    m_copyBufferFilled = false;
    m_listsView = std::make_unique<wsUIListView>();
    m_markerView = std::make_unique<wsUIListView>();
    m_coincidenceView = std::make_unique<wsUIListView>();
    m_selectedListRow = -1;
    m_selectedMarkerRow = -1;
    m_currentList = enName();
    m_cursorHolder->open();
    enCursor* markerCursor = m_cursorHolder->cursor();
    // The cursor reports to this window, and its messages arrive in handleMessage as user + 1 to
    // user + 7. The handle belongs to this session's window, which is why the cursor is made anew
    // for each one.
    markerCursor->setNotifyWindow(m_window.handle());
    markerCursor->setEditMode(0);
    markerCursor->open();
    m_selection.clear();
    m_editing = true;
}

// Leaves the window itself alone; callers destroy it afterwards. Because of the flag it may be
// called at any time, including before the first open.
void wsMarkerEditor::stopEditing()
{
    if (!m_editing)
        return;
    m_helpWindow->close();
    m_catalogue = wsResourceNameList();
    // The cursor is closed and its entities are removed while its holder still exists. Once the
    // holder is reset, cursor() returns null and the entities could no longer be reached from
    // here.
    if (enCursor* markerCursor = m_cursorHolder->cursor())
    {
        markerCursor->close();
        markerCursor->killEntities();
    }
    m_cursorHolder->close();
    m_viewHolder->close();
    m_cursorHolder.reset();
    m_viewHolder.reset();
    m_listsView.reset();
    m_markerView.reset();
    m_coincidenceView.reset();
    m_copyBufferFilled = false;
    m_editing = false;
}

void wsMarkerEditor::layout()
{
    // Size messages can arrive before the views are allocated or after they are released.
    if (!m_listsView || !m_markerView || !m_coincidenceView)
        return;
    const win32::Size client = m_window.getClientSize();
    m_listsView->moveResize(0, 0, kListsWidth, client.height);
    m_coincidenceView->moveResize(kListsWidth, 0, kCoincidenceWidth, client.height);
    // The lists and the coincidence column have fixed widths and the markers take the rest: a
    // client area 600 wide leaves 600 - 214 = 386.
    m_markerView->moveResize(kMarkersLeft, 0, client.width - kMarkersLeft, client.height);
}

// Check marks and greyed items are fixed when the menu is built, so the whole menu is built again
// after a change of the current list, the view mode or the camera mode. A new item that depends on
// state needs the same call wherever that state changes.
void wsMarkerEditor::buildMenu()
{
    wsMenuBar menu;
    menu.create(m_window);
    menu.beginPopup("&File", true);
    menu.addItem(kClose, "&Close", true);
    menu.endPopup();
    menu.beginPopup("&Options", true);
    menu.addItem(kOptions, "&General...", true);
    menu.endPopup();
    menu.beginPopup("Marker &List", true);
    menu.addItem(kNewList, "&New List", true);
    menu.addItem(kEditList, "&Edit List...", true);
    menu.addItem(kCopyList, "&Copy List...", true);
    menu.addSeparator();
    menu.addItem(kRemoveList, "&Remove List", m_currentList != enName());
    menu.endPopup();
    menu.beginPopup("Markers &Edit", true);
    menu.addItem(kNewMarker, "&New Marker", true);
    menu.addItem(kEditMarker, "&Edit Marker...", true);
    menu.addItem(kRemoveMarkers, "&Remove Marker(s)", true);
    menu.addSeparator();
    menu.addItem(kCutMarkers, "&Cut Marker(s)", true);
    menu.addItem(kCopyMarkers, "C&opy Marker(s)", true);
    menu.addItem(kPasteMarkers, "&Paste Marker(s)", true);
    menu.addSeparator();
    menu.addItem(kReverse, "&Reverse Order of Selected Marker(s)", true);
    menu.endPopup();
    menu.beginPopup("&View", true);
    // The modes compared here must agree with kViewModeOfCommand. They are not in command order:
    // the second item is mode 2 and the third is mode 1.
    menu.addCheckItem(kViewMarkers, "&View as Markers", true, m_viewMode == 0);
    menu.addCheckItem(kViewMarkers + 1, "&View as Open Line", true, m_viewMode == 2);
    menu.addCheckItem(kViewMarkers + 2, "&View as Closed Line", true, m_viewMode == 1);
    menu.addCheckItem(kViewMarkers + 3, "&View as Tris", true, m_viewMode == 3);
    menu.addCheckItem(kViewMarkers + 4, "&View as Quads", true, m_viewMode == 4);
    menu.addCheckItem(kViewMarkers + 5, "&View as Spline", false, m_viewMode == 5);
    menu.addCheckItem(kViewMarkers + 6, "&View as Area", false, m_viewMode == 6);
    menu.addSeparator();
    menu.addItem(kRefresh, "&Refresh", true);
    menu.endPopup();
    menu.beginPopup("&Camera", true);
    static constexpr const char* kCameraTexts[] = {"Top Down",      "Bottom Up",     "Front to Back",   "Back to Front",
                                                   "Left to Right", "Right to Left", "Marker Direction"};
    for (int mode = 0; mode < kCameraCommands; ++mode)
        menu.addCheckItem(kCameraTopDown + mode, kCameraTexts[mode], mode != 6, m_cameraMode == mode);
    menu.endPopup();
    menu.beginPopup("&Snap", true);
    menu.addItem(kSnapFloor, "&Floor", true);
    menu.addItem(kSnapGrid, "&Grid", true);
    menu.addItem(kSnapNear, "&Near Markers", true);
    menu.addItem(kSnapCeiling, "&Ceiling", false);
    menu.endPopup();
    menu.beginPopup("&Debug", true);
    menu.addItem(kDump, "&Dump", true);
    menu.endPopup();
    menu.beginPopup("&Help", true);
    menu.addItem(kHelp, "&View", true);
    menu.endPopup();
    menu.attach();
}

// Gives "Markers", "Markers [name]" or "Markers [name]-3", where 3 is the selected marker row. The
// name is passed as an argument, so a percent sign in it is not read as a format.
void wsMarkerEditor::setTitle()
{
    if (m_currentList == enName())
        m_window.setTitle("Markers");
    else if (m_selectedMarkerRow == -1)
        m_window.setTitle("Markers [%s]", m_currentList.textOrEmpty());
    else
        m_window.setTitle("Markers [%s]-%d", m_currentList.textOrEmpty(), m_selectedMarkerRow);
}

void wsMarkerEditor::showHelp()
{
    if (!m_helpText)
        return;
    if (!m_helpWindow->open(&m_window, kMarkerEditorHelpStyle, true))
        return;
    m_helpWindow->getWindow().setTitle("%s", kMarkerEditorHelpTitle);
    // The window object is reused for each Help command, so the earlier text is cleared before the
    // new text is written.
    m_helpWindow->clear();
    m_helpWindow->write(m_helpText->c_str());
}

void wsMarkerEditor::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                   win32::LParam lParam)
{
    switch (message)
    {
    case win32::message::command:
        // For a menu choice the low 16 bits of wParam hold the command id; the high bits carry
        // other information and must be dropped.
        runCommand(static_cast<int>(wParam & 0xFFFF));
        break;
    case win32::message::notify:
        if (lParam != 0)
            onNotify(*reinterpret_cast<const win32::NotifyHeader*>(lParam));
        break;
    case win32::message::size:
        layout();
        break;
    case win32::message::systemCommand:
        // Windows uses the low four bits of this wParam itself, so a plain comparison with the
        // close code could fail.
        if ((wParam & win32::systemCommand::mask) == win32::systemCommand::close && isOpen())
            closeWindow();
        break;
    case win32::message::user + 1:
        newMarker();
        break;
    // Removes the selected markers first and steps back afterwards, so the step works on the list
    // as it is after the removal.
    case win32::message::user + 2:
        removeMarkers();
        stepSelection(-1);
        break;
    case win32::message::user + 3:
        stepSelection(1);
        break;
    case win32::message::user + 4:
        stepSelection(-1);
        break;
    case win32::message::user + 5:
        cycleType(1);
        break;
    case win32::message::user + 6:
        cycleType(-1);
        break;
    case win32::message::user + 7:
        onCursorMoved();
        break;
    default:
        break;
    }
}

// The sender is recognised by its window handle, since both lists report to the same parent. A
// click only takes over the selection, while a double click opens the matching edit command.
// Clicks in the coincidence column are ignored.
void wsMarkerEditor::onNotify(const win32::NotifyHeader& header)
{
    const bool fromLists = m_listsView && header.from == m_listsView->handle();
    const bool fromMarkers = m_markerView && header.from == m_markerView->handle();
    if (header.code == win32::notifyCode::click)
    {
        if (fromLists)
            selectList();
        else if (fromMarkers)
            takeMarkerSelection();
    }
    else if (header.code == win32::notifyCode::doubleClick)
    {
        if (fromLists)
            editList();
        else if (fromMarkers)
            editMarkers();
    }
}

void wsMarkerEditor::onCursorMoved()
{
    enCursor* markerCursor = cursor();
    if (!markerCursor)
        return;
    // Done for every message, so the markers follow the cursor without delay. The costlier work
    // below, which may refill the list views, waits until the blink counter is zero.
    markerCursor->storeToItems();
    if (markerCursor->blinkCounter() != 0)
        return;
    if (m_options.lockToTerrain)
        snapToFloor();
    else
        refreshMarkers(true);
}

void wsMarkerEditor::runCommand(int id)
{
    // Commands 19 to 25 map straight to camera modes 0 to 6. The view commands go through the
    // table instead: command 28 has index 2 and gives mode 1, the closed line.
    if (id >= kCameraTopDown && id < kCameraTopDown + kCameraCommands)
    {
        setCameraMode(id - kCameraTopDown);
        return;
    }
    if (id >= kViewMarkers && id < kViewMarkers + kViewCommands)
    {
        setViewMode(kViewModeOfCommand[id - kViewMarkers]);
        return;
    }
    switch (id)
    {
    case kClose:
        close();
        break;
    case kDump:
        enMarkerManager::instance().dump();
        break;
    case kRefresh:
        // Refresh also drops the current list: the title returns to "Markers" and Remove List is
        // greyed.
        m_currentList = enName();
        refreshMarkers(false);
        buildMenu();
        setTitle();
        break;
    case kOptions:
    {
        wsEditorOptionsDialog dialog;
        // The dialog edits a copy, so cancelling leaves the options as they were.
        dialog.options = m_options;
        dialog.run();
        if (dialog.ok == 1)
            m_options = dialog.options;
        break;
    }
    case kNewList:
        newList();
        break;
    case kEditList:
        editList();
        break;
    case kCopyList:
        copyList();
        break;
    case kRemoveList:
        removeLists();
        break;
    case kNewMarker:
        newMarker();
        break;
    case kEditMarker:
        editMarkers();
        break;
    case kRemoveMarkers:
        removeMarkers();
        break;
    case kCutMarkers:
        cutMarkers();
        break;
    case kCopyMarkers:
        copyMarkers();
        break;
    case kPasteMarkers:
        pasteMarkers();
        break;
    case kSnapGrid:
        snapToGrid();
        break;
    case kSnapFloor:
        snapToFloor();
        break;
    case kSnapNear:
        snapNear();
        break;
    case kHelp:
        showHelp();
        break;
    case kReverse:
        reverseSelected();
        break;
    default: // 17 and 18 among them
        break;
    }
}

void wsMarkerEditor::setCameraMode(std::int32_t mode)
{
    // The mode is stored before the two calls because both read it: one to place the camera, the
    // other to set the check mark.
    m_cameraMode = mode;
    lookAtSelected();
    buildMenu();
}

void wsMarkerEditor::setViewMode(std::int32_t mode)
{
    // Kept here as well as in the view, because selectList passes it on again whenever another
    // list is shown.
    m_viewMode = mode;
    if (wsMarkerGfxView* view = gfxView())
        view->setMode(mode);
    buildMenu();
}

void wsMarkerEditor::lookAtSelected()
{
    if (list() && m_selectedMarkerRow != -1 && cursor())
        cursor()->lookAtItem(m_cameraMode, m_selectedMarkerRow);
}

// The list is looked up by name on each call and no pointer is kept, so a list that was deleted or
// replaced in the manager is never reached through an old address. Callers must test for null.
enMarkerList* wsMarkerEditor::list() const
{
    return enMarkerManager::instance().getList(m_currentList);
}

void wsMarkerEditor::fillLists()
{
    if (!m_listsView)
        return;
    m_listsView->deleteAll();
    const enMarkerManager& markers = enMarkerManager::instance();
    int row = 0;
    for (int id = 0; id < markers.getListSlotCount(); ++id)
    {
        const enName name = enName::fromId(id);
        if (name == m_copyBufferName || !markers.getList(name))
            continue;
        // The name id goes into the item's parameter because rows and ids drift apart: if slot 1
        // is the copy buffer, slots 0 and 2 become rows 0 and 1. selectList and removeLists read
        // the id back from there.
        m_listsView->insertItem(row++, name.textOrEmpty(), id);
    }
    m_listsView->update();
}

void wsMarkerEditor::selectList()
{
    // Searching from -1 finds the first selected row and returns -1 when there is none. With no
    // row selected, the current list stays as it was.
    m_selectedListRow = m_listsView->getNextSelected(-1);
    if (m_selectedListRow == -1)
        return;
    m_currentList = enName::fromId(static_cast<std::int32_t>(m_listsView->getItemParam(m_selectedListRow)));
    refreshMarkers(false);
    buildMenu();
    setTitle();
    rebuildSelection();

    enCursor* markerCursor = cursor();
    // The entities belong to the list shown before, so they are removed before the cursor is given
    // the new name and builds its own.
    if (markerCursor->entitiesBuilt())
        markerCursor->killEntities();
    markerCursor->setListName(m_currentList);
    markerCursor->buildEntities();
    markerCursor->lookAtItem(m_cameraMode, 0);
    // The old list's flags would make the new list's markers blink.
    handSelectionToCursor();

    wsMarkerGfxView* view = gfxView();
    view->setList(m_currentList);
    view->setMode(m_viewMode);
}

// Fills the marker rows from the current list. With keepSelection the selected rows are read from
// the view first and set again afterwards, by row number and not by marker; without it m_selection
// is left as it was.
void wsMarkerEditor::refreshMarkers(bool keepSelection)
{
    if (!m_markerView)
        return;
    // Has to come before deleteAll, which takes the view's selection away with its rows.
    if (keepSelection)
        rebuildSelection();
    if (enMarkerList* markers = list())
    {
        m_markerView->deleteAll();
        for (int i = 0; i < markers->getCount(); ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "Marker %d", i);
            enMarker& marker = markers->get(i);
            // Markers are renamed after their position on each refresh. If "Marker 1" is removed,
            // the old "Marker 2" is called "Marker 1" from then on, so a name identifies a marker
            // only between refreshes.
            marker.name = enName(name);
            m_markerView->insertItem(i, name, i);
            m_markerView->setItemText(i, 1, marker.type.textOrEmpty());
            m_markerView->setItemText(i, 2, markerEditorVectorText(marker.getPosition()).c_str());
            m_markerView->setItemText(i, 3, markerEditorVectorText(marker.getDirection()).c_str());
        }
    }
    m_markerView->update();
    if (keepSelection)
    {
        // The list may have grown or shrunk since the flags were taken, so only rows present in
        // both are set. After a removal that takes 5 rows to 3, flags 3 and 4 are dropped.
        const int rows = std::min(m_markerView->getItemCount(), static_cast<int>(m_selection.size()));
        for (int i = 0; i < rows; ++i)
            m_markerView->setSelected(i, m_selection[static_cast<std::size_t>(i)] != 0);
    }
    // Comes last, as it reads the row count and the selection that were just restored.
    refreshCoincidence();
}

// Marks the markers that share the position of the one selected marker. With none or several
// selected there is nothing to compare with and the rows stay blank, but one is still inserted per
// marker so that both views have equal row counts.
void wsMarkerEditor::refreshCoincidence()
{
    if (!m_coincidenceView || !m_markerView)
        return;
    m_coincidenceView->deleteAll();
    const int rows = m_markerView->getItemCount();
    const enMarkerList* markers = list();
    const int chosen = m_markerView->getSelectedCount() == 1 ? m_markerView->getNextSelected(-1) : -1;
    const bool known = markers && chosen >= 0 && chosen < markers->getCount();
    for (int i = 0; i < rows; ++i)
    {
        char text[32] = " ";
        if (known)
        {
            // The positions are compared with ==, not by their rounded text, so two markers can
            // look alike in the list and still get no Y. The selected marker matches itself: with
            // row 1 selected and marker 2 on the same spot, rows 1 and 2 show Y.
            const bool same = i < markers->getCount() &&
                              markers->get(i).getPosition() == markers->get(chosen).getPosition();
            std::snprintf(text, sizeof text, same ? "%3d Y" : "%3d  ", i);
        }
        m_coincidenceView->insertItem(i, text, i);
    }
    m_coincidenceView->update();
}

// Copies the view's selection into one byte per row. Without a view the result is empty, so old
// flags do not survive. The cursor learns of the change only through handSelectionToCursor.
void wsMarkerEditor::rebuildSelection()
{
    const int rows = m_markerView ? m_markerView->getItemCount() : 0;
    m_selection.assign(static_cast<std::size_t>(rows), 0);
    for (int i = 0; i < rows; ++i)
        m_selection[static_cast<std::size_t>(i)] = m_markerView->isSelected(i) ? 1 : 0;
}

void wsMarkerEditor::handSelectionToCursor()
{
    if (enCursor* markerCursor = cursor())
        markerCursor->setSelection(m_selection);
}

void wsMarkerEditor::takeMarkerSelection()
{
    // Taken whatever was selected before, so the cursor never keeps moving
    // markers the view no longer shows selected.
    rebuildSelection();
    // With several rows selected, the first one stands for the selection in the title and for the
    // camera.
    m_selectedMarkerRow = m_markerView->getNextSelected(-1);
    if (list())
        handSelectionToCursor();
    refreshCoincidence();
}

// The optional flag tells a caller whether the dialog was accepted, in addition to the returned
// name; it is written on every path when given.
std::optional<enName> wsMarkerEditor::askName(enName preset, bool* accepted)
{
    wsEditNameDialog dialog;
    dialog.name = preset;
    const bool shown = dialog.run();
    if (accepted)
        *accepted = shown && dialog.accepted;
    if (!shown || !dialog.accepted)
        return std::nullopt;
    return dialog.name;
}

void wsMarkerEditor::newList()
{
    const std::optional<enName> name = askName(enName(kDefaultListName));
    if (!name)
        return;
    enMarkerManager::instance().createList(*name);
    fillLists();
    refreshMarkers(false);
}

void wsMarkerEditor::editList()
{
    // With no list selected there is nothing to rename, so the command makes a new list instead.
    if (!m_listsView || m_listsView->getSelectedCount() == 0)
    {
        newList();
        return;
    }
    // Remembered because messages may be handled while the dialog is open. If another list is
    // current afterwards, or editing has stopped, the entered name is dropped rather than applied
    // to the wrong list.
    const enName before = m_currentList;
    if (!list())
        return;
    const std::optional<enName> name = askName(before);
    // The list is looked up again: it may have gone while the name was asked for.
    enMarkerList* current = m_editing && m_currentList == before ? list() : nullptr;
    if (!name || *name == before || !current)
        return;
    // The copy is made before the deletion, because current points into the manager and must not
    // be used once its list is deleted. The copy is then stored under the new name.
    std::unique_ptr<enMarkerList> renamed = current->clone();
    enMarkerManager& markers = enMarkerManager::instance();
    markers.deleteList(m_currentList);
    markers.setList(*name, std::move(renamed));
    fillLists();
    refreshMarkers(false);
}

void wsMarkerEditor::copyList()
{
    if (!m_listsView || m_listsView->getSelectedCount() == 0)
        return;
    const enName before = m_currentList;
    if (!list())
        return;
    const std::optional<enName> name = askName(before);
    const enMarkerList* current = m_editing && m_currentList == before ? list() : nullptr;
    if (!name || !current)
        return;
    // The manager takes ownership of a full copy, so later changes to either list do not affect
    // the other.
    enMarkerManager::instance().setList(*name, current->clone());
    fillLists();
    refreshMarkers(false);
}

void wsMarkerEditor::removeLists()
{
    if (!m_listsView)
        return;
    // All names are collected before the first deletion, so the walk over the selected rows does
    // not depend on what the loop below does to the lists and the current name.
    std::vector<enName> doomed;
    for (int row = m_listsView->getNextSelected(-1); row != -1; row = m_listsView->getNextSelected(row))
        doomed.push_back(enName::fromId(static_cast<std::int32_t>(m_listsView->getItemParam(row))));
    for (const enName name : doomed)
    {
        m_currentList = name;
        refreshMarkers(false);
        buildMenu();
        setTitle();
        enMarkerManager::instance().deleteList(name);
    }
    // The rows are rebuilt once, after the last deletion, because until then the view still shows
    // the deleted names.
    fillLists();
    // Cleared before the two calls below, which both read it.
    m_currentList = enName();
    // The deleted list must not stay in the title or keep its menu item.
    buildMenu();
    setTitle();
}
