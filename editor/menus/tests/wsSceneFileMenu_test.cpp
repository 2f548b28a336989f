#include "editor/menus/wsSceneFileMenu.h"

#include "core/broker/enBroker.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "editor/tests/wsEditorTestTools.h"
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
        wsSceneFileMenu().build(menu);
        menu.attach();
    }
    enBroker& broker = enBroker::instance();
    EXPECT_TRUE(broker.getBool(enName(wsSceneFileMenu::kHatchOnLoadPath)));
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kHatchOnLoad);
    EXPECT_FALSE(broker.getBool(enName(wsSceneFileMenu::kHatchOnLoadPath)));
    EXPECT_TRUE(broker.getBool(enName(wsSceneFileMenu::kResetOnLoadPath)));
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kHatchOnLoad);
    EXPECT_TRUE(broker.getBool(enName(wsSceneFileMenu::kHatchOnLoadPath)));
    bar.destroy();
}

TEST_F(wsSceneFileMenuTest, RefusedPathsGetTheirBoxes)
{
    win32::FileDialogRecorder dialogs;
    dialogs.queueChoice("C:\\Korlan\\datascene\\Track1.xml");
    dialogs.queueChoice("C:\\Korlan\\DataScene\\Track1.txt");
    dialogs.queueChoice("C:\\Korlan\\DataScene\\..\\x.xml");
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kOpen);
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kOpen);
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
    boxes.queueAnswer(win32::MessageBoxAnswer::Cancel);
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReset);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "Are you sure that you want to reset the scene?");
    EXPECT_EQ(boxes.requests()[0].caption, "Reset Scene");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Warning);
    EXPECT_EQ(boxes.requests()[0].buttons, win32::MessageBoxButtons::OkCancel);
    EXPECT_EQ(boxes.requests()[0].defaultButton, 2);
}

TEST_F(wsSceneFileMenuTest, OtherIdsDoNothing)
{
    win32::FileDialogRecorder dialogs;
    for (int id : {0, 48, 49, 51, 87})
        wsSceneFileMenu().onCommand(id);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_TRUE(boxes.requests().empty());
}

// Saving in a working folder of its own.
class wsSceneFileMenuSaveTest : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        m_previous = win32::setDisplayBackend(&display);
        m_scene = enSceneManager::instance().getCurrentScene();
        std::filesystem::create_directories("DataScene");
    }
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
    dialogs.queueChoice("C:\\Korlan\\DataScene\\Stage2.old.xml");
    enSceneManager::instance().setCurrentScene(enName("Stage1"));
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kSaveAs);
    fileTest::drainFileQueue();
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), enName("Stage2.old"));
    EXPECT_TRUE(std::filesystem::exists("DataScene/Stage2.old.xml"));

    // A plain save now writes the new name.
    std::filesystem::remove("DataScene/Stage2.old.xml");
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
    fileTest::drainFileQueue();
    EXPECT_EQ(scenes.getCurrentScene(), enName("Stage1")) << "the reload read it back";

    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReload);
    fileTest::drainFileQueue();
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(scenes.getCurrentScene(), enName("Stage1"));

    fileTest::writeAll("DataScene/Stage1.xml", "<NoScene/>");
    wsSceneFileMenu().onCommand(wsSceneFileMenu::kReload);
    fileTest::drainFileQueue();
    EXPECT_NE(scenes.getCurrentScene(), enName("Stage1")) << "the reload did read the file";
}

} // namespace
