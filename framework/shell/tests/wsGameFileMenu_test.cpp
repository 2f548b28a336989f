#include "framework/shell/wsGameFileMenu.h"

#include "core/tests/enLogCapture.h"
#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct GameFileNameCase
{
    const char* folder;
    const char* chosen;
    bool keepToLastDot;
    bool accepted;
    const char* name;
    bool noExtension;
};

TEST(wsGameFileMenuNames, ChosenPathsGiveTheirNamesInTheFolder)
{
    const GameFileNameCase cases[] = {
        {"DataGame/", "C:\\Korlan\\DataGame\\Default.xml", false, true, "Default", false},
        {"DataGame/", "C:\\DataGame\\x\\DataGame\\sub\\Rally.xml", false, true, "sub/Rally", false},
        {"DataGame/", "C:/Korlan/DataGame/Rally.xml", false, true, "Rally", false},
        {"DataGame/", "C:\\Korlan\\datagame\\Default.xml", false, false, "", false},
        {"DataGame/", "C:\\Korlan\\DataGame\\Default.txt", false, true, "Default.txt", true},
        {"DataGame/", "C:\\Korlan\\DataGame\\Options", true, true, "Options", false},
        {"DataGame/", "C:\\Korlan\\DataGame\\a.b.xml", true, true, "a.b", false},
        {"DataGame/", "C:\\Korlan\\DataGame\\..\\x.xml", true, false, "", false},
        {"DataGame/", "C:\\Korlan\\DataGame\\C:\\x.xml", false, false, "", false},
        {"DataScene/", "C:\\Korlan\\DataScene\\Track1.xml", false, true, "Track1", false},
        {"DataScene/", "C:\\Korlan\\DataGame\\Track1.xml", false, false, "", false},
    };
    for (const GameFileNameCase& c : cases)
    {
        enLogCapture log;
        std::string name;
        bool noExtension = false;
        EXPECT_EQ(wsFileDialog::nameInFolder(c.chosen, c.folder, c.keepToLastDot, name, noExtension), c.accepted) << c.chosen;
        if (c.accepted)
        {
            EXPECT_EQ(name, c.name) << c.chosen;
            EXPECT_EQ(noExtension, c.noExtension) << c.chosen;
        }
    }
}

class wsGameFileMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = win32::setDisplayBackend(&display); }
    void TearDown() override { win32::setDisplayBackend(m_previous); }

    win32::HeadlessDisplay display;
    win32::MessageBoxRecorder boxes;
    win32::FileDialogRecorder dialogs;
    wsWindow window;
    wsMainWindowHost host;
    wsMainWindow main{window, host};

private:
    win32::DisplayBackend* m_previous = nullptr;
};

TEST_F(wsGameFileMenuTest, PathsOutsideTheGameFolderGetTheirBoxes)
{
    dialogs.queueChoice("C:\\Korlan\\datagame\\Default.xml");
    dialogs.queueChoice("C:\\Korlan\\DataGame\\Default.txt");
    dialogs.queueChoice("C:\\Korlan\\DataGame\\..\\x.xml");
    dialogs.queueCancel();
    enLogCapture log;
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kOpen);
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kOpen);
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kSaveGame);
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kSavePS2Version);
    ASSERT_EQ(dialogs.requests().size(), 4u);
    EXPECT_EQ(dialogs.requests()[0].title, "Open Game");
    EXPECT_EQ(dialogs.requests()[2].title, "Save Game");
    EXPECT_EQ(dialogs.requests()[3].title, "Save PS2 Version");
    EXPECT_EQ(dialogs.requests()[3].kind, win32::FileDialogKind::Save);
    ASSERT_EQ(boxes.requests().size(), 3u) << "a cancelled dialog asks nothing";
    EXPECT_EQ(boxes.requests()[0].text, "Can't open game - file is not in the DataGame directory.");
    EXPECT_EQ(boxes.requests()[0].caption, "Open Game");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);
    EXPECT_EQ(boxes.requests()[1].text, "Can't open game - .xml expected.");
    EXPECT_EQ(boxes.requests()[2].text,
              "Can't save file - you need to specify a filename in the DataGame directory.");
    EXPECT_EQ(boxes.requests()[2].caption, "Save Game");
    EXPECT_NE(log.text().find("refused the name [../x] in DataGame/"), std::string::npos) << log.text();
}

TEST_F(wsGameFileMenuTest, OtherIdsAskNothing)
{
    for (int id : {0, 44, 48, 56, 79})
        wsGameFileMenu(main).onCommand(id);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_TRUE(boxes.requests().empty());
}

} // namespace
