/*
 * Drives the egg editor through its window as a user and the cursor would, by command, notify and
 * cursor messages, and then checks the egg lists, broker entries, camera and view texts. The base
 * fixture clears the shared managers around a test; makeList fills a list, and openOn opens the
 * editor and clicks that list's row, so the list has to exist first. Dialogs are answered by
 * callbacks put in a DialogScript before the command that shows them, because the command returns
 * only after the dialog has ended. A second fixture adds data folders on disk for the tests on
 * sounds and models.
 */
#include "editor/egg/wsEggEditor.h"

#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/graphics/enCameraManager.h"
#include "core/services/enInputDevices.h"
#include "editor/cursor/enCursorEgg.h"
#include "editor/cursor/tests/wsEditorCursorTestTools.h"
#include "editor/egg/tests/wsEggDialogTestTools.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "platform/win32/Dialog.h"

#include <string>
#include <vector>

namespace
{

namespace editorIds = wsEggDialogResources;

// The managers, the broker and the input devices are singletons that outlive a test, so the
// fixture clears what the tests rely on before the test and again after it. The editor and its
// parent window are members and are new for each test.
class wsEggEditorTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        enEggListManager::instance().clear();
        enCameraManager::instance().reset();
        enInputDevices::instance().reset();
        // The devices now refer to a member of this fixture, which is why TearDown resets them
        // before the fixture is destroyed.
        enInputDevices::instance().setKeyboard(&keys);
        // The first test expects a count of exactly 1 after one opening, so a count left by an
        // earlier test must not remain.
        enBroker::instance().clearEntry(enName("Editing/EditorsOpen"));
        ASSERT_TRUE(parent.create(nullptr, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // Closed first, while the parent window, the egg lists and the entities it works with
        // still exist.
        editor.close();
        parent.destroy();
        enEggListManager::instance().clear();
        enInputDevices::instance().reset();
        enEntityManager::instance().clear();
        enCameraManager::instance().reset();
        wsEditorWindowTest::TearDown();
    }

    // A list of eggs named by the texts, each at (x, 0, 0) with x its index.
    enEggList& makeList(const char* name, std::initializer_list<const char*> eggs)
    {
        // The list belongs to the manager, so the reference returned holds only until the list is
        // removed or the manager is cleared.
        enEggList& list = *enEggListManager::instance().createList(enName(name));
        float x = 0.0f;
        for (const char* eggName : eggs)
        {
            enEgg& egg = *enEgg::constructInList(list);
            // Names are taken as given and may repeat. For {"a", "b", "c"} the eggs stand at x 0,
            // 1 and 2, which the tests use to tell which egg moved.
            egg.name = enName(eggName);
            egg.modelName3d = enName("models\\box");
            egg.matrix3d.setPosition({x, 0.0f, 0.0f});
            x += 1.0f;
        }
        return list;
    }

    // Sends the notification straight to the editor window, as if the view had reported it. The
    // header is a local, which works because sendMessage returns only once the window has handled
    // the message.
    void notify(wsUIListView* view, int code)
    {
        const win32::NotifyHeader header{view->handle(), 0, code};
        win32::sendMessage(editor.window().handle(), win32::message::notify, 0,
                           reinterpret_cast<win32::LParam>(&header));
    }
    // A click on a row, as the view reports it.
    void click(wsUIListView* view, int row)
    {
        // The header carries no row, so the editor can learn it only from the view's selection.
        // The selection is therefore set before the notification, with the other rows cleared.
        for (int i = 0; i < view->getItemCount(); ++i)
            view->setSelected(i, i == row);
        notify(view, win32::notifyCode::click);
    }
    // Rows chosen together, then the click on the first of them.
    void choose(std::initializer_list<int> rows)
    {
        wsUIListView* view = editor.eggsView();
        // The old selection is cleared first, so that the rows given are the whole selection. With
        // four eggs, {1, 3} leaves rows 0 and 2 unselected.
        for (int i = 0; i < view->getItemCount(); ++i)
            view->setSelected(i, false);
        for (int row : rows)
            view->setSelected(row, true);
        notify(view, win32::notifyCode::click);
    }
    // The id fills the low word and the high word stays 0, as for a menu choice.
    void command(int id)
    {
        win32::sendMessage(editor.window().handle(), win32::message::command, static_cast<win32::WParam>(id), 0);
    }
    // A fatal failure in here leaves only this helper, and the test body goes on after it. The
    // list test also calls this with the editor already open, so open has to return true then as
    // well.
    void openOn(const char* list)
    {
        ASSERT_TRUE(editor.open(parent));
        for (int row = 0; row < editor.listsView()->getItemCount(); ++row)
        {
            char text[64];
            editor.listsView()->getItemText(row, 0, text, sizeof text);
            if (std::string(text) == list)
                return click(editor.listsView(), row);
        }
        FAIL() << "no list " << list;
    }
    // Gives the names in list order. The list must exist, since the pointer from getList is not
    // tested.
    std::vector<std::string> names(const char* list)
    {
        std::vector<std::string> out;
        for (const auto& egg : enEggListManager::instance().getList(enName(list))->getEggs())
            out.push_back(egg->name.getText());
        return out;
    }
    std::string title() { return win32::getWindowText(editor.window().handle()); }
    geF3v cameraPosition() { return enCameraManager::instance().getCamera(0).current.position(); }

    // Members are destroyed in reverse order: the editor goes first, then its parent window, then
    // the keyboard.
    wsCursorTestKeyboard keys;
    wsWindow parent;
    wsEggEditor editor;
};

TEST_F(wsEggEditorTest, OpeningTakesTheCameraAndClosingGivesItBack)
{
    enBroker& broker = enBroker::instance();
    ASSERT_TRUE(editor.open(parent));
    EXPECT_TRUE(editor.isOpen());
    EXPECT_EQ(broker.getInt(enName("Editing/EditorsOpen")), 1);
    EXPECT_TRUE(broker.getBool(enName("Editing/Eggs")));
    EXPECT_EQ(win32::getWindowRect(editor.window().handle()),
              (win32::Rect{10, 10, 830, 410}));
    const win32::Size client = editor.window().getClientSize();
    struct Place
    {
        wsUIListView* view;
        int x;
        int width;
    };
    // The four views stand side by side without gaps: 0 + 150 = 150, 150 + 200 = 350, 350 + 300 =
    // 650, and the last ends at 800. Each is as high as the client area.
    for (const Place& place : {Place{editor.listsView(), 0, 150}, Place{editor.eggsView(), 150, 200},
                               Place{editor.eggView(), 350, 300}, Place{editor.slotView(), 650, 150}})
    {
        const win32::Rect outer = win32::getWindowRect(place.view->handle());
        // The view's rectangle is in screen coordinates, so the client origin is taken off before
        // comparing it with the place in the window.
        const win32::Point origin = editor.window().clientOrigin();
        EXPECT_EQ(outer.left - origin.x, place.x);
        EXPECT_EQ(outer.width(), place.width);
        EXPECT_EQ(outer.height(), client.height);
        EXPECT_TRUE(win32::isVisible(place.view->handle()));
    }
    ASSERT_NE(editor.helpOverlay(), nullptr);
    EXPECT_EQ(broker.getStringList(enName("Editing/AIHelp"))->size(), 4u);
    EXPECT_TRUE(editor.isEditing());

    editor.close();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(editor.isEditing());
    EXPECT_EQ(broker.getInt(enName("Editing/EditorsOpen")), 0);
    EXPECT_FALSE(broker.getBool(enName("Editing/Eggs")));

    // Reopened, it shows one help overlay, not two.
    enEntity* first = editor.helpOverlay();
    // The old overlay is still read after this reopening, so killing it must leave the object in
    // memory at least that long.
    ASSERT_TRUE(editor.open(parent));
    EXPECT_NE(editor.helpOverlay(), first);
    EXPECT_TRUE(first->isKilled());
}

TEST_F(wsEggEditorTest, WithoutEggListsEveryEggCommandDoesNothing)
{
    ASSERT_TRUE(editor.open(parent));
    EXPECT_EQ(title(), "Egg Editor");
    EXPECT_EQ(editor.listsView()->getItemCount(), 0);
    // Nothing is queued in the script; it is here only to record any dialog that a command might
    // show.
    win32::DialogScript script;
    // Goes through the ids by number, so a command with an id outside kNewEgg to kSnapNear is not
    // covered here.
    for (int id = wsEggEditor::kNewEgg; id <= wsEggEditor::kSnapNear; ++id)
        command(id);
    // The same for the seven messages 1025 to 1031, sent with no parameters. They lie above 1024,
    // where win32 starts the numbers left to a window's own use.
    for (win32::MessageId message = 1025; message <= 1031; ++message)
        win32::sendMessage(editor.window().handle(), message, 0, 0);
    EXPECT_TRUE(script.shown().empty()) << "no dialog asked anything";
    EXPECT_EQ(enEggListManager::instance().firstList(), nullptr);
    EXPECT_EQ(title(), "Egg Editor");
}

TEST_F(wsEggEditorTest, AListClickMovesTheCameraToItsFirstEggAndAnEggClickDoesNot)
{
    enEggList& list = makeList("Gates", {"a", "b", "c"});
    // Moves the first egg off the origin, so that the camera can get this position only from that
    // egg. Its z of 2 plus 10 gives the 12 expected below.
    list.getEgg(0)->matrix3d.setPosition({5.0f, 1.0f, 2.0f});
    openOn("Gates");
    EXPECT_EQ(title(), "EggList [Gates]");
    EXPECT_EQ(editor.eggsView()->getItemCount(), 3);
    EXPECT_EQ(cameraPosition(), (geF3v{5.0f, 1.0f, 12.0f})) << "front to back, 10 before the first egg";
    click(editor.eggsView(), 2);
    EXPECT_EQ(title(), "EggList [Gates], Egg [c]");
    // Egg c stands at (2, 0, 0), so an unchanged camera shows that the egg click did not move it,
    // although c is now the egg the camera commands use.
    EXPECT_EQ(cameraPosition(), (geF3v{5.0f, 1.0f, 12.0f}));
    EXPECT_EQ(editor.cameraEgg(), 2);
    // The camera commands look at the last clicked egg.
    command(wsEggEditor::kFirstCamera);
    EXPECT_EQ(editor.cameraView(), 0);
    // View 0 looks from 10 along y over egg c: (2, 0, 0) becomes (2, 10, 0). The egg's own
    // position is unchanged, as the text below shows with two decimals.
    EXPECT_EQ(cameraPosition(), (geF3v{2.0f, 10.0f, 0.0f}));
    char text[64];
    editor.eggView()->getItemText(0, 1, text, sizeof text);
    EXPECT_STREQ(text, "[2.00 0.00 0.00]");
    // makeList gives the eggs no behaviours, so the first slot is shown as "Null".
    editor.slotView()->getItemText(0, 1, text, sizeof text);
    EXPECT_STREQ(text, "Null");
}

TEST_F(wsEggEditorTest, SelectedEggsAreTheFocusAndTheCursorsSelection)
{
    makeList("Gates", {"a", "b", "c", "d"});
    openOn("Gates");
    choose({1, 3});
    const enStringList* focus = enBroker::instance().getStringList(enName("Editing/EggsFocus"));
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->size(), 2u);
    EXPECT_STREQ((*focus)[0].getText(), "b");
    EXPECT_STREQ((*focus)[1].getText(), "d");
    // The selection holds one byte per egg of the list, not the chosen indices: rows 1 and 3 of
    // four give 0, 1, 0, 1. The cursor likewise has an entity for each of the four eggs, chosen or
    // not.
    EXPECT_EQ(editor.selection(), (std::vector<std::uint8_t>{0, 1, 0, 1}));
    EXPECT_EQ(editor.cursor()->selection(), editor.selection());
    EXPECT_EQ(editor.cursor()->entities().size(), 4u);
}

// The prefix is added until the name is free in the list. "Copy of X" is already taken, so a
// second prefix gives "Copy of Copy of X", and the new egg goes to the end.
TEST_F(wsEggEditorTest, PastingBesideTheNameAndItsCopyPrefixesItTwice)
{
    makeList("Gates", {"X", "Copy of X"});
    openOn("Gates");
    click(editor.eggsView(), 0);
    command(wsEggEditor::kCopyEggs);
    command(wsEggEditor::kPasteEggs);
    EXPECT_EQ(names("Gates"), (std::vector<std::string>{"X", "Copy of X", "Copy of Copy of X"}));
    EXPECT_EQ(editor.eggsView()->getItemCount(), 3);
}

TEST_F(wsEggEditorTest, GridSnapsDownToTheSpacingOnFlaggedAxesOnly)
{
    enEggList& list = makeList("Gates", {"a", "b", "c"});
    // With a spacing of 2, 3.5 goes down to 2 and -0.5 goes down to -2, where rounding toward zero
    // would give 0. The -2 lies on the grid already and must stay there.
    const float xs[] = {3.5f, -0.5f, -2.0f};
    for (int i = 0; i < 3; ++i)
        list.getEgg(i)->matrix3d.setPosition({xs[i], 1.5f, 0.0f});
    openOn("Gates");
    editor.options().gridAxes = wsEditorOptions::kAxisX | wsEditorOptions::kAxisZ;
    editor.options().gridSpacingX = 2.0f;
    // Z is flagged but has no spacing. Dividing by it would turn the z of 0 into a value that is
    // not a number, and the position comparison below would fail.
    editor.options().gridSpacingZ = 0.0f;
    choose({0, 1, 2});
    command(wsEggEditor::kSnapGrid);
    const float expected[] = {2.0f, -2.0f, -2.0f};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.getEgg(i)->matrix3d.position(), (geF3v{expected[i], 1.5f, 0.0f}));
        // The cursor keeps its own entity for each egg, and the snapped position has to reach that
        // entity as well as the egg.
        EXPECT_EQ(editor.cursor()->entities()[static_cast<std::size_t>(i)]->get3d().transform.position().x,
                  expected[i]);
    }
}

TEST_F(wsEggEditorTest, NearEggsGatherOnTheFirstWithinTheDistance)
{
    enEggList& list = makeList("Gates", {"a", "b", "c", "far"});
    // b and c are 0.5 and 0.9 from a, both within the distance of 1, though they are about 1.03
    // from each other. What counts is the distance to the first egg, and the one at 30 is left
    // alone.
    list.getEgg(1)->matrix3d.setPosition({0.5f, 0.0f, 0.0f});
    list.getEgg(2)->matrix3d.setPosition({0.0f, 0.0f, 0.9f});
    list.getEgg(3)->matrix3d.setPosition({30.0f, 0.0f, 0.0f});
    openOn("Gates");
    editor.options().snapDistance = 1.0f;
    choose({0, 1, 2, 3});
    command(wsEggEditor::kSnapNear);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.getEgg(i)->matrix3d.position(), (geF3v{0.0f, 0.0f, 0.0f})) << i;
    EXPECT_EQ(list.getEgg(3)->matrix3d.position().x, 30.0f);
}

TEST_F(wsEggEditorTest, InsertWithoutACurrentEggAppendsTheDefaultEggSelected)
{
    makeList("Gates", {"a"});
    openOn("Gates");
    // openOn clicked only the list, so there is no current egg to copy and the insertion falls
    // back to the default egg, which has an empty model name.
    win32::sendMessage(editor.window().handle(), wsEditorCursor::kMsgInsert, 0, 0);
    EXPECT_EQ(names("Gates"), (std::vector<std::string>{"a", "DefaultEggName"}));
    EXPECT_TRUE(editor.eggsView()->isSelected(1));
    EXPECT_EQ(editor.currentEgg(), 1);
    EXPECT_EQ(enEggListManager::instance().getList(enName("Gates"))->getEgg(1)->modelName3d, enName());
    // With a current egg the copy takes its values and its name.
    win32::sendMessage(editor.window().handle(), wsEditorCursor::kMsgInsert, 0, 0);
    // Unlike pasting, inserting adds no prefix, so a list may hold two eggs of the same name.
    EXPECT_EQ(names("Gates"), (std::vector<std::string>{"a", "DefaultEggName", "DefaultEggName"}));
}

TEST_F(wsEggEditorTest, RemovingRowsOneAndThreeOfFiveRemovesTheSecondAndFourthEggs)
{
    enEggList& list = makeList("Gates", {"a", "b", "c", "d", "e"});
    enEntity* hatched = list.getEgg(1)->hatch();
    // Ties the hatched entity to its egg; removing the egg must then kill the entity too.
    list.getEgg(1)->setEntity(hatched);
    openOn("Gates");
    // Once b is gone, d moves from row 3 to row 2. Removing by the old row numbers from the front
    // would therefore take e instead of d.
    choose({1, 3});
    command(wsEggEditor::kRemoveEggs);
    EXPECT_EQ(names("Gates"), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_TRUE(hatched->isKilled());
    EXPECT_EQ(editor.eggsView()->getItemCount(), 3);
}

TEST_F(wsEggEditorTest, SeveralSelectedEggsAreEditedTogetherAndKeepTheirModels)
{
    enEggList& list = makeList("Gates", {"a", "b", "c", "d"});
    // One of the chosen eggs gets another model, so that an edit writing a single model to the
    // whole selection would show.
    list.getEgg(2)->modelName3d = enName("models\\post");
    openOn("Gates");
    choose({0, 1, 2});
    win32::DialogScript script;
    // The callback runs while the command below waits in the dialog, so it has to be queued before
    // that command is sent.
    script.add([&](win32::WindowHandle window) {
        wsEggTestType(window, editorIds::kPositionX, "1");
        wsEggTestType(window, editorIds::kYaw, "90");
        wsEggTestClick(window, win32::idOk);
    });
    command(wsEggEditor::kEditEggs);
    EXPECT_EQ(script.shown(), std::vector<int>{editorIds::kEditMultipleEggs});
    geF44m turned = geF44m::identity;
    // The expected axes come from the cursor's own angle function, so the test holds the dialog to
    // the same angle convention without writing the matrix out.
    wsEditorCursor::orientationFromAngles(0.0f, 90.0f, 0.0f, turned);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const enEgg& egg = *list.getEgg(i);
        // The typed 1 is an offset and not a new position: the eggs at 0, 1 and 2 move to 1, 2 and
        // 3. Written as a position, it would put all three in one place.
        EXPECT_EQ(egg.matrix3d.position(), (geF3v{static_cast<float>(i) + 1.0f, 0.0f, 0.0f}));
        EXPECT_EQ(egg.matrix3d.row(0), turned.row(0));
        EXPECT_EQ(egg.matrix3d.row(2), turned.row(2));
    }
    EXPECT_EQ(list.getEgg(0)->modelName3d, enName("models\\box"));
    EXPECT_EQ(list.getEgg(2)->modelName3d, enName("models\\post"));
    EXPECT_EQ(list.getEgg(3)->matrix3d.position().x, 3.0f) << "not selected";
}

TEST_F(wsEggEditorTest, OneSelectedEggIsEditedOnItsPagesAndTurnedByTheYaw)
{
    enEggList& list = makeList("Gates", {"a", "b"});
    openOn("Gates");
    click(editor.eggsView(), 1);
    win32::DialogScript script;
    script.add([&](win32::WindowHandle window) {
        EXPECT_EQ(win32::getWindowText(window), "Editing Egg [b]");
        // The priority control lies on the tab page, a child dialog of its own, so the page is
        // fetched first as the last child of the dialog. makeList sets no priority, so 3 is what a
        // new egg starts with.
        EXPECT_EQ(wsEggTestText(win32::getChildren(window).back(), editorIds::kDrawPriority), "3");
        wsEggTestClick(window, win32::idOk);
    });
    notify(editor.eggView(), win32::notifyCode::doubleClick);
    EXPECT_EQ(script.shown(), std::vector<int>{editorIds::kEditEgg});
    // OK without any change must leave the egg where it was.
    EXPECT_EQ(list.getEgg(1)->matrix3d.position().x, 1.0f);
}

TEST_F(wsEggEditorTest, CursorShortcutsFromASteppedTickSelectTheNextEgg)
{
    makeList("Gates", {"a", "b", "c"});
    openOn("Gates");
    click(editor.eggsView(), 0);
    enCursorEgg& cursor = *editor.cursor();
    enEntity& carrier = *cursor.getCursorEntity();
    // held lists the keys that are down and pressed those that went down for this tick. The
    // shortcut needs W in both, together with ctrl.
    keys.held = {"ctrl", "W"};
    keys.pressed = {"W"};
    cursor.update(carrier);
    EXPECT_EQ(editor.currentEgg(), 1);
    EXPECT_EQ(title(), "EggList [Gates], Egg [b]");
    // W is still held but no longer newly pressed, so the next tick must not step on to egg c.
    keys.pressed.clear();
    cursor.update(carrier);
    EXPECT_EQ(editor.currentEgg(), 1) << "once per press";
    keys.held = {"ctrl", "S"};
    keys.pressed = {"S"};
    cursor.update(carrier);
    EXPECT_EQ(editor.currentEgg(), 0);
    // Letting go of ctrl and S leaves delete as the only key. The current egg is row 0 again, so a
    // is the one removed.
    keys.held.clear();
    keys.pressed = {"delete"};
    cursor.update(carrier);
    EXPECT_EQ(names("Gates"), (std::vector<std::string>{"b", "c"}));
}

TEST_F(wsEggEditorTest, MovedEggsAreStoredWhileTheirHatchedEntitiesStay)
{
    enEggList& list = makeList("Gates", {"a", "b"});
    enEntity* hatched = list.getEgg(1)->hatch();
    list.getEgg(1)->setEntity(hatched);
    openOn("Gates");
    click(editor.eggsView(), 1);
    enCursorEgg& cursor = *editor.cursor();
    // Without ctrl, W moves the selected egg instead of choosing the next one.
    keys.held = {"W"};
    for (int step = 0; step < 6; ++step)
        cursor.update(*cursor.getCursorEntity());
    EXPECT_NE(list.getEgg(1)->matrix3d.position(), (geF3v{1.0f, 0.0f, 0.0f}));
    // After the ticks the egg in the list and the cursor's entity for it must agree. The entity
    // hatched earlier is a third object and keeps its place at x 1, and the unselected egg a does
    // not move either.
    EXPECT_EQ(list.getEgg(1)->matrix3d.position(), cursor.entities()[1]->get3d().transform.position());
    EXPECT_EQ(hatched->get3d().transform.position(), (geF3v{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(list.getEgg(0)->matrix3d.position(), (geF3v{0.0f, 0.0f, 0.0f}));
}

} // namespace

namespace
{

// The data folders of a test: graphics and sounds under a folder of its own.
class wsEggEditorTestFolders : public enDataFolders
{
public:
    explicit wsEggEditorTestFolders(const std::string& root)
        : enDataFolders(nullptr), m_gx(root + "\\datagx\\"), m_audio(root + "\\dataaudio\\")
    {
    }
    // Both getters hand out pointers into the member strings, so the paths hold only as long as
    // this object lives.
    const char* getGxPath() const override { return m_gx.c_str(); }
    const char* getAudioPath() const override { return m_audio.c_str(); }

private:
    std::string m_gx;
    std::string m_audio;
};

class wsEggEditorFoldersTest : public wsEggEditorTest
{
protected:
    void SetUp() override
    {
        wsEggEditorTest::SetUp();
        // This call empties the test's folder, so it has to come before the folders and files
        // below are made.
        const std::string root = wsEggTestFolder({});
        for (const char* folder : {"datagx", "dataaudio", "dataaudio/engine"})
            std::filesystem::create_directories(std::filesystem::path(root) / folder);
        // The files hold only "x", so nothing but their names and places can matter. The text file
        // is there to be left out of the sounds.
        for (const char* file : {"datagx/Box.gxm", "datagx/Post.gxm", "datagx/Zed.gxm", "dataaudio/horn.wav",
                                 "dataaudio/engine/Idle.wav", "dataaudio/notes.txt"})
            std::ofstream(std::filesystem::path(root) / file) << "x";
        folders = std::make_unique<wsEggEditorTestFolders>(root);
        // The instance replaced is kept, not owned, and is put back in TearDown.
        previous = enDataFolders::replaceInstance(folders.get());
        // The editor leaves a sound list that is already in the broker alone, so one from an
        // earlier test would hide the files made here.
        enBroker::instance().clearEntry(enName(wsEggEditor::kWavListPath));
    }
    void TearDown() override
    {
        // The base closes the editor while these folders are still in place. The previous instance
        // is then put back before the member that owns the folders is destroyed.
        wsEggEditorTest::TearDown();
        enDataFolders::replaceInstance(previous);
    }

    std::unique_ptr<wsEggEditorTestFolders> folders;
    enDataFolders* previous = nullptr;
};

TEST_F(wsEggEditorFoldersTest, SoundsAreListedOnceWithoutFolderOrExtension)
{
    ASSERT_TRUE(editor.open(parent));
    const enStringList* sounds = enBroker::instance().getStringList(enName(wsEggEditor::kWavListPath));
    ASSERT_NE(sounds, nullptr);
    std::vector<std::string> texts;
    for (const enString& sound : *sounds)
        texts.push_back(sound.getText());
    // The path below the sound folder stays, while the folder itself and the extension go:
    // "dataaudio/engine/Idle.wav" becomes "engine\Idle". notes.txt is not a sound and is missing.
    EXPECT_EQ(texts, (std::vector<std::string>{"engine\\Idle", "horn"}));
    // The last index of three models, counted from 0.
    EXPECT_EQ(editor.models().lastIndex(), 2);
    // A list already there is left as it is.
    editor.close();
    // An empty list counts as already there, so it must still be empty after opening although the
    // folder holds two sounds.
    enBroker::instance().setStringList(enName(wsEggEditor::kWavListPath), enStringList{});
    ASSERT_TRUE(editor.open(parent));
    EXPECT_TRUE(enBroker::instance().getStringList(enName(wsEggEditor::kWavListPath))->empty());
}

TEST_F(wsEggEditorFoldersTest, ModelsCycleThroughTheCatalogueAndUnknownModelsStay)
{
    enEggList& list = makeList("Gates", {"a", "b", "c"});
    list.getEgg(0)->modelName3d.setFromPath("zed");
    list.getEgg(1)->modelName3d.setFromPath("post");
    // This name is not among the models on disk, so there is no next or previous one and the egg
    // keeps it through both messages.
    list.getEgg(2)->modelName3d = enName("models\\elsewhere");
    openOn("Gates");
    choose({0, 1, 2});
    // The catalogue runs box, post, zed at 0, 1 and 2. One step right takes zed at 2 round to box
    // at 0, and post at 1 to zed; the step left below undoes both.
    win32::sendMessage(editor.window().handle(), wsEditorCursor::kMsgRight, 0, 0);
    EXPECT_EQ(list.getEgg(0)->modelName3d, enName("box")) << "past the last comes the first";
    EXPECT_EQ(list.getEgg(1)->modelName3d, enName("zed"));
    EXPECT_EQ(list.getEgg(2)->modelName3d, enName("models\\elsewhere"));
    win32::sendMessage(editor.window().handle(), wsEditorCursor::kMsgLeft, 0, 0);
    EXPECT_EQ(list.getEgg(0)->modelName3d, enName("zed")) << "before the first comes the last";
    EXPECT_EQ(list.getEgg(1)->modelName3d, enName("post"));
    EXPECT_EQ(editor.cursor()->entities()[1]->get3d().getModelName(), enName("post"));
}

} // namespace

namespace
{

// Answers the next "Edit Name" dialog with the text, by OK.
void wsEggEditorTestAnswerName(win32::DialogScript& script, const char* text)
{
    // The callback keeps only the pointer, so the text must live until the dialog is shown. The
    // tests pass literals, which do.
    script.add([text](win32::WindowHandle window) {
        wsEggTestType(window, 1100, text);
        wsEggTestClick(window, win32::idOk);
    });
}

// The blocks build on one another and cannot be reordered: each works on the lists that the one
// before it left.
TEST_F(wsEggEditorTest, ListsAreMadeRenamedCopiedAndRemovedByName)
{
    makeList("Gates", {"a", "b"});
    makeList("Walls", {"w"});
    openOn("Gates");
    enEggListManager& manager = enEggListManager::instance();
    {
        SCOPED_TRACE("a taken name is refused by Edit List");
        win32::DialogScript script;
        wsEggEditorTestAnswerName(script, "Walls");
        command(wsEggEditor::kEditList);
        EXPECT_EQ(manager.getList(enName("Walls"))->getCount(), 1);
        EXPECT_EQ(manager.getList(enName("Gates"))->getCount(), 2);
    }
    {
        SCOPED_TRACE("Copy List replaces a list of that name");
        win32::DialogScript script;
        wsEggEditorTestAnswerName(script, "Walls");
        command(wsEggEditor::kCopyList);
        // Walls had one egg and now has the two of Gates, so the old list was replaced and not
        // added to.
        EXPECT_EQ(manager.getList(enName("Walls"))->getCount(), 2);
        EXPECT_EQ(manager.getList(enName("Walls"))->getEgg(1)->name, enName("b"));
    }
    {
        SCOPED_TRACE("a new name renames by Edit List");
        win32::DialogScript script;
        wsEggEditorTestAnswerName(script, "Fences");
        // Copying left Gates as the current list, so the rename applies to Gates and not to the
        // new copy.
        command(wsEggEditor::kEditList);
        EXPECT_EQ(manager.getList(enName("Gates")), nullptr);
        ASSERT_NE(manager.getList(enName("Fences")), nullptr);
        EXPECT_EQ(manager.getList(enName("Fences"))->getCount(), 2);
        EXPECT_EQ(editor.listsView()->getItemCount(), 2);
    }
    {
        SCOPED_TRACE("New List makes an empty list once");
        win32::DialogScript script;
        wsEggEditorTestAnswerName(script, "Posts");
        command(wsEggEditor::kNewList);
        ASSERT_NE(manager.getList(enName("Posts")), nullptr);
        EXPECT_EQ(manager.getList(enName("Posts"))->getCount(), 0);
        // The dialog was shown a single time for the command.
        EXPECT_EQ(script.shown(), std::vector<int>{1028});
    }
    {
        SCOPED_TRACE("Remove List takes the chosen list and its eggs' entities");
        enEntity* hatched = manager.getList(enName("Walls"))->getEgg(0)->hatch();
        manager.getList(enName("Walls"))->getEgg(0)->setEntity(hatched);
        // Clicking the row makes Walls the current list, which is the one Remove List takes.
        openOn("Walls");
        command(wsEggEditor::kRemoveList);
        EXPECT_EQ(manager.getList(enName("Walls")), nullptr);
        EXPECT_TRUE(hatched->isKilled());
        EXPECT_EQ(title(), "Egg Editor");
        // Fences, Walls and Posts were there, so two are left.
        EXPECT_EQ(editor.listsView()->getItemCount(), 2);
    }
}

} // namespace
