/*
 * Drives the scene menu by its command ids and checks what follows: dialogs, message boxes,
 * switches, files and the current scene. Recorders answer the dialogs and boxes from queues and
 * keep the requests for checking. One fixture covers switches and refusals; the other works in a
 * temporary folder and really saves and loads. File work is queued, so those tests drain the queue
 * before they look at its results. What a save wrote is read back in another process, where the
 * scene held by the test cannot supply the answer.
 */
#include "editor/menus/wsSceneFileMenu.h"

#include "core/broker/enBroker.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/tests/enChildAnswer.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/entities/enMarker.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enSceneManager.h"
#include "framework/shell/wsMenuBar.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/FileDialog.h"

#include <filesystem>
#include <string>

namespace
{

class wsSceneFileMenuTest : public wsEditorWindowTest
{
protected:
    // The switches live in the process-wide broker and would outlast the test, so both go back to
    // true, the value build gives a switch that is not defined.
    void TearDown() override
    {
        for (const char* path : {wsSceneFileMenu::kHatchOnLoadPath, wsSceneFileMenu::kResetOnLoadPath})
            enBroker::instance().setBool(enName(path), true);
        wsEditorWindowTest::TearDown();
    }
};

TEST_F(wsSceneFileMenuTest, TogglingTwiceRestoresTheSwitch)
{
    wsWindow bar;
    ASSERT_TRUE(bar.create(nullptr, nullptr, win32::style::overlappedWindow));
    {
        wsMenuBar menu;
        menu.create(bar);
        // Building comes before the checks because it defines both switches as true if they are
        // missing, which the first expectation rests on.
        wsSceneFileMenu().build(menu);
        menu.attach();
    }
    enBroker& broker = enBroker::instance();
    EXPECT_TRUE(broker.getBool(enName(wsSceneFileMenu::kHatchOnLoadPath)));
    // Each command goes to a fresh menu object, which works because the switch is kept in the
    // broker and not in the object.
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kHatchOnLoad);
    EXPECT_FALSE(broker.getBool(enName(wsSceneFileMenu::kHatchOnLoadPath)));
    // The other switch must not move along with the toggled one.
    EXPECT_TRUE(broker.getBool(enName(wsSceneFileMenu::kResetOnLoadPath)));
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kHatchOnLoad);
    EXPECT_TRUE(broker.getBool(enName(wsSceneFileMenu::kHatchOnLoadPath)));
    bar.destroy();
}

TEST_F(wsSceneFileMenuTest, RefusedPathsGetTheirBoxes)
{
    win32::FileDialogRecorder dialogs;
    // Each choice meets a different refusal: a folder name in the wrong case, a wrong extension,
    // and a path that climbs out of the folder. The first two are used up by Open and the third by
    // Save As.
    dialogs.queueChoice("C:\\Korlan\\datascene\\Track1.xml");
    dialogs.queueChoice("C:\\Korlan\\DataScene\\Track1.txt");
    dialogs.queueChoice("C:\\Korlan\\DataScene\\..\\x.xml");
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kOpen);
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kOpen);
    // The capture starts only now, so the refused name looked for below can come only from the
    // Save As.
    enLogCapture log;
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSaveAs);
    ASSERT_EQ(dialogs.requests().size(), 3u);
    EXPECT_EQ(dialogs.requests()[0].title, "Open Scene");
    EXPECT_EQ(dialogs.requests()[2].title, "Save Scene");
    EXPECT_EQ(dialogs.requests()[2].kind, win32::FileDialogKind::Save);
    ASSERT_EQ(boxes.requests().size(), 3u);
    EXPECT_EQ(boxes.requests()[0].text, "Can't open scene - file is not in the DataScene directory.");
    EXPECT_EQ(boxes.requests()[0].caption, "Open Scene");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);
    EXPECT_EQ(boxes.requests()[1].text, "Can't open scene - .xml expected.");
    EXPECT_EQ(boxes.requests()[2].text,
              "Can't save scene - you need to specify a filename in the DataScene directory.");
    EXPECT_NE(log.text().find("refused the name [../x] in DataScene/"), std::string::npos) << log.text();
}

TEST_F(wsSceneFileMenuTest, ResetAsksWithCancelTheDefault)
{
    // With Cancel as the answer the command stops after the box, so this test resets nothing.
    boxes.queueAnswer(win32::MessageBoxAnswer::Cancel);
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReset);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "Are you sure that you want to reset the scene?");
    EXPECT_EQ(boxes.requests()[0].caption, "Reset Scene");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Warning);
    EXPECT_EQ(boxes.requests()[0].buttons, win32::MessageBoxButtons::OkCancel);
    // Buttons count from 1, so in an OK and Cancel box 2 is Cancel.
    EXPECT_EQ(boxes.requests()[0].defaultButton, 2);
}

TEST_F(wsSceneFileMenuTest, OtherIdsDoNothing)
{
    win32::FileDialogRecorder dialogs;
    // Had one of these ids reached a command that asks something, a recorder would hold its
    // request.
    for (int id : {0, 48, 49, 51, 87})
        wsSceneFileMenu().onCommand(id);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_TRUE(boxes.requests().empty());
}

// Saving in a working folder of its own.
class wsSceneFileMenuSaveTest : public fileTest::TempFolder
{
protected:
    // The temporary folder comes first, so that the relative path DataScene is made inside it. The
    // folder has to exist because the menu refuses to save into a missing one. The display and the
    // current scene are process-wide and are remembered for TearDown.
    void SetUp() override
    {
        TempFolder::SetUp();
        m_previous = win32::setDisplayBackend(&display);
        m_scene = enSceneManager::instance().getCurrentScene();
        std::filesystem::create_directories("DataScene");
    }
    // The queue is drained first, while the folder that pending writes go to is still there. The
    // display is put back before the fixture's own one is destroyed, and the folder goes last.
    void TearDown() override
    {
        fileTest::drainFileQueue();
        enSceneManager::instance().setCurrentScene(m_scene);
        win32::setDisplayBackend(m_previous);
        TempFolder::TearDown();
    }

    win32::HeadlessDisplay display;
    win32::MessageBoxRecorder boxes;

private:
    win32::DisplayBackend* m_previous = nullptr;
    enName m_scene;
};

TEST_F(wsSceneFileMenuSaveTest, SaveAsMakesTheNewNameTheCurrentScene)
{
    win32::FileDialogRecorder dialogs;
    // The extra dot shows that only the final .xml is taken off: the scene becomes Stage2.old, not
    // Stage2.
    dialogs.queueChoice("C:\\Korlan\\DataScene\\Stage2.old.xml");
    enSceneManager::instance().setCurrentScene(enName("Stage1"));
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSaveAs);
    // The save is only queued by the command, so the file can be looked for after the drain.
    fileTest::drainFileQueue();
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), enName("Stage2.old"));
    EXPECT_TRUE(std::filesystem::exists("DataScene/Stage2.old.xml"));

    // A plain save now writes the new name.
    std::filesystem::remove("DataScene/Stage2.old.xml");
    // The file was removed just before, so finding it again proves that the plain save wrote it
    // under the new name.
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSave);
    fileTest::drainFileQueue();
    EXPECT_TRUE(std::filesystem::exists("DataScene/Stage2.old.xml"));
}

// A save that cannot be made says why and changes nothing: the scene keeps
// its name and file, no folder is made; Reload of a missing file says so
// and loads nothing.
TEST_F(wsSceneFileMenuSaveTest, ASaveIntoAMissingFolderKeepsTheSceneAndSaysWhy)
{
    win32::FileDialogRecorder dialogs;
    // The path lies inside DataScene, so the name itself is accepted and the refusal comes from
    // the later check of the folder.
    dialogs.queueChoice("C:\\Korlan\\DataScene\\nosuchdir\\inside.xml");
    enSceneManager::instance().setCurrentScene(enName("Stage1"));
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSaveAs);
    fileTest::drainFileQueue();
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "Can't save scene - The folder of [DataScene/nosuchdir/inside.xml] does not exist");
    EXPECT_EQ(boxes.requests()[0].caption, "Save Scene");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), enName("Stage1")) << "the scene keeps its name";
    EXPECT_FALSE(std::filesystem::exists("DataScene/nosuchdir"));

    enLogCapture quiet;
    // Stage1 was never saved in this temporary folder, so the reload finds no file and stops
    // before loading.
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReload);
    fileTest::drainFileQueue();
    ASSERT_EQ(boxes.requests().size(), 2u);
    EXPECT_EQ(boxes.requests()[1].text, "Can't reload scene - The file [DataScene/Stage1.xml] does not exist");
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), enName("Stage1"));
}

// Save Then Reload and Reload past their refusals: the scene is written
// under its name and read back; a scene that reads back stays current (a
// failed load would make the default scene current).
TEST_F(wsSceneFileMenuSaveTest, SaveThenReloadAndReloadReadTheSceneBack)
{
    enSceneManager& scenes = enSceneManager::instance();
    scenes.setCurrentScene(enName("Stage1"));
    enLogCapture quiet;
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSaveThenReload);
    fileTest::drainFileQueue();
    ASSERT_TRUE(std::filesystem::exists("DataScene/Stage1.xml"));
    // The first drain gets the file written; the second lets the load that follows the save
    // finish.
    fileTest::drainFileQueue();
    EXPECT_EQ(scenes.getCurrentScene(), enName("Stage1")) << "the reload read it back";

    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReload);
    fileTest::drainFileQueue();
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(scenes.getCurrentScene(), enName("Stage1"));

    // Stage1 would also stay current if a reload read nothing. A file that is no scene makes the
    // load fail and the current scene change, which shows that the file was read.
    fileTest::writeAll("DataScene/Stage1.xml", "<NoScene/>");
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReload);
    fileTest::drainFileQueue();
    EXPECT_NE(scenes.getCurrentScene(), enName("Stage1")) << "the reload did read the file";
}

// A scene in memory: one egg of the list "Menus" at x, and a marker list.
void placeMenuScene(float x)
{
    // Both managers are emptied first, so the scene holds just what is placed here. Egg and marker
    // share x, and a different x for each call tells one saved state from another.
    enEggListManager::instance().clear();
    enMarkerManager::instance().clear();
    enEgg* egg = enEgg::constructInList(*enEggListManager::instance().createList(enName("Menus")));
    egg->name = enName("MenuEgg");
    egg->matrix3d.setPosition(geF3v(x, 2.0f, 3.0f));
    enMarker marker;
    marker.setPosition(x, 0.0f, 0.0f);
    enMarkerManager::instance().createList(enName("MenuLine"))->append(marker);
}

// What the scene's file holds, read by a process of its own: the egg's x
// and the marker list's length, or "none" when the scene did not load.
std::string sceneReadBack(const char* scene)
{
    return childAnswer::of([scene] {
        // The lists are emptied before loading, so whatever is found afterwards came from the
        // file.
        enEggListManager::instance().clear();
        enMarkerManager::instance().clear();
        enLogCapture quiet;
        // Loaded with neither reset nor hatching, the first flag being the reset and the second
        // the hatching.
        enSceneManager::instance().loadScene(enName(scene), false, false);
        fileTest::drainFileQueue();
        const enEggList* eggs = enEggListManager::instance().getList(enName("Menus"));
        const enMarkerList* line = enMarkerManager::instance().getList(enName("MenuLine"));
        if (eggs == nullptr || eggs->getCount() != 1 || line == nullptr)
            return std::string("none");
        // The cast drops the decimals, so an egg at 7.0 and a list of one marker read as "7 1".
        return std::to_string(static_cast<int>(eggs->getEgg(0)->matrix3d.position().x)) + " " +
               std::to_string(line->getCount());
    });
}

// Save and Save As past their refusals, read back by a process of its own:
// each file holds the scene as it was when saved, under the name it was saved as.
TEST_F(wsSceneFileMenuSaveTest, SaveAndSaveAsWriteTheSceneAFreshProcessReadsBack)
{
    enSceneManager::instance().setCurrentScene(enName("Menu1"));
    placeMenuScene(7.0f);
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSave);
    fileTest::drainFileQueue();
    EXPECT_EQ(sceneReadBack("Menu1"), "7 1");

    // The scene in memory changes between the two saves, so the files must differ: 7 in Menu1 and
    // 9 in Menu2. Had Save As also written the old file, Menu1 would read 9.
    placeMenuScene(9.0f);
    win32::FileDialogRecorder dialogs;
    dialogs.queueChoice("C:\\Korlan\\DataScene\\Menu2.xml");
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSaveAs);
    fileTest::drainFileQueue();
    EXPECT_EQ(sceneReadBack("Menu2"), "9 1");
    EXPECT_EQ(sceneReadBack("Menu1"), "7 1") << "the old file is left as it was";
    EXPECT_TRUE(boxes.requests().empty());
    // The managers outlive the test, so its lists are removed for the tests that follow.
    enEggListManager::instance().clear();
    enMarkerManager::instance().clear();
}

// Save Then Reload writes the scene as it is, which a process of its own
// reads back, and loads it again; Reload drops what changed since and reads
// the file again with the world reset: the saved egg, the newer list gone.
TEST_F(wsSceneFileMenuSaveTest, SaveThenReloadWritesTheSceneAndReloadBringsBackTheSavedEggs)
{
    enSceneManager::instance().setCurrentScene(enName("Menu3"));
    placeMenuScene(4.0f);
    enLogCapture quiet;
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSaveThenReload);
    fileTest::drainFileQueue();
    // As above, one drain serves the save and the next one the load it leads to.
    fileTest::drainFileQueue();
    EXPECT_EQ(sceneReadBack("Menu3"), "4 1");
    const auto savedEggX = [] {
        const enEggList* eggs = enEggListManager::instance().getList(enName("Menus"));
        // The -1 stands for a missing or wrongly filled list and differs from the positions placed
        // here, 4 and 8.
        return eggs != nullptr && eggs->getCount() == 1 ? eggs->getEgg(0)->matrix3d.position().x : -1.0f;
    };
    EXPECT_EQ(savedEggX(), 4.0f) << "the scene read back in";

    // Memory now differs from the file in two ways, the egg at 8 and one more list. After the
    // reload the egg must be at 4 and the added list gone, which takes both a read and a reset.
    placeMenuScene(8.0f);
    enMarkerManager::instance().createList(enName("MenuSince"))->append(enMarker());
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReload);
    fileTest::drainFileQueue();
    EXPECT_EQ(savedEggX(), 4.0f) << "the egg as saved";
    EXPECT_NE(enMarkerManager::instance().getList(enName("MenuLine")), nullptr);
    EXPECT_EQ(enMarkerManager::instance().getList(enName("MenuSince")), nullptr) << "the world was reset";
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), enName("Menu3"));
    EXPECT_TRUE(boxes.requests().empty());
    enEggListManager::instance().clear();
    enMarkerManager::instance().clear();
}

// Open past its refusals logs the choice and loads the named scene with the
// two switches of the menu; Reset answered OK empties the scene, Cancel keeps it.
TEST_F(wsSceneFileMenuSaveTest, OpenLoadsTheChosenSceneByTheSwitchesAndResetObeysItsAnswer)
{
    enSceneManager::instance().setCurrentScene(enName("Menu1"));
    placeMenuScene(5.0f);
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSave);
    fileTest::drainFileQueue();
    // The file holds the egg at 5 while memory holds it at 1, so the value found after Open tells
    // where it came from. MenuKept exists in memory only and shows whether a reset took place.
    placeMenuScene(1.0f);
    enMarkerManager::instance().createList(enName("MenuKept"))->append(enMarker());

    // With the reset switch off, Open must leave MenuKept alone; Reload would have reset whatever
    // the switch says.
    enBroker::instance().setBool(enName(wsSceneFileMenu::kResetOnLoadPath), false);
    enBroker::instance().setBool(enName(wsSceneFileMenu::kHatchOnLoadPath), false);
    win32::FileDialogRecorder dialogs;
    dialogs.queueChoice("C:\\Korlan\\DataScene\\Menu1.xml");
    {
        enLogCapture log;
        wsSceneFileMenu().onCommand(wsSceneFileMenu::kOpen);
        fileTest::drainFileQueue();
        EXPECT_NE(log.text().find("[C:\\Korlan\\DataScene\\Menu1.xml]->[Menu1]\n"), std::string::npos) << log.text();
    }
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), enName("Menu1"));
    const enEggList* eggs = enEggListManager::instance().getList(enName("Menus"));
    ASSERT_NE(eggs, nullptr);
    // The egg list from the file takes the place of the one in memory: there is one egg, not two.
    ASSERT_EQ(eggs->getCount(), 1);
    EXPECT_EQ(eggs->getEgg(0)->matrix3d.position().x, 5.0f) << "the file's egg";
    EXPECT_NE(enMarkerManager::instance().getList(enName("MenuKept")), nullptr) << "no reset: other lists stay";

    // Cancel is tried first, while there is still something to lose; the same list then shows that
    // OK does reset.
    boxes.queueAnswer(win32::MessageBoxAnswer::Cancel);
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReset);
    EXPECT_NE(enMarkerManager::instance().getList(enName("MenuKept")), nullptr) << "Cancel keeps the scene";
    boxes.queueAnswer(win32::MessageBoxAnswer::Ok);
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReset);
    EXPECT_EQ(enMarkerManager::instance().getList(enName("MenuKept")), nullptr) << "OK reset the scene";
    EXPECT_EQ(enEggListManager::instance().getList(enName("Menus")), nullptr);
    EXPECT_EQ(boxes.requests().size(), 2u);
    // This fixture's TearDown does not touch the switches, so the test puts them back itself.
    for (const char* path : {wsSceneFileMenu::kHatchOnLoadPath, wsSceneFileMenu::kResetOnLoadPath})
        enBroker::instance().setBool(enName(path), true);
}

} // namespace
