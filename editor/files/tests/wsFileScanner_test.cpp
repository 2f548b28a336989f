/*
 * Checks the folder scan and the resource names built on it against real files. The fixture gives
 * a test its own folder under the system's temporary one, touch fills it, and TearDown removes it.
 * The expected indexes rest on the scan's order, by name without regard to case and depth first.
 */
#include "editor/files/wsFileScanner.h"
#include "editor/files/wsResourceNameList.h"

#include "editor/controls/wsUIComboBox.h"
#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class wsFileScannerTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        // The process id and the test's name keep runs side by side apart; the removal below
        // clears what an earlier run with the same id left.
        m_root = fs::temp_directory_path() / ("korlan_scan_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override
    {
        fs::remove_all(m_root);
        wsEditorWindowTest::TearDown();
    }
    void touch(const std::string& relative)
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative) << "x";
    }
    std::string root() const { return m_root.string(); }

private:
    fs::path m_root;
};

TEST_F(wsFileScannerTest, ScanMatchesTheExtensionWithCaseAndWalksSubfolders)
{
    touch("a.wav");
    touch("b.WAV");
    touch("x/c.wav");
    touch(".hidden/d.wav");
    // As long as the extension itself, so it passes the length check and is refused by the
    // comparison, "e" against ".".
    touch("ewav");
    wsFileScanner scanner;
    const wsFileList list = scanner.scan(root().c_str(), ".wav");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0]->name.getText(), "a");
    // The scanner joins with a backslash whatever separators the root has.
    EXPECT_EQ(std::string(list[0]->path.getText()), root() + "\\a.wav");
    EXPECT_STREQ(list[1]->name.getText(), "c");
    EXPECT_EQ(std::string(list[1]->path.getText()), root() + "\\x\\c.wav");
    EXPECT_TRUE(list[0]->dependencies.items.empty());
    EXPECT_TRUE(scanner.scan((root() + "/missing").c_str(), ".wav").empty());
}

TEST_F(wsFileScannerTest, ResourceNamesDropTheFolderAndTheExtension)
{
    touch("markers/Start.gxm");
    touch("markers/deep/End.gxm");
    touch("markers/skip.gxi");
    wsResourceNameList names;
    // The folder ends in "/" and the subfolder begins with one, so the paths start
    // "<root>//markers". The cut takes the folder's length plus one, which removes both slashes
    // and leaves "markers\start".
    names.build((root() + "/").c_str(), "/markers", ".gxm");
    ASSERT_EQ(names.lastIndex(), 1);
    enName name;
    ASSERT_TRUE(names.nameAt(1, name));
    EXPECT_STREQ(name.getText(), "markers\\start");
    EXPECT_EQ(names.indexOf(enName("markers\\start")), 1);
    // The folder "deep" sorts before "Start.gxm" and is walked when met, so its file has index 0.
    EXPECT_EQ(names.indexOf(enName("markers\\deep\\end")), 0);
    EXPECT_EQ(names.indexOf(enName("nothing")), -1);
    EXPECT_FALSE(names.nameAt(2, name));
    EXPECT_FALSE(names.nameAt(-1, name));

    wsWindow parent;
    ASSERT_TRUE(parent.create(nullptr, nullptr, win32::style::overlappedWindow));
    wsUIComboBox combo;
    ASSERT_TRUE(combo.create(&parent, win32::style::child, 1));
    names.fillComboBox(combo);
    EXPECT_EQ(combo.getCount(), 2);
    EXPECT_EQ(win32::comboItemText(combo.handle(), 1), "markers\\start");
    parent.destroy();
}

TEST_F(wsFileScannerTest, EmptyFolderGivesNoNames)
{
    wsResourceNameList names;
    // A list that was never built answers like an empty one.
    EXPECT_EQ(names.indexOf(enName("x")), -1);
    names.build((root() + "/").c_str(), "", ".gxm");
    EXPECT_EQ(names.lastIndex(), -1);
}

} // namespace
