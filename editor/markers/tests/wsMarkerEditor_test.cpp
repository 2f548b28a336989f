// The Marker Editor window: opening and closing, its three views, titles,
// menu and the list commands.
#include "editor/markers/tests/wsMarkerEditorTestTools.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "editor/cursor/enCursor.h"
#include "editor/dialogs/wsEditorDialogResources.h"
#include "editor/markers/wsMarkerGfxView.h"
#include "framework/entities/enEntity.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Window.h"

#include <optional>

namespace
{

// The item of the command anywhere in the menu bar.
std::optional<win32::MenuItem> markerMenuItem(win32::MenuHandle menu, std::uint32_t id)
{
    // Items are searched depth first in menu order, so the first match wins when an id occurs
    // twice.
    for (int i = 0; i < win32::getMenuItemCount(menu); ++i)
    {
        const std::optional<win32::MenuItem> item = win32::getMenuItem(menu, i);
        // An item that cannot be read is passed over, so the rest of the menu is still searched.
        if (!item)
            continue;
        // A popup is descended into and its own id is not compared. A hit inside it goes straight
        // back up through the recursion, while a miss lets the loop go on with the next item at
        // this level.
        if (item->flags & win32::menuFlag::popup)
        {
            if (std::optional<win32::MenuItem> inner = markerMenuItem(item->popup, id))
                return inner;
        }
        else if (!(item->flags & win32::menuFlag::separator) && item->id == id)
            return item;
    }
    return std::nullopt;
}

// Types the name into the Edit Name dialog and ends it with OK (or Cancel).
void markerAnswerName(win32::DialogScript& script, const char* name, bool ok = true)
{
    // The lambda captures the pointer and not the text, so the string must still exist when the
    // dialog runs the callback. The callers here pass string literals or null.
    script.add([name, ok](win32::WindowHandle dialog) {
        // A null name leaves the box as the editor filled it, which is how the tests accept a
        // preset. 1100 is the id of the dialog's text box.
        if (name)
            win32::setWindowText(win32::findChildById(dialog, 1100), name);
        // Enter and Escape end the dialog, so the answer goes through its keyboard handling and
        // not through a click on a button.
        win32::postKey(dialog, ok ? win32::key::enter : win32::key::escape);
    });
}

TEST_F(wsMarkerEditorTest, OpeningTwiceOnlyRaisesItAndEditingFollowsTheWindow)
{
    enBroker& broker = enBroker::instance();
    // The broker is one shared instance, so the counter is set to a known 0 first. The 1 and the 0
    // expected later are then exact values and not leftovers of another test.
    broker.setInt(enName("Editing/EditorsOpen"), 0);
    openEditor();
    const win32::WindowHandle window = editor->window().handle();
    EXPECT_TRUE(editor->isOpen());
    EXPECT_TRUE(editor->isEditing());
    EXPECT_TRUE(broker.getBool(enName("Editing/Markers")));
    EXPECT_EQ(broker.getInt(enName("Editing/EditorsOpen")), 1);
    ASSERT_NE(editor->cursor(), nullptr);
    ASSERT_NE(editor->gfxView(), nullptr);
    enEntityManager::instance().tick();
    // The pointer is kept because the entity is checked again after the window has closed. No tick
    // runs between the close and that check, so the test reads an entity that is marked as killed
    // but not yet swept by a later tick.
    enEntity* cursorEntity = enEntityManager::instance().findEntity(enName("enCursor"));
    ASSERT_NE(cursorEntity, nullptr);
    ASSERT_NE(enEntityManager::instance().findEntity(enName("enGfxView")), nullptr);
    EXPECT_EQ(editor->cameraMode(), 2);
    EXPECT_EQ(editor->viewMode(), 1);

    // A second open still reports success. The unchanged handle and the counter staying at 1 show
    // that no second window was made or counted.
    EXPECT_TRUE(editor->open(parent));
    EXPECT_EQ(editor->window().handle(), window);
    EXPECT_EQ(broker.getInt(enName("Editing/EditorsOpen")), 1);

    // The window is closed here by the system command, as its title bar would do, and not by the
    // editor's own close command. Both flags and the counter have to be reset on this path too.
    win32::sendMessage(window, win32::message::systemCommand, win32::systemCommand::close, 0);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(editor->isEditing());
    EXPECT_FALSE(broker.getBool(enName("Editing/Markers")));
    EXPECT_EQ(broker.getInt(enName("Editing/EditorsOpen")), 0);
    EXPECT_TRUE(cursorEntity->isKilled());
}

TEST_F(wsMarkerEditorTest, ViewsFillTheHeightAtTheirColumnsAndTheCopyBufferIsNeverListed)
{
    const enName second("MarkerEditorTestSecond"); // interned first: the lower id
    // Creation order is First, Second and so is alphabetical order, but the id order is Second,
    // First. Finding Second in row 0 therefore shows that the rows are sorted by id.
    placeList("MarkerEditorTestFirst", {{0.0f, 0.0f, 0.0f}});
    enMarkerManager::instance().createList(second);
    enMarkerManager::instance().createList(enName(enMarkerManager::kCopyBufferName));
    openEditor();
    wsUIListView& lists = *editor->listsView();
    // The manager holds three lists at this point, and the copy buffer is the one left out.
    ASSERT_EQ(lists.getItemCount(), 2);
    EXPECT_EQ(cell(lists, 0, 0), "MarkerEditorTestSecond");
    EXPECT_EQ(cell(lists, 1, 0), "MarkerEditorTestFirst");
    // The row's parameter carries the id of the list's name, so a row can be tied to its list
    // without reading the cell text.
    EXPECT_EQ(lists.getItemParam(0), second.getId());

    EXPECT_EQ(editor->window().getWindowRect().width, 600);
    EXPECT_EQ(editor->window().getWindowRect().height, 400);
    const win32::Size client = editor->window().getClientSize();
    const win32::Point origin = editor->window().clientOrigin();
    struct Expected
    {
        const char* name;
        wsUIListView* view;
        int x, width;
    };
    // The columns touch without a gap: 0 + 150 = 150, 150 + 64 = 214, and the marker view takes
    // what is left of the client width.
    const Expected views[] = {
        {"lists", editor->listsView(), 0, 150},
        {"coincidence", editor->coincidenceView(), 150, 64},
        {"markers", editor->markerView(), 214, client.width - 214},
    };
    for (const Expected& e : views)
    {
        SCOPED_TRACE(e.name);
        const wsWindow::Area area = e.view->getWindowRect();
        // The rectangles are in screen coordinates, so the client origin is subtracted to get
        // positions inside the editor window.
        EXPECT_EQ(area.left - origin.x, e.x);
        EXPECT_EQ(area.top - origin.y, 0);
        EXPECT_EQ(area.width, e.width);
        EXPECT_EQ(area.height, client.height);
    }
    // On a resize the first two columns keep their 214 pixels together and the marker view absorbs
    // the change in width, while the height follows the client area.
    editor->window().resize(700, 500);
    EXPECT_EQ(editor->markerView()->getWindowRect().width, editor->window().getClientSize().width - 214);
    EXPECT_EQ(editor->listsView()->getWindowRect().height, editor->window().getClientSize().height);
}

TEST_F(wsMarkerEditorTest, TitlesFollowTheListAndTheMarkerAndRowsAreRenamed)
{
    enMarkerList* list = placeList("MarkerEditorTestRoute", {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.5f}});
    // This name is there to be overwritten: choosing the list renames its markers by row, so
    // "Start" has become "Marker 0" in the list itself and not just in the view.
    list->get(0).name = enName("Start");
    openEditor();
    EXPECT_EQ(win32::getWindowText(editor->window().handle()), "Markers");
    chooseList("MarkerEditorTestRoute");
    EXPECT_EQ(editor->currentList(), enName("MarkerEditorTestRoute"));
    EXPECT_EQ(win32::getWindowText(editor->window().handle()), "Markers [MarkerEditorTestRoute]");
    wsUIListView& markers = *editor->markerView();
    ASSERT_EQ(markers.getItemCount(), 2);
    EXPECT_EQ(list->get(0).name, enName("Marker 0"));
    EXPECT_EQ(list->get(1).name, enName("Marker 1"));
    EXPECT_EQ(cell(markers, 1, 0), "Marker 1");
    EXPECT_EQ(cell(markers, 1, 1), kCone);
    // Positions are shown with two decimals, so the 6.5 given above reads as 6.50.
    EXPECT_EQ(cell(markers, 1, 2), "[4.00 5.00 6.50]");
    EXPECT_EQ(cell(markers, 1, 3), "[0.00 0.00 1.00]");

    // The click selects row 1 so that the step to the previous marker has somewhere to go: 1 - 1 =
    // 0, which is the number that ends the title.
    clickRows(markers, {1});
    EXPECT_EQ(editor->selectedMarkerRow(), 1);
    userMessage(4); // the previous marker, which sets the title
    EXPECT_EQ(win32::getWindowText(editor->window().handle()), "Markers [MarkerEditorTestRoute]-0");
    // Refreshing also drops the current list, so both the list name and the marker number
    // disappear from the title.
    command(wsMarkerEditor::kRefresh);
    EXPECT_EQ(editor->currentList(), enName());
    EXPECT_EQ(win32::getWindowText(editor->window().handle()), "Markers");
}

TEST_F(wsMarkerEditorTest, ChoosingAListBuildsTheCursorAndMovesTheCameraToMarkerZero)
{
    placeList("MarkerEditorTestFull", {{5.0f, 1.0f, -2.0f}, {8.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 0.0f}});
    enMarkerManager::instance().createList(enName("MarkerEditorTestEmpty"));
    openEditor();
    chooseList("MarkerEditorTestFull");
    enCursor& cursor = *editor->cursor();
    // The cursor holds one entity per marker, in marker order. The tests rely on this when they
    // use a marker's row as an index into entities().
    ASSERT_EQ(cursor.entities().size(), 3u);
    EXPECT_EQ(cursor.entities()[1]->get3d().getModelName(), enName(kCone));
    // The camera takes x and y from marker 0 and stands 10 further along z: -2 + 10 = 8.
    EXPECT_EQ(camera().position(), geF3v(5.0f, 1.0f, 8.0f)) << "front to back: 10 along z";
    EXPECT_EQ(editor->gfxView()->getList(), enName("MarkerEditorTestFull"));
    EXPECT_EQ(editor->gfxView()->getMode(), 1);

    // The vector is copied because choosing the next list empties the cursor's own one. The copied
    // pointers are then used to check that the former entities were killed and not merely
    // forgotten.
    const std::vector<enEntity*> old = cursor.entities();
    chooseList("MarkerEditorTestEmpty");
    EXPECT_TRUE(cursor.entities().empty());
    for (enEntity* entity : old)
        EXPECT_TRUE(entity->isKilled());
    EXPECT_EQ(camera().position(), geF3v(5.0f, 1.0f, 8.0f)) << "an empty list leaves the camera";
}

TEST_F(wsMarkerEditorTest, CoincidenceMarksMarkersOnTheSingleSelectedOne)
{
    // Markers 0 and 2 share one position and marker 1 lies elsewhere, so a correct result marks
    // exactly two of the three rows.
    placeList("MarkerEditorTestSame", {{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 1.0f}});
    openEditor();
    chooseList("MarkerEditorTestSame");
    wsUIListView& coincidence = *editor->coincidenceView();
    ASSERT_EQ(coincidence.getItemCount(), 3);
    // The rows exist as soon as a list is chosen, but they hold a single blank until exactly one
    // marker is selected.
    EXPECT_EQ(cell(coincidence, 0, 0), " ");
    // Row 2 is compared with every marker including itself, so it gets a Y as well as row 0. Row 1
    // shows just its number.
    clickRows(*editor->markerView(), {2});
    EXPECT_EQ(cell(coincidence, 0, 0), "  0 Y");
    EXPECT_EQ(cell(coincidence, 1, 0), "  1  ");
    EXPECT_EQ(cell(coincidence, 2, 0), "  2 Y");
    // With two markers selected there is no single position to compare with, so the column goes
    // blank again.
    clickRows(*editor->markerView(), {0, 1});
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cell(coincidence, row, 0), " ");
    // The flags hold one byte per marker in row order, here 1, 1, 0 for rows 0 and 1. The cursor
    // has to carry the same flags as the editor.
    EXPECT_EQ(editor->selectionFlags(), (std::vector<std::uint8_t>{1, 1, 0}));
    EXPECT_EQ(editor->cursor()->selection(), editor->selectionFlags());
}

TEST_F(wsMarkerEditorTest, MenuGreysWhatIsNotOfferedAndTicksTheModes)
{
    placeList("MarkerEditorTestMenu", {{0.0f, 0.0f, 0.0f}});
    openEditor();
    const win32::MenuHandle menu = win32::getMenu(editor->window().handle());
    // Of these ids, 7 is greyed merely because no list has been chosen yet, and it is checked
    // again further down once there is one.
    for (std::uint32_t id : {17u, 25u, 31u, 32u, 7u})
    {
        SCOPED_TRACE(id);
        const std::optional<win32::MenuItem> item = markerMenuItem(menu, id);
        ASSERT_TRUE(item.has_value());
        EXPECT_TRUE(item->flags & win32::menuFlag::grayed);
    }
    EXPECT_EQ(markerMenuItem(menu, 17)->text, "&Ceiling");
    EXPECT_TRUE(markerMenuItem(menu, 28)->flags & win32::menuFlag::checked) << "closed line at start";
    EXPECT_TRUE(markerMenuItem(menu, 21)->flags & win32::menuFlag::checked) << "front to back at start";
    chooseList("MarkerEditorTestMenu");
    // The menu is fetched again from the window, so the check does not depend on the handle taken
    // before the list was chosen.
    EXPECT_FALSE(markerMenuItem(win32::getMenu(editor->window().handle()), 7)->flags & win32::menuFlag::grayed);

    // The modes do not run parallel to the command ids: 26 gives 0, but 27 gives 2 and 28 gives 1.
    // From 29 on the mode is the id minus 26, for example 32 - 26 = 6.
    const std::int32_t viewModes[] = {0, 2, 1, 3, 4, 5, 6};
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        // Ids 31 and 32 are greyed in the menu, yet the command itself still sets modes 5 and 6.
        // Greying stops the user's choice and not the handler.
        command(26 + i);
        EXPECT_EQ(editor->viewMode(), viewModes[i]);
        EXPECT_EQ(editor->gfxView()->getMode(), viewModes[i]);
        EXPECT_TRUE(markerMenuItem(win32::getMenu(editor->window().handle()), static_cast<std::uint32_t>(26 + i))->flags &
                    win32::menuFlag::checked);
    }
    // Camera commands count from 19, so 20 gives mode 1.
    command(20);
    EXPECT_EQ(editor->cameraMode(), 1);
    // This is a copy of the whole list and not a pointer to it, as a pointer would compare the
    // list with itself after the commands.
    const enMarkerList before = *enMarkerManager::instance().getList(enName("MarkerEditorTestMenu"));
    // Commands 17 and 18 are accepted without effect: the x positions and the current list stay as
    // they were.
    command(17);
    command(18);
    EXPECT_EQ(xsOf(*enMarkerManager::instance().getList(enName("MarkerEditorTestMenu"))), xsOf(before));
    EXPECT_EQ(editor->currentList(), enName("MarkerEditorTestMenu"));
}

TEST_F(wsMarkerEditorTest, EditListWithoutSelectionMakesANewListAndTheSameNameChangesNothing)
{
    openEditor();
    {
        win32::DialogScript script;
        // With no list selected the dialog offers a default name, and a plain OK creates a list
        // under it.
        markerAnswerName(script, nullptr); // "DefaultListName" as preset
        command(wsMarkerEditor::kEditList);
        EXPECT_EQ(script.shown(), std::vector<int>{wsEditorDialogResources::kEditName});
    }
    ASSERT_NE(enMarkerManager::instance().getList(enName("DefaultListName")), nullptr);
    ASSERT_EQ(editor->listsView()->getItemCount(), 1);

    placeList("MarkerEditorTestKeep", {{3.0f, 0.0f, 0.0f}});
    // The address is kept so that a later check can tell the same list from a new one with equal
    // contents.
    enMarkerList* kept = enMarkerManager::instance().getList(enName("MarkerEditorTestKeep"));
    // The list was put straight into the manager, behind the editor's back, so the view is
    // refreshed to take it in.
    command(wsMarkerEditor::kRefresh);
    {
        win32::DialogScript script;
        markerAnswerName(script, "x", false); // a new list, cancelled
        command(wsMarkerEditor::kNewList);
    }
    EXPECT_EQ(enMarkerManager::instance().getList(enName("x")), nullptr);
    // Closing and opening again gives an editor without a current list before the next list is
    // chosen.
    editor->close();
    ASSERT_TRUE(editor->open(parent));
    chooseList("MarkerEditorTestKeep");
    {
        win32::DialogScript script;
        // OK on the unchanged preset must be recognised as no rename. If the list were cloned and
        // replaced under its own name, the pointer compared below would differ.
        markerAnswerName(script, nullptr);
        command(wsMarkerEditor::kEditList);
    }
    EXPECT_EQ(enMarkerManager::instance().getList(enName("MarkerEditorTestKeep")), kept) << "the same list, untouched";

    {
        win32::DialogScript script;
        markerAnswerName(script, "MarkerEditorTestRenamed");
        win32::sendMessage(editor->window().handle(), win32::message::notify, 0, 0); // no header: ignored
        // A double click on a list row opens the same name dialog as the edit command, here on row
        // 1, which holds MarkerEditorTestKeep after DefaultListName.
        clickRows(*editor->listsView(), {1}, win32::notifyCode::doubleClick);
    }
    EXPECT_EQ(enMarkerManager::instance().getList(enName("MarkerEditorTestKeep")), nullptr);
    const enMarkerList* renamed = enMarkerManager::instance().getList(enName("MarkerEditorTestRenamed"));
    ASSERT_NE(renamed, nullptr);
    // The marker at x = 3 has moved to the new name, so a rename carries the contents along.
    EXPECT_EQ(xsOf(*renamed), std::vector<float>{3.0f});
    EXPECT_EQ(editor->currentList(), enName("MarkerEditorTestKeep")) << "the old name, which names no list now";
    EXPECT_EQ(editor->markerView()->getItemCount(), 1) << "rows kept until a list is chosen";
    command(wsMarkerEditor::kNewMarker); // no list under the current name: nothing
    EXPECT_EQ(xsOf(*renamed), std::vector<float>{3.0f});
}

TEST_F(wsMarkerEditorTest, CopyListStoresACloneAndCancelChangesNothing)
{
    placeList("MarkerEditorTestSource", {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}});
    openEditor();
    chooseList("MarkerEditorTestSource");
    {
        win32::DialogScript script;
        // The cancelled attempt uses the same name as the later one, so a list that was created
        // too early would be caught by the null check that follows.
        markerAnswerName(script, "MarkerEditorTestCopy", false);
        command(wsMarkerEditor::kCopyList);
    }
    EXPECT_EQ(enMarkerManager::instance().getList(enName("MarkerEditorTestCopy")), nullptr);
    EXPECT_EQ(editor->listsView()->getItemCount(), 1);
    {
        win32::DialogScript script;
        markerAnswerName(script, "MarkerEditorTestCopy");
        command(wsMarkerEditor::kCopyList);
    }
    const enMarkerList* copy = enMarkerManager::instance().getList(enName("MarkerEditorTestCopy"));
    ASSERT_NE(copy, nullptr);
    // The contents are equal but the addresses differ, which shows that the copy is a list of its
    // own and not a second name for the source.
    EXPECT_NE(copy, enMarkerManager::instance().getList(enName("MarkerEditorTestSource")));
    EXPECT_EQ(xsOf(*copy), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(editor->listsView()->getItemCount(), 2);
}

TEST_F(wsMarkerEditorTest, RemoveListDeletesTheSelectedLists)
{
    placeList("MarkerEditorTestGoA", {{1.0f, 0.0f, 0.0f}});
    placeList("MarkerEditorTestGoB", {{1.0f, 0.0f, 0.0f}});
    placeList("MarkerEditorTestStay", {{1.0f, 0.0f, 0.0f}});
    openEditor();
    // One of the lists about to be removed is made the current one, so the test also covers
    // clearing the current name and the title.
    chooseList("MarkerEditorTestGoA");
    clickRows(*editor->listsView(), {0, 1}, 0); // selected, no click to tell
    command(wsMarkerEditor::kRemoveList);
    EXPECT_EQ(enMarkerManager::instance().getList(enName("MarkerEditorTestGoA")), nullptr);
    EXPECT_EQ(enMarkerManager::instance().getList(enName("MarkerEditorTestGoB")), nullptr);
    EXPECT_NE(enMarkerManager::instance().getList(enName("MarkerEditorTestStay")), nullptr);
    // The two selected rows are gone together, and the list in the third row is the one that
    // remains.
    ASSERT_EQ(editor->listsView()->getItemCount(), 1);
    EXPECT_EQ(editor->currentList(), enName());
    EXPECT_EQ(win32::getWindowText(editor->window().handle()), "Markers");
}

TEST_F(wsMarkerEditorTest, ReopenedItComesBackWhereItWasWithNoCurrentList)
{
    placeList("MarkerEditorTestPlace", {{1.0f, 0.0f, 0.0f}});
    openEditor();
    chooseList("MarkerEditorTestPlace");
    // The place and size differ from the 600 by 400 the window opens with at first, so the values
    // found after reopening can come just from remembering them.
    editor->window().moveResize(40, 50, 500, 300);
    command(wsMarkerEditor::kClose);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_NE(enMarkerManager::instance().getList(enName("MarkerEditorTestPlace")), nullptr) << "lists stay";
    ASSERT_TRUE(editor->open(parent));
    const wsWindow::Area area = editor->window().getWindowRect();
    EXPECT_EQ(area.left, 40);
    EXPECT_EQ(area.top, 50);
    EXPECT_EQ(area.width, 500);
    EXPECT_EQ(area.height, 300);
    // The list still exists in the manager, but the choice of it does not survive the close, so
    // the marker view starts empty.
    EXPECT_EQ(editor->currentList(), enName());
    EXPECT_EQ(editor->markerView()->getItemCount(), 0);
    EXPECT_EQ(win32::getWindowText(editor->window().handle()), "Markers");
}

TEST_F(wsMarkerEditorTest, MovedEntitiesAreWrittenBackOnTheCursorsMessage)
{
    enMarkerList* list = placeList("MarkerEditorTestMoved", {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}});
    openEditor();
    chooseList("MarkerEditorTestMoved");
    // The entity is changed directly, as if it had been moved in the scene, and the marker list
    // knows nothing of it until the message arrives.
    en3d& part = editor->cursor()->entities()[1]->get3d();
    part.transform.setPosition({7.0f, 7.5f, 8.0f});
    part.setModelName(enName(kFlag));
    // Message 7 copies the entities back into their markers: the position goes into the transform
    // and the model name becomes the marker's type.
    userMessage(7);
    EXPECT_EQ(list->get(1).getPosition(), geF3v(7.0f, 7.5f, 8.0f));
    EXPECT_EQ(list->get(1).type, enName(kFlag));
    EXPECT_EQ(cell(*editor->markerView(), 1, 2), "[7.00 7.50 8.00]") << "refreshed at blink 0";
}

TEST_F(wsMarkerEditorTest, LockedToTerrainTheMovedMarkersAreSnappedToTheFloor)
{
    enMarkerList* list = placeList("MarkerEditorTestLocked", {{1.0f, 0.0f, 0.0f}});
    openEditor();
    chooseList("MarkerEditorTestLocked");
    clickRows(*editor->markerView(), {0});
    editor->options().lockToTerrain = true;
    list->get(0).transform.m[3][3] = 0.0f;
    // The entity's w is cleared as well, because the message first stores the entity in the
    // marker. A w of 1 coming from there could satisfy the check without any snapping.
    editor->cursor()->entities()[0]->get3d().transform.m[3][3] = 0.0f;
    userMessage(7); // stored, then snapped: nothing below, so only w is set
    EXPECT_EQ(list->get(0).transform.m[3][3], 1.0f);
}

TEST_F(wsMarkerEditorTest, CameraCommandsLookAtTheSelectedMarker)
{
    placeList("MarkerEditorTestCamera", {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 5.0f}});
    openEditor();
    chooseList("MarkerEditorTestCamera");
    clickRows(*editor->markerView(), {1});
    struct Case
    {
        int command;
        geF3v position;
    };
    // Each camera stands 10 units from the marker at (3, 4, 5) along one axis: y is 4 + 10 = 14 or
    // 4 - 10 = -6, z is 5 - 10 = -5, and x is 3 - 10 = -7. Command 21 is left out, as its view is
    // the starting mode and is checked with the choice of a list.
    const Case cases[] = {
        {19, {3.0f, 14.0f, 5.0f}}, // top down
        {20, {3.0f, -6.0f, 5.0f}}, // bottom up
        {22, {3.0f, 4.0f, -5.0f}}, // back to front
        {23, {-7.0f, 4.0f, 5.0f}}, // left to right
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        command(c.command);
        // The mode is the command id minus 19, for example 23 - 19 = 4.
        EXPECT_EQ(editor->cameraMode(), c.command - 19);
        EXPECT_EQ(camera().position(), c.position);
    }
}

TEST_F(wsMarkerEditorTest, DumpCommandLogsTheMarkers)
{
    placeList("MarkerEditorTestDump", {{1.0f, 0.0f, 0.0f}});
    openEditor();
    enLogCapture log;
    // No list has been chosen, so the dump does not depend on the current list.
    command(wsMarkerEditor::kDump);
    EXPECT_NE(log.text().find("enMarkerList(MarkerEditorTestDump)"), std::string::npos);
}

TEST_F(wsMarkerEditorTest, HelpShowsTheHelpFileInItsOwnWindow)
{
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    // The process id in the folder name keeps test runs at the same time from sharing a folder.
    const fs::path root = fs::temp_directory_path() / ("korlan_marker_help_" + std::to_string(::getpid()));
    fs::create_directories(root / "DataEditors");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the editor reads the file.
    std::ofstream(root / "DataEditors" / "MarkerEditorHelpInfo.txt") << "Insert adds a marker\n";
    fs::current_path(root);
    // The editor is built while the working directory is the temporary folder. That folder is gone
    // before open() is called, so the text shown later must have been read by the constructor.
    editor = std::make_unique<wsMarkerEditor>();
    // The working directory is restored first, since the folder should not be removed while the
    // process still stands in it.
    fs::current_path(previous);
    fs::remove_all(root);
    ASSERT_TRUE(editor->open(parent));
    command(wsMarkerEditor::kHelp);
    const wsDebugWindow& help = editor->helpWindow();
    ASSERT_TRUE(help.isOpen());
    EXPECT_STREQ(help.getText(), "Insert adds a marker\n");
    EXPECT_EQ(win32::getWindowText(help.getWindow().handle()), "Marker Editor Help Info");
    command(wsMarkerEditor::kClose);
    EXPECT_FALSE(help.isOpen()) << "closed with the editor";
}

TEST_F(wsMarkerEditorTest, HelpWithoutItsFileDoesNothing)
{
    openEditor();
    command(wsMarkerEditor::kHelp);
    EXPECT_FALSE(editor->helpWindow().isOpen());
}

TEST_F(wsMarkerEditorTest, DestructorDeletesEveryListButTheCopyBuffer)
{
    placeList("MarkerEditorTestDoomed", {{1.0f, 0.0f, 0.0f}});
    enMarkerManager::instance().createList(enName(enMarkerManager::kCopyBufferName));
    openEditor();
    // Destroying the editor while it is open deletes the lists, whereas closing it keeps them. The
    // copy buffer is spared, and the editing flag is cleared although close() was not called
    // first.
    editor.reset();
    EXPECT_EQ(enMarkerManager::instance().getList(enName("MarkerEditorTestDoomed")), nullptr);
    EXPECT_NE(enMarkerManager::instance().getList(enName(enMarkerManager::kCopyBufferName)), nullptr);
    EXPECT_FALSE(enBroker::instance().getBool(enName("Editing/Markers")));
}

} // namespace
