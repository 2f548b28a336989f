// The Egg Editor's commands: list and egg selection, the list and egg
// commands of its menus, the cursor's shortcuts, snapping and the clipboard.
#include "editor/egg/wsEggEditor.h"

#include "core/broker/enBroker.h"
#include "core/geometry/geQuaternionXyzw.h"
#include "core/graphics/enGeometryQuery.h"
#include "editor/cursor/enCursorEgg.h"
#include "editor/cursor/wsEggCursorHolder.h"
#include "editor/dialogs/wsEditNameDialog.h"
#include "editor/dialogs/wsEditorOptionsDialog.h"
#include "editor/egg/wsEditEggDialog.h"
#include "editor/egg/wsEditMultipleEggsDialog.h"
#include "framework/debug/wsDebugWindow.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"

#include <cmath>
#include <string>

namespace
{

// Offered in the name dialog for a new list, and used as it is if the user just accepts.
constexpr const char* kDefaultListName = "DefaultListName";
constexpr const char* kDefaultEggName = "DefaultEggName";
constexpr const char* kCopyPrefix = "Copy of ";
constexpr float kFloorAbove = 2.0f;    // the floor line starts this far above the egg
constexpr float kFloorBelow = 1000.0f; // and ends this far below it
constexpr std::uint32_t kEveryHitMask = 0xFFFFFFFFu;
// The same number as kCameraViews in wsEggEditor.cpp; the two must change together.
constexpr int kViewCount = 6;
constexpr std::uint32_t kEggEditorCommandsHelpStyle = win32::style::clipSiblings | win32::style::clipChildren |
                                     win32::style::overlappedWindow | win32::style::vScroll | win32::style::hScroll;
constexpr const char* kEggEditorCommandsHelpTitle = "Egg Editor Help Info";

// Asks for a name; the entered one, or none when cancelled.
bool askName(enName& name)
{
    wsEditNameDialog dialog;
    dialog.name = name;
    dialog.run();
    if (!dialog.accepted)
        return false;
    name = dialog.name;
    return true;
}

// Kills the entity hatched from the egg, if there is one, and clears the egg's link to it. Call it
// before an egg is thrown away, or its entity would stay in the scene with no egg leading to it.
void killHatched(enEgg& egg)
{
    if (enEntity* hatched = egg.getEntity())
        hatched->kill();
    egg.setEntity(nullptr);
}

// The last matrix element is set to 1 along with the position, whatever it held, as a transform
// with a translation needs it.
void setPosition(enEgg& egg, const geF3v& position)
{
    egg.matrix3d.setPosition(position);
    egg.matrix3d.m[3][3] = 1.0f;
}

} // namespace

// Looks the list up by name at each call and keeps no pointer, so a list deleted in the meantime
// reads as none. For that reason callers fetch it again after a dialog has run.
enEggList* wsEggEditor::list() const
{
    return m_currentList.getId() != 0 ? enEggListManager::instance().getList(m_currentList) : nullptr;
}

// None without a list or for an index out of range, so callers can pass m_currentEgg unchecked
// even when it is -1 or the list has become shorter.
enEgg* wsEggEditor::egg(int index) const
{
    const enEggList* eggs = list();
    if (!eggs || index < 0 || index >= eggs->getCount())
        return nullptr;
    return eggs->getEgg(index);
}

// m_editing is tested first because closing does not clear m_currentList: egg() could still find
// an egg for an editor that has been closed.
enEgg* wsEggEditor::sameEgg(int index, enName name) const
{
    enEgg* found = m_editing ? egg(index) : nullptr;
    return found && found->name == name ? found : nullptr;
}

// Takes the first selected row as the chosen list. With no row selected only m_selectedListRow
// changes, to -1, and the other state stays.
void wsEggEditor::listSelected()
{
    m_selectedListRow = m_listsView->getNextSelected(-1);
    if (m_selectedListRow == -1)
        return;
    m_currentEgg = m_cameraEgg = -1;
    // The row number says nothing about the list; the name id was stored as the item's parameter
    // by refreshListsView.
    m_currentList = enName::fromId(static_cast<std::int32_t>(m_listsView->getItemParam(m_selectedListRow)));
    m_currentEggName = enName();
    buildMenu();
    refreshEggsView(false);
    refreshEggView();
    setTitle();
    // Gives the cursor the new list's name, so it has to come before the camera is turned to egg 0
    // of that list.
    rebuildCursorEntities();
    cursor()->lookAtEgg(m_cameraView, 0);
    takeOverSelection();
    cursor()->setSelection(m_selection);
}

// The first selected row becomes the current egg, even when several are selected; commands on
// several eggs ask selectedRows instead.
void wsEggEditor::eggSelected()
{
    m_currentEgg = m_eggsView->getNextSelected(-1);
    if (m_selectedListRow == -1 || m_currentEgg == -1)
        return;
    // Set only when a row is really chosen. After a click beside the rows m_currentEgg is -1, but
    // the camera commands still have the last egg to look at.
    m_cameraEgg = m_currentEgg;
    const enEgg* current = egg(m_currentEgg);
    if (!current)
        return;
    m_currentEggName = current->name;
    refreshEggView();
    setTitle();
    rebuildCursorEntities();
    takeOverSelection();
    cursor()->setSelection(m_selection);
}

// A name already in use creates nothing, so the existing list keeps its eggs.
void wsEggEditor::newList()
{
    enName name(kDefaultListName);
    if (!askName(name))
        return;
    enEggListManager& manager = enEggListManager::instance();
    if (!manager.getList(name))
        manager.createList(name);
    refreshAllViews();
}

// Renames the chosen list; without a chosen row it makes a new one instead, so a double click
// beside the rows does that too.
void wsEggEditor::editList()
{
    if (m_selectedListRow == -1)
        return newList();
    enName name = m_currentList;
    if (!askName(name))
        return;
    enEggListManager& manager = enEggListManager::instance();
    const enEggList* current = list();
    // A name already in use, the unchanged one too, is refused without a word.
    if (!current || manager.getList(name))
        return;
    // Lists are kept under their names, so a rename is a copy stored under the new name. The copy
    // has to be made before deleteList, which ends the list that current points to.
    std::unique_ptr<enEggList> renamed = current->clone();
    manager.deleteList(m_currentList);
    manager.setList(name, std::move(renamed));
    refreshAllViews();
}

void wsEggEditor::copyList()
{
    if (m_selectedListRow == -1)
        return;
    enName name = m_currentList;
    if (!askName(name))
        return;
    // Looked up only after the dialog, since the list could have been removed while it ran.
    if (const enEggList* current = list())
        enEggListManager::instance().setList(name, current->clone());
    refreshAllViews();
}

// Removes all selected lists together with the entities hatched from their eggs, then leaves the
// editor without a chosen list or egg.
void wsEggEditor::removeLists()
{
    std::vector<enName> names;
    // The names are gathered before anything is deleted, so the loop below works from them and not
    // from rows of the view.
    for (int row = m_listsView->getNextSelected(-1); row != -1; row = m_listsView->getNextSelected(row))
        names.push_back(enName::fromId(static_cast<std::int32_t>(m_listsView->getItemParam(row))));
    enEggListManager& manager = enEggListManager::instance();
    for (enName name : names)
    {
        m_currentList = name;
        m_currentEggName = enName();
        buildMenu();
        refreshEggsView(false);
        refreshEggView();
        setTitle();
        if (enEggList* eggs = manager.getList(name))
            while (eggs->getCount() > 0)
                killHatched(*eggs->take(0));
        manager.deleteList(name);
    }
    // The removed rows are gone: no row stays chosen.
    m_selectedListRow = -1;
    refreshAllViews();
    m_currentList = m_currentEggName = enName();
    buildMenu();
    refreshEggsView(false);
    refreshEggView();
    setTitle();
    refreshCursor();
}

void wsEggEditor::newEgg()
{
    if (!list())
        return;
    enName name(kDefaultEggName);
    if (!askName(name))
        return;
    // The list may have gone while the name was asked for.
    enEggList* eggs = m_editing ? list() : nullptr;
    if (!eggs)
        return;
    // The list owns the new egg. It is not selected, unlike one made by insertEgg.
    enEgg::constructInList(*eggs)->name = name;
    refreshAllViews();
}

// Index and name are noted before the dialog runs, because m_currentEgg may change while it is
// open; sameEgg then checks that they still belong together.
void wsEggEditor::renameEgg()
{
    const int index = m_currentEgg;
    const enName before = m_currentEggName;
    if (!egg(index))
        return;
    enName name = before;
    if (!askName(name))
        return;
    enEgg* current = sameEgg(index, before);
    if (!current)
        return;
    if (name != before)
        current->name = name;
    refreshAllViews();
}

// Opens the single egg dialog for one selected row and the multiple one for more. Both leave the
// eggs alone until OK, and both find the eggs again through sameEgg, as pointers from before the
// dialog may no longer be valid.
void wsEggEditor::editEggs()
{
    const enEgg* current = egg(m_currentEgg);
    if (!m_eggsView || !current)
        return;
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    // The dialog keeps the catalogues it shows alive, even past a close.
    const std::shared_ptr<const wsResourceNameList> models = m_models;
    const std::shared_ptr<const wsResourceNameList> imageLists = m_imageLists;
    const std::shared_ptr<const wsResourceNameList> imageBanks = m_imageBanks;
    if (rows.size() == 1)
    {
        const int index = m_currentEgg;
        const enName name = current->name;
        wsEditEggDialog dialog;
        // The dialog works on a copy, so cancelling needs no undo.
        dialog.workingEgg().assign(*current);
        dialog.workingEgg().name = name;
        dialog.pitch3d = dialog.yaw3d = dialog.roll3d = wsEditEggDialog::kNotSet;
        dialog.setCatalogues(models.get(), imageLists.get(), imageBanks.get());
        dialog.run();
        enEgg* edited = sameEgg(index, name);
        if (!dialog.ok || !edited)
            return;
        dialog.applyTo(*edited);
        refreshEggView();
        return refreshCursor();
    }
    // Runs parallel to rows. If rows 1, 2 and 4 were selected and another egg has come to stand at
    // 2 under a different name, only 1 and 4 are changed.
    std::vector<enName> names;
    for (int row : rows)
        names.push_back(egg(row) ? egg(row)->name : enName());
    wsEditMultipleEggsDialog dialog;
    dialog.setCatalogues(models.get(), imageLists.get(), imageBanks.get());
    dialog.run();
    if (!dialog.ok || !m_editing)
        return;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (enEgg* selected = sameEgg(rows[i], names[i]))
            dialog.applyTo(*selected);
    refreshEggView();
    if (enCursorEgg* eggCursor = cursor())
        eggCursor->loadFromEggs();
}

// Removes the selected eggs from the list and kills what they hatched. m_currentEgg is not
// adjusted here: cutEggs sets it to -1 and the delete shortcut steps on from it.
void wsEggEditor::removeEggs()
{
    enEggList* eggs = list();
    if (!eggs || !m_eggsView || m_currentEgg == -1)
        return;
    int removed = 0;
    for (int row : selectedRows())
    {
        // Each egg already taken moves the later ones up by one. For rows 1, 3 and 4 the calls are
        // take(1), take(2) and take(2).
        if (std::unique_ptr<enEgg> taken = eggs->take(row - removed))
        {
            killHatched(*taken);
            ++removed;
        }
    }
    refreshEggsView(false);
    refreshCursor();
}

// Moves the selection to a single neighbouring row and wraps at both ends: with 5 rows, row 4
// steps on to 0 and row 0 steps back to 4. With no current egg it starts at row 0, whatever the
// step.
void wsEggEditor::selectStep(int step)
{
    if (!m_eggsView)
        return;
    const int rows = m_eggsView->getItemCount();
    // All rows are cleared first, because eggSelected takes the first selected row and would
    // otherwise find an old one.
    for (int row = 0; row < rows; ++row)
        m_eggsView->setSelected(row, false);
    int next = m_currentEgg == -1 ? 0 : m_currentEgg + step;
    if (next > rows - 1)
        next = 0;
    if (next < 0)
        next = rows - 1;
    m_eggsView->setSelected(next, true);
    eggSelected();
    refreshCursor();
}

// Adds a copy of the current egg at the end of the list, or a plain egg with the default name when
// none is current. The copy keeps the same name; only pasteEggs makes names unique.
void wsEggEditor::insertEgg()
{
    enEggList* eggs = list();
    if (!eggs)
        return;
    const enEgg* current = egg(m_currentEgg);
    enEgg& added = *enEgg::constructInList(*eggs);
    if (current)
    {
        added.assign(*current);
        added.name = current->name;
    }
    else
        added.name = enName(kDefaultEggName);
    // Keeps the earlier selection through the refill; the new row is selected separately below.
    refreshEggsView(true);
    refreshCursor();
    m_eggsView->setSelected(m_eggsView->getItemCount() - 1, true);
    eggSelected();
}

// Moves each selected egg to the next or previous model of the catalogue, starting from its own
// model. An egg whose model is not in the catalogue keeps it. With a last index of 9, model 9
// steps on to 0 and model 0 steps back to 9.
void wsEggEditor::cycleModels(int step)
{
    if (!list() || m_currentEgg == -1 || !m_models)
        return;
    const int last = m_models->lastIndex();
    for (int row : selectedRows())
    {
        enEgg* selected = egg(row);
        const int found = selected ? m_models->indexOf(selected->modelName3d) : -1;
        if (found == -1)
            continue;
        int next = found + step;
        if (next > last)
            next = 0;
        if (next < 0)
            next = last;
        enName model;
        if (m_models->nameAt(next, model))
            selected->modelName3d.setFromPath(model.getText());
    }
    refreshEggsView(true);
    refreshCursor();
}

// Any entity already hatched is killed first, so hatching twice replaces it and does not leave
// two. With again false that is all that happens.
void wsEggEditor::hatchEggs(bool again)
{
    if (!list() || !m_eggsView || m_currentEgg == -1)
        return;
    for (int row : selectedRows())
    {
        enEgg* selected = egg(row);
        if (!selected)
            continue;
        killHatched(*selected);
        if (again)
            selected->setEntity(selected->hatch());
    }
}

// Rounds down to the grid line at or below the coordinate, also for negative values: with a
// spacing of 2, 7.3 becomes 6 and -0.5 becomes -2. Axes switched off in the options, or with a
// spacing that is not above zero, are left as they are.
void wsEggEditor::snapToGrid()
{
    if (!list() || !m_eggsView)
        return;
    const float spacing[] = {m_options.gridSpacingX, m_options.gridSpacingY, m_options.gridSpacingZ};
    const std::uint8_t axes[] = {wsEditorOptions::kAxisX, wsEditorOptions::kAxisY, wsEditorOptions::kAxisZ};
    for (int row : selectedRows())
    {
        enEgg* selected = egg(row);
        if (!selected)
            continue;
        geF3v position = selected->matrix3d.position();
        // Pointers into the local copy let one loop treat all three axes; the egg gets the result
        // only after the loop.
        float* coordinates[] = {&position.x, &position.y, &position.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            if (!(m_options.gridAxes & axes[axis]) || !(spacing[axis] > 0.0f))
                continue;
            // A spacing far below the coordinate overflows the division: the egg stays.
            const float snapped = std::floor(*coordinates[axis] / spacing[axis]) * spacing[axis];
            if (std::isfinite(snapped))
                *coordinates[axis] = snapped;
        }
        setPosition(*selected, position);
    }
    refreshEggView();
    cursor()->loadFromEggs();
}

// Drops each selected egg onto what lies under it by testing a vertical line. An egg at height 10
// tests from 12 down to -990. Starting above the egg lets one that has sunk slightly into the
// floor still find it. Without a hit the egg stays where it is.
void wsEggEditor::snapToFloor()
{
    if (!list() || !m_eggsView)
        return;
    for (int row : selectedRows())
    {
        enEgg* selected = egg(row);
        if (!selected)
            continue;
        geF3v position = selected->matrix3d.position();
        const geF3v start{position.x, position.y + kFloorAbove, position.z};
        const geF3v end{position.x, position.y - kFloorBelow, position.z};
        enGeometryQuery& query = enEntityManager::instance().hitTest(start, end, kEveryHitMask);
        if (query.hasHit())
        {
            if (m_options.alignToNormal)
            {
                geF3v normal;
                query.getHitNormal(normal);
                geF4v turn;
                // Finds the turn that brings the up axis onto the surface normal.
                quaternionFromTo({0.0f, 1.0f, 0.0f}, normal, turn);
                geF4v unit;
                normaliseQuaternion(turn, unit);
                geF44m rows = geF44m::identity;
                quaternionToMatrix44(unit, rows);
                // The first three rows are replaced, so the egg's former orientation is not
                // combined with the new one. The position is written separately below.
                for (int i = 0; i < 3; ++i)
                    selected->matrix3d.setRow(i, rows.row(i));
            }
            query.getHitPosition(position);
            // Added to the height of the hit, not to the egg's old one: a floor at 3 with an
            // offset of 0.5 puts the egg at 3.5.
            position.y += m_options.heightOffset;
        }
        setPosition(*selected, position);
    }
    refreshEggView();
    cursor()->loadFromEggs();
}

// Moves selected eggs that lie closer together than the snap distance onto the same position. Each
// egg in turn pulls the others to itself, and moves count at once for the pairs that follow. With
// a distance of 5 and eggs at 0, 4 and 8, the second goes to 0; the third is then 8 away from both
// and stays.
void wsEggEditor::snapNearEggs()
{
    if (!list() || !m_eggsView)
        return;
    const std::vector<int> rows = selectedRows();
    // A distance of 0 switches snapping off, and a single egg has no partner.
    if (m_options.snapDistance == 0.0f || m_selectedListRow == -1 || rows.size() < 2)
        return;
    for (int a : rows)
    {
        const enEgg* first = egg(a);
        if (!first)
            continue;
        for (int b : rows)
        {
            enEgg* other = egg(b);
            if (b == a || !other)
                continue;
            const geF3v p = first->matrix3d.position();
            const geF3v q = other->matrix3d.position();
            const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) < m_options.snapDistance)
                setPosition(*other, p);
        }
    }
    refreshEggView();
    cursor()->loadFromEggs();
}

// Replaces the clipboard's contents with separate copies of the selected eggs, so later changes to
// the originals, or their removal, do not reach them.
void wsEggEditor::copyEggs()
{
    if (!egg(m_currentEgg) || !m_clipboard)
        return;
    if (m_clipboardFilled)
        m_clipboard->clear();
    for (int row : selectedRows())
    {
        const enEgg* selected = egg(row);
        if (!selected)
            continue;
        auto copy = std::make_unique<enEgg>();
        copy->assign(*selected);
        copy->name = selected->name;
        m_clipboard->append(std::move(copy));
    }
    // pasteEggs does nothing until this is set; it goes back to false when a session starts or
    // ends.
    m_clipboardFilled = true;
}

// Copies before removing, since both work from the same selected rows.
void wsEggEditor::cutEggs()
{
    if (!egg(m_currentEgg))
        return;
    copyEggs();
    removeEggs();
    // The old index would now point at a different egg or past the end.
    m_currentEgg = -1;
}

// Adds copies of the clipboard's eggs to the chosen list, which may be another than they came
// from. The clipboard is kept, so pasting can be repeated.
void wsEggEditor::pasteEggs()
{
    enEggList* eggs = list();
    if (!m_clipboardFilled || !m_clipboard || !eggs)
        return;
    for (const auto& copied : m_clipboard->getEggs())
    {
        std::string name = copied->name.getText() ? copied->name.getText() : "";
        // Repeats until the name is free in the list: pasting "Tree" beside a "Tree" gives "Copy
        // of Tree", and pasting it once more gives "Copy of Copy of Tree".
        while (eggs->contains(name.c_str()))
            name = kCopyPrefix + name;
        enEgg& pasted = *enEgg::constructInList(*eggs);
        pasted.assign(*copied);
        pasted.name = enName(name.c_str());
    }
    refreshAllViews();
    refreshCursor();
}

void wsEggEditor::showHelp()
{
    if (!m_helpText)
        return;
    if (!m_helpWindow->open(m_window.get(), kEggEditorCommandsHelpStyle, true))
        return;
    m_helpWindow->getWindow().setTitle("%s", kEggEditorCommandsHelpTitle);
    // Emptied before writing so that repeated calls do not add the text a second time.
    m_helpWindow->clear();
    m_helpWindow->write(m_helpText->c_str());
}

// The dialog edits a copy of the options, which replaces m_options only on OK. They stay in memory
// across closing and reopening the editor.
void wsEggEditor::editOptions()
{
    wsEditorOptionsDialog dialog;
    dialog.options = m_options;
    dialog.run();
    if (!dialog.ok)
        return;
    m_options = dialog.options;
    refreshCursor();
}

void wsEggEditor::chooseCamera(int view)
{
    if (view < 0 || view >= kViewCount)
        return;
    // Kept even when there is no egg to look at; listSelected uses it for the next list chosen.
    m_cameraView = view;
    if (list() && m_cameraEgg != -1)
        cursor()->lookAtEgg(view, m_cameraEgg);
    buildMenu();
}

// 0 is en3d and 1 is en2d, as in the check marks of buildMenu, which is called to move the mark.
void wsEggEditor::chooseEditMethod(int method)
{
    m_editMethod = method;
    buildMenu();
    cursor()->setEditMode(method);
}

void wsEggEditor::cursorMoved()
{
    enCursorEgg* eggCursor = cursor();
    if (!eggCursor)
        return;
    // Must come before the snap or refresh below, which read the positions from the eggs.
    eggCursor->storeToEggs();
    // The eggs are stored at each move message, but snapping and refilling the view wait until the
    // blink counter stands at 0.
    if (eggCursor->blinkCounter() != 0)
        return;
    if (m_options.lockToTerrain)
        snapToFloor();
    else
        refreshEggView();
}
