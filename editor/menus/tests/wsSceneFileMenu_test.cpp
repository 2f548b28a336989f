#include "editor/menus/wsSceneFileMenu.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/shell/wsMenuBar.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/FileDialog.h"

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

} // namespace
