/*
 * Runs the egg editor window from opening to closing: it builds four list views side by side,
 * fills them from the egg list manager and turns window messages into commands. The views run left
 * to right from lists to eggs to one egg to its slots, and a click in one refills those to its
 * right. The state of a session (cursor holder, clipboard, catalogues, views) is made by
 * startEditing and dropped by stopEditing, with m_editing telling which side of them the editor is
 * on. The egg cursor posts its shortcuts back to the same window, so keyboard and menu commands
 * meet in handleMessage. The selection lives in the egg view and is copied to m_selection, from
 * where the cursor gets it.
 */
#include "editor/egg/wsEggEditor.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFileUtil.h"
#include "core/xml/enXmlElement.h"
#include "editor/cursor/enCursorEgg.h"
#include "editor/cursor/wsEggCursorHolder.h"
#include "editor/files/wsFileScanner.h"
#include "framework/debug/wsDebugWindow.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/shell/wsMenuBar.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Message.h"

#include <algorithm>
#include <cstdio>

namespace
{

constexpr int kDefaultLeft = 10;
constexpr int kDefaultTop = 10;
constexpr int kDefaultWidth = 820;
constexpr int kDefaultHeight = 400;
constexpr std::uint32_t kEggEditorWindowStyle =
    win32::style::clipSiblings | win32::style::clipChildren | win32::style::overlappedWindow;
// Longest egg name handed on to the focus list; the buffer in takeOverSelection is one larger for
// the terminator.
constexpr std::size_t kFocusNameLimit = 98;

// The four views side by side: x and width.
constexpr int kListsX = 0;
constexpr int kListsWidth = 150;
// Each x is the x before it plus that view's width: 0 + 150 = 150, 150 + 200 = 350, 350 + 300 =
// 650. A changed width must be carried into the x values after it by hand.
constexpr int kEggsX = 150;
constexpr int kEggsWidth = 200;
constexpr int kEggX = 350;
// Holds the three egg columns of kEggColumnWidth, 3 * 100.
constexpr int kEggWidth = 300;
constexpr int kSlotX = 650;
// Holds the two slot columns, 50 + 100, which brings the four views to 800 of the default window
// width of 820.
constexpr int kSlotWidth = 150;
// The columns of the egg view and the slot view.
constexpr int kEggColumnWidth = 100;
constexpr int kSlotNumberWidth = 50;
constexpr int kSlotNameWidth = 100;
// Must match the camera ids in the header, 21 to 26, and kViewCount in the commands file. A
// seventh view would take id 27, which is kEditEn3d.
constexpr int kCameraViews = 6;
constexpr const char* kCameraViewNames[kCameraViews] = {"Top Down",      "Bottom Up",     "Front to Back",
                                                        "Back to Front", "Left to Right", "Right to Left"};

// The help overlay: its font, place and the text lines it shows.
constexpr const char* kOverlayFont = "Fonts/font10/font_small";
constexpr float kOverlayX = 100.0f;
constexpr float kOverlayY = 460.0f;
constexpr std::int32_t kOverlayFontNo = 505;
constexpr const char* kOverlayHotkey = "H";
constexpr const char* kHelpLines[] = {"HELP", "Hold Down 'R' 'T' and Press Right Arrow to", "reset Split Times",
                                      "(Edit Egg to Alter Time)"};

constexpr const char* kSoundExtension = ".wav";

// Gives for example "[1.00 2.50 -3.00]" for the vector (1, 2.5, -3).
std::string vectorText(const geF3v& v)
{
    // Ample for ordinary coordinates; snprintf cuts a longer text and still terminates it.
    char text[96];
    std::snprintf(text, sizeof text, "[%.2f %.2f %.2f]", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

} // namespace

// The help text is read once here and kept for the life of the editor, so a changed help file
// shows only in a new editor object. Without a text showHelp does nothing.
wsEggEditor::wsEggEditor()
    : m_window(std::make_unique<wsWindow>()), m_helpWindow(std::make_unique<wsDebugWindow>()),
      m_helpText(readTextFile(kHelpFile))
{
    m_placement.setDefault(kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight);
}

// Ends the session before the window goes, in the same order as close, but does not capture the
// placement. stopEditing leaves the help overlay alone, so it is killed here; the reference reads
// as none if the entity has already gone.
wsEggEditor::~wsEggEditor()
{
    if (m_editing)
        stopEditing();
    if (isOpen())
        m_window->destroy();
    if (enEntity* overlay = m_helpOverlay.get())
        overlay->kill();
}

// None outside a session. Between startEditing and stopEditing the holder exists, which is why
// commands that passed the m_editing test in onCommand use the result without a check of their
// own.
enCursorEgg* wsEggEditor::cursor() const
{
    return m_holder ? m_holder->cursor() : nullptr;
}

// Asks the window handle, not m_editing. The two differ for a moment in open, where the window
// exists before the session starts, so code that handles messages also checks that the views
// exist.
bool wsEggEditor::isOpen() const
{
    return m_window->handle() != win32::WindowHandle::None;
}

// The order matters: startEditing needs the window's handle for the cursor, and createViews needs
// the view objects that startEditing makes. Returns false, with nothing left open, when the window
// or one of the views can't be created.
bool wsEggEditor::open(wsWindow& parent)
{
    if (isOpen())
    {
        m_window->bringToFront();
        return true;
    }
    if (!m_window->create(this, &parent, kEggEditorWindowStyle))
        return false;
    startEditing();
    // Applied while the window is still hidden, so it appears in its place at once.
    m_placement.apply(*m_window);
    if (!createViews())
    {
        // Nothing is left taking the camera over for a window that is gone.
        stopEditing();
        m_window->destroy();
        return false;
    }
    refreshAllViews();
    buildMenu();
    setTitle();
    // Comes after the placement and the menu bar, since both change the client height that the
    // views are given.
    layOut();
    for (wsUIListView* view : {m_listsView.get(), m_eggsView.get(), m_eggView.get(), m_slotView.get()})
        view->show();
    m_window->show();
    // No egg is current yet, so this only brings m_selection to the number of rows before the
    // cursor gets it.
    takeOverSelection();
    cursor()->setSelection(m_selection);
    return true;
}

// Creates the windows of the four views first and then their columns from one table, stopping at
// the first failure. It cleans nothing up itself; open ends the session and destroys the window
// when this returns false.
bool wsEggEditor::createViews()
{
    struct Column
    {
        wsUIListView* view;
        int index;
        const char* text;
        int width;
    };
    // The pointers are taken from the unique_ptr members here, so startEditing must have run
    // before.
    const Column columns[] = {
        {m_listsView.get(), 0, "Egg Lists", kListsWidth}, {m_eggsView.get(), 0, "Eggs", kEggsWidth},
        {m_eggView.get(), 0, "Model", kEggColumnWidth},   {m_eggView.get(), 1, "Position", kEggColumnWidth},
        {m_eggView.get(), 2, "Dir Vector", kEggColumnWidth}, {m_slotView.get(), 0, "Slot", kSlotNumberWidth},
        {m_slotView.get(), 1, "AI", kSlotNameWidth},
    };
    for (wsUIListView* view : {m_listsView.get(), m_eggsView.get(), m_eggView.get(), m_slotView.get()})
        if (!view->create(m_window.get(), 0))
            return false;
    for (const Column& column : columns)
        if (!column.view->insertColumn(column.index, column.text, column.width, false))
            return false;
    return true;
}

// Does nothing when the window is not open, so a scene reset may call it at any time.
void wsEggEditor::close()
{
    if (!isOpen())
        return;
    // Has to come first: the position and size can be read only while the window still exists.
    m_placement.capture(*m_window);
    if (m_eggsView)
        m_eggsView->destroy();
    if (m_eggView)
        m_eggView->destroy();
    // The cursor was given this window's handle for its messages, so it is closed before the
    // window is destroyed.
    stopEditing();
    m_window->destroy();
}

// Sets up everything that belongs to one session and does nothing if one is running. Options,
// placement and help text are not touched and so carry over from one opening to the next, while
// camera view, edit method, clipboard and selection start afresh.
void wsEggEditor::startEditing()
{
    if (m_editing)
        return;
    // The holder has no use for the commands until its open call below; the cursor is fetched from
    // it only after that.
    m_holder = std::make_unique<wsEggCursorHolder>();
    m_clipboard = std::make_unique<enEggList>();
    const char* graphics = enDataFolders::instance().getGxPath();
    m_models = std::make_shared<wsResourceNameList>();
    m_imageLists = std::make_shared<wsResourceNameList>();
    m_imageBanks = std::make_shared<wsResourceNameList>();
    // The three catalogues differ only in the extension they collect from the graphics folder:
    // models, image lists and image banks.
    m_models->build(graphics, "", ".gxm");
    m_imageLists->build(graphics, "", ".gxp");
    m_imageBanks->build(graphics, "", ".gxb");
    listSounds();
    makeHelpOverlay();
    m_cameraView = 2;
    m_editMethod = 0;
    m_clipboardFilled = false;
    // These are only the objects; createViews gives them their windows and columns.
    m_listsView = std::make_unique<wsUIListView>();
    m_eggsView = std::make_unique<wsUIListView>();
    m_eggView = std::make_unique<wsUIListView>();
    m_slotView = std::make_unique<wsUIListView>();
    // -1 stands for no row or egg and the empty name for no list, which is how list, egg and
    // setTitle read them.
    m_selectedListRow = m_currentEgg = m_cameraEgg = -1;
    m_currentList = m_currentEggName = enName();
    m_holder->open();
    enCursorEgg& eggCursor = *m_holder->cursor();
    // Set before the cursor opens, so that it knows where to send its messages from the start.
    eggCursor.setNotifyWindow(m_window->handle());
    eggCursor.open();
    eggCursor.setEditMode(m_editMethod);
    m_selection.clear();
    // Set last, so that onCommand turns commands away until all of the above is in place.
    m_editing = true;
}

// Undoes startEditing and is harmless when called twice. The clipboard goes too, so copied eggs do
// not survive a close.
void wsEggEditor::stopEditing()
{
    if (!m_editing)
        return;
    m_helpWindow->close();
    // Releases only the editor's share: a running egg dialog holds its own and can go on showing
    // the catalogues.
    m_models.reset();
    m_imageLists.reset();
    m_imageBanks.reset();
    m_clipboard.reset();
    m_clipboardFilled = false;
    // The cursor has to be closed and its entities killed while the holder still exists; after the
    // holder is reset cursor() gives none.
    if (enCursorEgg* eggCursor = cursor())
    {
        eggCursor->close();
        eggCursor->killEntities();
    }
    m_holder->close();
    m_holder.reset();
    m_listsView.reset();
    m_eggsView.reset();
    m_eggView.reset();
    m_slotView.reset();
    m_editing = false;
}

// Publishes the names of the sound files under kWavListPath, relative to the audio folder and
// without extension. With a folder "Audio", the file "Audio\steps\run.wav" loses its first 5 + 1
// characters and its last 4 and becomes "steps\run".
void wsEggEditor::listSounds()
{
    enBroker& broker = enBroker::instance();
    const enName path(kWavListPath);
    // A list that is already there is kept, so the folder is scanned once and not at each opening.
    if (broker.getEntry(path)->getStringList())
        return;
    const std::string folder = enDataFolders::instance().getAudioPath();
    enStringList names;
    for (const auto& file : wsFileScanner().scan(folder.c_str(), kSoundExtension))
    {
        std::string name = file->path.textOrEmpty();
        // The scanner joins the folder and what lies below it with one separator of its own.
        name.erase(0, std::min(name.size(), folder.size() + 1));
        // Both cuts are limited to the length of the name, because an erase or resize by more than
        // that would wrap the unsigned size.
        name.resize(name.size() - std::min(name.size(), std::string(kSoundExtension).size()));
        names.emplace_back(name.c_str());
    }
    broker.setStringList(path, std::move(names));
}

// Makes an entity with a 2d part for place and font and a text behaviour for the words. The
// behaviour takes its settings through the same parameter element that a data file would fill, so
// the keys must be spelled exactly as the behaviour reads them.
void wsEggEditor::makeHelpOverlay()
{
    // One overlay at a time: a reopened editor does not leave the last one on the screen.
    if (enEntity* old = m_helpOverlay.get())
        old->kill();
    auto* overlay = new enEntity;
    overlay->setDrawPriority(0);
    auto part = std::make_unique<en2d>();
    part->setRunImageBank(enName(kOverlayFont));
    part->matrix = geF44m::identity;
    part->matrix.setPosition({kOverlayX, kOverlayY, 0.0f});
    part->drawMode = en2d::kDrawOnView;
    part->flags = en2d::kVisible;
    overlay->set2d(std::move(part));
    auto text = std::make_unique<enUIText>();
    enXmlElement params(text->getClassName());
    enParamNode node(&params);
    node.setInt("FontNo", kOverlayFontNo);
    // Names the broker entry instead of the words themselves; the lines are stored under that same
    // path at the end of this method.
    node.setString("Text*", enName(kHelpLinesPath));
    node.setVector3("Colour", {1.0f, 1.0f, 1.0f});
    node.setFloat("JustifyX", 0.0f);
    node.setFloat("JustifyY", 0.0f);
    node.setFloat("Scale", 1.0f);
    node.setBool("Eol at space?", false);
    node.setInt("Eol Space No", 1);
    node.setString("Display Hotkey", enName(kOverlayHotkey));
    // Must run before the behaviour is moved into the overlay, as the pointer is empty afterwards.
    text->readParams(overlay, params);
    overlay->setAI(0, std::move(text));
    // Only a reference is kept. The entity is ended with kill, never deleted from here.
    m_helpOverlay = overlay;
    enStringList lines;
    for (const char* line : kHelpLines)
        lines.emplace_back(line);
    enBroker::instance().setStringList(enName(kHelpLinesPath), std::move(lines));
}

// Builds the whole bar anew, because the enabled and checked states are given as the items are
// added. Call it after a change to m_selectedListRow, m_currentEgg, m_cameraView or m_editMethod,
// or the menu goes on showing the old state.
void wsEggEditor::buildMenu()
{
    if (!isOpen())
        return;
    const bool listRow = m_selectedListRow != -1;
    wsMenuBar bar;
    bar.create(*m_window);
    bar.beginPopup("&File", true);
    bar.addSeparator();
    bar.addItem(kClose, "&Close", true);
    bar.endPopup();
    bar.beginPopup("&Options", true);
    bar.addItem(kOptions, "&General...", true);
    bar.endPopup();
    bar.beginPopup("&Egg List", true);
    bar.addItem(kNewList, "&New List", true);
    bar.addItem(kEditList, "&Edit List...", true);
    bar.addItem(kCopyList, "&Copy List...", true);
    bar.addSeparator();
    bar.addItem(kRemoveList, "&Remove List", listRow);
    bar.endPopup();
    bar.beginPopup("E&gg Edit", true);
    bar.addItem(kNewEgg, "&New Egg", true);
    bar.addItem(kRenameEgg, "&Rename Egg", m_currentEgg != -1);
    bar.addItem(kEditEggs, "&Edit Egg(s)...", true);
    bar.addItem(kRemoveEggs, "&Remove Egg(s)", true);
    bar.addSeparator();
    bar.addItem(kHatchEggs, "&Hatch Egg(s)", true);
    bar.addItem(kUnhatchEggs, "&UnHatch Egg(s)", false);
    bar.addSeparator();
    bar.addItem(kCutEggs, "&Cut Egg(s)", true);
    bar.addItem(kCopyEggs, "C&opy Egg(s)", true);
    bar.addItem(kPasteEggs, "&Paste Egg(s)", true);
    bar.endPopup();
    bar.beginPopup("&View", true);
    bar.addItem(kRefresh, "&Refresh", true);
    bar.endPopup();
    bar.beginPopup("&Camera", true);
    // The id is the first camera id plus the view, so "Back to Front", view 3, gets 24; onCommand
    // subtracts the same base again.
    for (int view = 0; view < kCameraViews; ++view)
        bar.addCheckItem(kFirstCamera + view, kCameraViewNames[view], true, view == m_cameraView);
    bar.endPopup();
    bar.beginPopup("&Snap", true);
    bar.addItem(kSnapFloor, "&Floor", true);
    bar.addItem(kSnapGrid, "&Grid", true);
    bar.addItem(kSnapNear, "&Near Eggs", true);
    bar.endPopup();
    bar.beginPopup("&Edit Method", true);
    bar.addCheckItem(kEditEn3d, "en3d", true, m_editMethod == 0);
    bar.addCheckItem(kEditEn2d, "en2d", true, m_editMethod == 1);
    bar.endPopup();
    bar.beginPopup("&Debug", true);
    bar.addItem(kDump, "&Dump", true);
    bar.endPopup();
    bar.beginPopup("&Help", true);
    bar.addItem(kHelp, "&View", true);
    bar.endPopup();
    bar.attach();
}

// Id 0 is the empty name. Without a list the egg name is not looked at, so the title never shows
// an egg alone.
void wsEggEditor::setTitle()
{
    if (m_currentList.getId() == 0)
        m_window->setTitle("Egg Editor");
    else if (m_currentEggName.getId() == 0)
        m_window->setTitle("EggList [%s]", m_currentList.textOrEmpty());
    else
        m_window->setTitle("EggList [%s], Egg [%s]", m_currentList.textOrEmpty(), m_currentEggName.textOrEmpty());
}

// Only the height follows the window; the widths are fixed. Size messages can arrive while the
// window is being created, before there are views, hence the check on both.
void wsEggEditor::layOut()
{
    if (!isOpen() || !m_listsView)
        return;
    const int height = m_window->getClientSize().height;
    m_listsView->setArea(enArea2d(kListsX, 0, kListsWidth, height));
    m_eggsView->setArea(enArea2d(kEggsX, 0, kEggsWidth, height));
    m_eggView->setArea(enArea2d(kEggX, 0, kEggWidth, height));
    m_slotView->setArea(enArea2d(kSlotX, 0, kSlotWidth, height));
}

// The cursor's messages and the window's own come in through this one switch. Messages not listed
// here are left without any action.
void wsEggEditor::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                win32::LParam lParam)
{
    switch (message)
    {
    case win32::message::size:
        layOut();
        return;
    case win32::message::notify:
        if (lParam)
            onNotify(*reinterpret_cast<const win32::NotifyHeader*>(lParam));
        return;
    case win32::message::command:
        // The low word is the command id; the high word tells where the command came from and
        // would spoil the comparison.
        onCommand(static_cast<int>(wParam & 0xFFFF));
        return;
    case win32::message::systemCommand:
        // Windows uses the low four bits of a system command for itself, so they are masked off
        // before comparing.
        if ((wParam & win32::systemCommand::mask) == win32::systemCommand::close)
            close();
        return;
    case wsEditorCursor::kMsgInsert:
        insertEgg();
        return;
    case wsEditorCursor::kMsgDelete:
        // removeEggs leaves m_currentEgg as it was, and the step goes on from there: after egg 3
        // is removed, row 2 is chosen; after egg 0, the last row.
        removeEggs();
        selectStep(-1);
        return;
    case wsEditorCursor::kMsgNext:
        selectStep(1);
        return;
    case wsEditorCursor::kMsgPrevious:
        selectStep(-1);
        return;
    case wsEditorCursor::kMsgRight:
        cycleModels(1);
        return;
    case wsEditorCursor::kMsgLeft:
        cycleModels(-1);
        return;
    case wsEditorCursor::kMsgMoved:
        cursorMoved();
        return;
    default:
        return;
    }
}

// The views are told apart by the handle the notification came from. They are made and dropped
// together, so the check on the first one serves for all four.
void wsEggEditor::onNotify(const win32::NotifyHeader& header)
{
    if (!m_listsView)
        return;
    const bool click = header.code == win32::notifyCode::click;
    const bool doubleClick = header.code == win32::notifyCode::doubleClick;
    if (header.from == m_listsView->handle())
    {
        if (click)
        {
            listSelected();
            // listSelected returns before building the menu when the click hit no row. Building it
            // here greys "Remove List" in that case too.
            buildMenu();
        }
        else if (doubleClick)
            editList();
    }
    else if (header.from == m_eggsView->handle())
    {
        if (click)
        {
            eggSelected();
            // eggSelected builds no menu, and "Rename Egg" depends on whether the click chose an
            // egg.
            buildMenu();
        }
        else if (doubleClick)
            editEggs();
    }
    else if (header.from == m_eggView->handle() && doubleClick)
        editEggs();
}

void wsEggEditor::onCommand(int id)
{
    // Protects the handlers below, many of which use the cursor or a view without asking whether
    // it exists.
    if (!m_editing)
        return;
    // The six camera ids are taken as a range before the switch, and chooseCamera gets the view
    // number 0 to 5.
    if (id >= kFirstCamera && id < kFirstCamera + kCameraViews)
        return chooseCamera(id - kFirstCamera);
    switch (id)
    {
    case kClose:
        return close();
    case kHelp:
        return showHelp();
    case kRefresh:
        m_currentEggName = enName();
        refreshEggView();
        return setTitle();
    case kOptions:
        return editOptions();
    case kNewList:
        return newList();
    case kEditList:
        return editList();
    case kCopyList:
        return copyList();
    case kRemoveList:
        return removeLists();
    case kNewEgg:
        return newEgg();
    case kRenameEgg:
        return renameEgg();
    case kEditEggs:
        return editEggs();
    case kRemoveEggs:
        return removeEggs();
    case kCutEggs:
        return cutEggs();
    case kCopyEggs:
        return copyEggs();
    case kPasteEggs:
        return pasteEggs();
    case kHatchEggs:
        return hatchEggs(true);
    case kUnhatchEggs:
        return hatchEggs(false);
    case kSnapGrid:
        return snapToGrid();
    case kSnapFloor:
        return snapToFloor();
    case kSnapNear:
        return snapNearEggs();
    case kEditEn3d:
        return chooseEditMethod(0);
    case kEditEn2d:
        return chooseEditMethod(1);
    default:
        return; // "&Dump" does nothing
    }
}

void wsEggEditor::refreshAllViews()
{
    refreshListsView();
    refreshEggsView(false);
    refreshEggView();
}

// The manager's slots are indexed by name id and may have gaps, so rows are counted separately.
// Lists in slots 3 and 7 become rows 0 and 1, with 3 and 7 as their item parameters, from which
// listSelected and removeLists get the names back.
void wsEggEditor::refreshListsView()
{
    if (!m_listsView)
        return;
    m_listsView->deleteAll();
    const enEggListManager& manager = enEggListManager::instance();
    int row = 0;
    for (int id = 0; id < manager.getSlotCount(); ++id)
    {
        if (!manager.getSlot(id))
            continue;
        m_listsView->insertItem(row++, enName::fromId(id).textOrEmpty(), id);
    }
}

// Refills the egg view; with takeOver the selection is saved before deleteAll loses it and set
// again afterwards. Without it the rows come back unselected and m_selection stays as it was.
void wsEggEditor::refreshEggsView(bool takeOver)
{
    if (!m_eggsView)
        return;
    if (takeOver)
        takeOverSelection();
    m_eggsView->deleteAll();
    const enEggList* eggs = m_selectedListRow != -1 ? list() : nullptr;
    if (eggs)
        for (int i = 0; i < eggs->getCount(); ++i)
            m_eggsView->insertItem(i, eggs->getEgg(i)->name.textOrEmpty(), i);
    if (!takeOver)
        return;
    for (int row = 0; row < m_eggsView->getItemCount(); ++row)
    {
        // The list may have grown since the selection was saved: with 3 saved flags and 4 eggs,
        // row 3 lies past the end and counts as not selected.
        const bool selected = static_cast<std::size_t>(row) < m_selection.size() && m_selection[row] == 1;
        m_eggsView->setSelected(row, selected);
    }
}

// Shows the current egg in a single row, or leaves the view empty when there is none. The slot
// view always follows, so callers need not refresh it themselves.
void wsEggEditor::refreshEggView()
{
    if (m_eggView)
    {
        m_eggView->deleteAll();
        if (const enEgg* current = egg(m_currentEgg))
        {
            m_eggView->insertItem(0, current->modelName3d.textOrEmpty(), 0);
            m_eggView->setItemText(0, 1, vectorText(current->matrix3d.position()).c_str());
            // Row 2 of the matrix, its z axis, is what the view shows as the direction.
            m_eggView->setItemText(0, 2, vectorText(current->matrix3d.row(2)).c_str());
        }
    }
    refreshSlotView();
}

// Stays empty until an egg has been chosen: choosing a list sets m_cameraEgg to -1, and
// eggSelected sets it again.
void wsEggEditor::refreshSlotView()
{
    if (!m_slotView)
        return;
    m_slotView->deleteAll();
    const enEgg* current = egg(m_currentEgg);
    if (!current || m_cameraEgg == -1)
        return;
    for (int slot = 0; slot < enEgg::kSlotCount; ++slot)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%d", slot);
        m_slotView->insertItem(slot, number, slot);
        m_slotView->setItemText(slot, 1, current->slots[slot].name.textOrEmpty());
    }
}

// Copies the view's selection into m_selection, one byte per row, and publishes the names of the
// selected eggs under kFocusPath. Without a current egg only the size is adjusted: existing flags
// are kept, and the focus list is not written.
void wsEggEditor::takeOverSelection()
{
    if (!m_eggsView)
        return;
    const int rows = std::max(0, m_eggsView->getItemCount());
    m_selection.resize(static_cast<std::size_t>(rows), 0);
    if (m_currentEgg == -1)
        return;
    enStringList focus;
    for (int row = 0; row < rows; ++row)
    {
        const bool selected = m_eggsView->isSelected(row);
        m_selection[static_cast<std::size_t>(row)] = selected ? 1 : 0;
        if (!selected)
            continue;
        // The text is read back from the view, so what is published is what the row shows, up to
        // the limit.
        char text[kFocusNameLimit + 1];
        m_eggsView->getItemText(row, 0, text, sizeof text);
        focus.emplace_back(text);
    }
    enBroker::instance().setStringList(enName(kFocusPath), std::move(focus));
}

// Used after eggs were added, removed or changed. The entities are thrown away and built again
// before the cursor loads from the eggs, so that it does not work with entities of eggs that are
// gone.
void wsEggEditor::refreshCursor()
{
    enCursorEgg* eggCursor = cursor();
    if (!eggCursor)
        return;
    eggCursor->setSelection(m_selection);
    eggCursor->killEntities();
    eggCursor->buildEntities();
    eggCursor->loadFromEggs();
}

// Unlike refreshCursor this also tells the cursor which list to show, so it is the one to call
// after m_currentList has changed. The old entities are killed first, while the cursor still has
// the old list name.
void wsEggEditor::rebuildCursorEntities()
{
    enCursorEgg* eggCursor = cursor();
    if (!eggCursor)
        return;
    if (eggCursor->entitiesBuilt())
        eggCursor->killEntities();
    eggCursor->setListName(m_currentList);
    eggCursor->buildEntities();
}

// -1 both starts the search and ends it. The rows come in rising order, which removeEggs relies on
// when it corrects its indices.
std::vector<int> wsEggEditor::selectedRows() const
{
    std::vector<int> rows;
    if (!m_eggsView)
        return rows;
    for (int row = m_eggsView->getNextSelected(-1); row != -1; row = m_eggsView->getNextSelected(row))
        rows.push_back(row);
    return rows;
}
