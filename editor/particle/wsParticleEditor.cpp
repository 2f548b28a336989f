/*
 * Runs a window that lists the particle record table by name and changes that table directly.
 * open() builds the window, catalogues, list and menu; from then on handleMessage() turns menu
 * choices, double-clicks and the close box into runCommand() ids, while a single click goes to
 * clicked(). Two kinds of selection live side by side: m_currentName, taken from a click, picks
 * the record for rename and edit, whereas remove, cut and copy walk the rows selected in the list.
 * Row numbers serve as table indices, so adding or removing records ends in fillList().
 */
#include "editor/particle/wsParticleEditor.h"

#include "core/files/enFileUtil.h"
#include "editor/dialogs/wsEditNameDialog.h"
#include "editor/particle/wsParticleRecordDialog.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/shell/wsMenuBar.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"

namespace
{

constexpr const char* kParticleEditorTitle = "Particle Editor";
constexpr const char* kParticleEditorHelpTitle = "Particle Editor Help Info";
constexpr const char* kColumnText = "Particle Records";
constexpr const char* kParticleEditorNewName = "DefaultParticleName";
constexpr const char* kNoModel = "Not Set";
constexpr const char* kParticleEditorCopyPrefix = "Copy of ";
constexpr int kParticleEditorLeft = 100; // the editors open cascaded, each in sight
constexpr int kParticleEditorTop = 100;
constexpr int kParticleEditorWidth = 240; // its whole menu bar in one line
constexpr int kParticleEditorHeight = 400;

constexpr std::uint32_t kParticleEditorWindowStyle =
    win32::style::overlappedWindow | win32::style::clipSiblings | win32::style::clipChildren;
constexpr std::uint32_t kParticleEditorHelpStyle = kParticleEditorWindowStyle | win32::style::vScroll | win32::style::hScroll;

} // namespace

wsParticleEditor::wsParticleEditor(enParticleRecordManager& table) : m_table(table)
{
    m_placement.setDefault(kParticleEditorLeft, kParticleEditorTop, kParticleEditorWidth, kParticleEditorHeight);
    // The help text is read once here, not when help is asked for; if the read yields nothing,
    // showHelp() opens no window.
    m_helpText = readTextFile(kHelpPath);
}

// Repeats the steps of closeWindow() and also closes the help window. The placement is captured
// only from an open window; after an earlier close the one captured then stands.
wsParticleEditor::~wsParticleEditor()
{
    if (isOpen())
        m_placement.capture(m_window);
    if (m_list)
        m_list->destroy();
    release();
    m_window.destroy();
    m_helpWindow.close();
}

bool wsParticleEditor::isOpen() const
{
    return m_window.handle() != win32::WindowHandle::None;
}

bool wsParticleEditor::open(wsWindow& parent)
{
    if (isOpen())
    {
        win32::setForegroundWindow(m_window.handle());
        return true;
    }
    if (!m_window.create(this, &parent, kParticleEditorWindowStyle))
        return false;
    // Comes after the window, so a failed create leaves nothing to undo, and before the list is
    // used, because prepare() makes the m_list object.
    prepare();
    m_placement.apply(m_window);
    if (!m_list->create(&m_window, kAnnouncedRows))
    {
        // Undoes both earlier steps; otherwise isOpen() would report a window that has no list,
        // and a later open() would just bring it forward.
        release();
        m_window.destroy();
        return false;
    }
    m_list->insertColumn(0, kColumnText, kListWidth, false);
    m_list->deleteAll();
    fillList();
    buildMenu();
    setTitle();
    fitList();
    m_list->show();
    m_window.show();
    return true;
}

void wsParticleEditor::close()
{
    closeWindow();
}

void wsParticleEditor::closeWindow()
{
    if (!isOpen())
        return;
    // The order matters: the placement is read from a live window, and the list control is
    // destroyed through m_list before release() drops that pointer.
    m_placement.capture(m_window);
    if (m_list)
        m_list->destroy();
    release();
    m_window.destroy();
}

void wsParticleEditor::prepare()
{
    if (m_prepared)
        return;
    m_models.build(kGraphicsFolder, "", ".gxm");
    m_images.build(kGraphicsFolder, "", ".gxi");
    m_clipboardFilled = false;
    m_currentIndex = -1;
    m_list = std::make_unique<wsUIListView>();
    m_currentName = enName();
    m_prepared = true;
}

// Drops what prepare() built and empties the clipboard, so records copied in one session cannot be
// pasted in the next. The current name and index stay until the next prepare() resets them.
void wsParticleEditor::release()
{
    if (!m_prepared)
        return;
    m_models = wsResourceNameList();
    m_images = wsResourceNameList();
    m_clipboard.clear();
    m_clipboardFilled = false;
    m_list.reset();
    m_prepared = false;
}

void wsParticleEditor::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                     win32::LParam lParam)
{
    switch (message)
    {
    case win32::message::size:
        fitList();
        break;
    case win32::message::notify:
    {
        const auto* header = reinterpret_cast<const win32::NotifyHeader*>(lParam);
        if (!header || !m_list || header->from != m_list->handle())
            break;
        if (header->code == win32::notifyCode::click)
            clicked();
        else if (header->code == win32::notifyCode::doubleClick)
            runCommand(kEdit);
        break;
    }
    case win32::message::command:
        // The low word holds the command id; the high word can carry a notification code, which
        // must not reach the switch.
        runCommand(static_cast<int>(wParam & 0xFFFF));
        break;
    case win32::message::systemCommand:
        if ((wParam & win32::systemCommand::mask) == win32::systemCommand::close)
            runCommand(kClose);
        break;
    default:
        break;
    }
}

void wsParticleEditor::runCommand(int id)
{
    switch (id)
    {
    case kClose:
        closeWindow();
        break;
    case kRefresh:
        m_currentName = enName();
        buildMenu();
        setTitle();
        break;
    case kNew:
        newRecord();
        break;
    case kRename:
        rename();
        break;
    case kEdit:
        edit();
        break;
    case kRemove:
        removeSelected();
        break;
    case kCut:
        if (m_currentName.getId() != 0)
        {
            // Copying comes first, since it reads the selected records from the table and removal
            // takes them out.
            copySelected();
            removeSelected();
            m_currentIndex = -1;
        }
        break;
    case kCopy:
        if (m_currentName.getId() != 0)
            copySelected();
        break;
    case kPaste:
        paste();
        break;
    case kHelp:
        showHelp();
        break;
    default:
        break;
    }
}

void wsParticleEditor::buildMenu()
{
    if (!isOpen())
        return;
    wsMenuBar bar;
    bar.create(m_window);
    bar.beginPopup("&File", true);
    bar.addSeparator();
    bar.addItem(kClose, "&Close", true);
    bar.endPopup();
    bar.beginPopup("Particle &Edit", true);
    bar.addItem(kNew, "&New Particle", true);
    bar.addItem(kRename, "Rename &Particle", true);
    bar.addItem(kEdit, "&Edit Particle(s)...", true);
    bar.addItem(kRemove, "&Remove Particle(s)", true);
    bar.addSeparator();
    bar.addItem(kCut, "&Cut Particle(s)", true);
    bar.addItem(kCopy, "C&opy Particle(s)", true);
    bar.addItem(kPaste, "&Paste Particle(s)", true);
    bar.endPopup();
    bar.beginPopup("&View", true);
    bar.addItem(kRefresh, "&Refresh", true);
    bar.endPopup();
    bar.beginPopup("&Help", true);
    bar.addItem(kHelp, "&View", true);
    bar.endPopup();
    bar.attach();
}

void wsParticleEditor::setTitle()
{
    // The window keeps what fits of a long name; nothing is formatted into a fixed buffer here.
    if (m_currentName.getId() != 0)
        m_window.setTitle("Editing Particle Record [%s]", m_currentName.textOrEmpty());
    else
        m_window.setTitle("%s", kParticleEditorTitle);
}

// Inserting in table order from 0 keeps row i on record i, which clicked(), copySelected() and
// removeSelected() depend on when they use a row as a table index.
void wsParticleEditor::fillList()
{
    if (!m_list)
        return;
    m_list->deleteAll();
    for (int i = 0; i < m_table.getCount(); ++i)
        m_list->insertItem(i, m_table.get(i).name.textOrEmpty(), 0);
    m_list->update();
}

void wsParticleEditor::fitList()
{
    if (!m_list || !isOpen())
        return;
    m_list->moveResize(0, 0, kListWidth, m_window.getClientSize().height);
}

// Makes the first selected row the current record: with rows 2 and 5 selected it is row 2,
// whichever was clicked. With nothing selected the index turns negative, but the name, menu and
// title stay with the record chosen before.
void wsParticleEditor::clicked()
{
    m_currentIndex = m_list->getNextSelected(-1);
    if (m_currentIndex < 0 || m_currentIndex >= m_table.getCount())
        return;
    m_currentName = m_table.get(m_currentIndex).name;
    buildMenu();
    setTitle();
}

std::vector<int> wsParticleEditor::selectedRows() const
{
    std::vector<int> rows;
    if (!m_list)
        return rows;
    for (int row = m_list->getNextSelected(-1); row >= 0; row = m_list->getNextSelected(row))
        rows.push_back(row);
    return rows;
}

void wsParticleEditor::newRecord()
{
    wsEditNameDialog names;
    names.name = enName(kParticleEditorNewName);
    names.run();
    if (!names.accepted)
        return;
    enParticleRecord record;
    record.name = names.name;
    // By default a new type spawns particles of its own type.
    record.birthSpawnClassName1 = names.name;
    record.birthSpawnClassName2 = names.name;
    enName model;
    // The first catalogue entry is the default model, and the fixed text is used when there is
    // none. Both go through setFromPath(), as in the record dialog.
    if (!m_models.nameAt(0, model))
        model.setFromPath(kNoModel);
    else
        model.setFromPath(model.textOrEmpty());
    record.modelName = model;
    m_table.addOrReplace(record);
    fillList();
}

void wsParticleEditor::rename()
{
    const int index = m_table.indexOf(m_currentName);
    // Without a current record, or when its name has left the table, for example after a removal,
    // the command makes a new record instead.
    if (m_currentName.getId() == 0 || index < 0)
    {
        newRecord();
        return;
    }
    const enName before = m_currentName;
    wsEditNameDialog names;
    names.name = before;
    names.run();
    // The table may have changed while the name was asked for: the record is found again by its name.
    const int again = m_table.indexOf(before);
    if (names.name != before && again >= 0)
    {
        // The old entry is removed before the copy goes in under its new name; adding alone would
        // leave the record under both names. An unchanged name skips this.
        enParticleRecord copy = m_table.get(again);
        m_table.removeAt(again);
        copy.name = names.name;
        m_table.addOrReplace(copy);
    }
    fillList();
}

// Needs exactly one selected row, yet finds the record by m_currentName, not by that row. The
// dialog edits a copy, so the table stays as it is unless the dialog ends accepted.
void wsParticleEditor::edit()
{
    if (m_currentName.getId() == 0 || !m_list || m_list->getSelectedCount() != 1 || m_table.getCount() == 0)
        return;
    const int index = m_table.indexOf(m_currentName);
    if (index < 0)
        return;
    auto dialog = std::make_unique<wsParticleRecordDialog>();
    dialog->setCatalogues(&m_models, &m_images);
    dialog->record = m_table.get(index);
    dialog->run();
    if (dialog->accepted)
        m_table.addOrReplace(dialog->record);
}

void wsParticleEditor::removeSelected()
{
    if (m_table.getCount() != 0 && m_currentName.getId() != 0)
    {
        int removed = 0;
        // The rows come in ascending order and each removal shifts the later records down by one,
        // so the count already removed is subtracted: rows 2 and 5 are removed at 2 and then at 5
        // - 1 = 4.
        for (int row : selectedRows())
            m_table.removeAt(row - removed++);
    }
    fillList();
}

// Replaces the clipboard with renamed copies: "Smoke" becomes "Copy of Smoke", and copying that
// gives "Copy of Copy of Smoke". An empty table leaves the earlier clipboard alone; with records
// but no selected row it is emptied and still marked filled.
void wsParticleEditor::copySelected()
{
    if (m_table.getCount() == 0)
        return;
    m_clipboard.clear();
    for (int row : selectedRows())
    {
        if (row >= m_table.getCount())
            continue;
        enParticleRecord copy = m_table.get(row);
        copy.name = enName((kParticleEditorCopyPrefix + std::string(copy.name.textOrEmpty())).c_str());
        m_clipboard.push_back(copy);
    }
    m_clipboardFilled = true;
}

void wsParticleEditor::paste()
{
    if (!m_clipboardFilled)
        return;
    for (const enParticleRecord& record : m_clipboard)
        m_table.addOrReplace(record);
    fillList();
}

void wsParticleEditor::showHelp()
{
    if (!m_helpText || !isOpen())
        return;
    if (!m_helpWindow.open(&m_window, kParticleEditorHelpStyle, true))
        return;
    m_helpWindow.getWindow().setTitle("%s", kParticleEditorHelpTitle);
    m_helpWindow.clear();
    m_helpWindow.write(m_helpText->c_str());
}
