/*
 * Checks how the set of data folder paths is built from one root, and how the shared instance is
 * obtained and swapped. Each full path is the root, a backslash, a fixed folder name and a closing
 * backslash. The root comes from a constructor argument or from the process's working directory,
 * and when that cannot be read the paths become relative.
 */
#include "core/files/enDataFolders.h"

#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
TEST(enDataFolders, BuildsEveryFolderFromTheWorkingDirectory)
{
    const enDataFolders folders("/home/player/korlan");
    // The backslash is appended whatever separators the given root uses, so mixed paths are
    // expected here.
    EXPECT_STREQ(folders.getRootPath(), "/home/player/korlan\\");
    EXPECT_STREQ(folders.getAudioPath(), "/home/player/korlan\\dataaudio\\");
    EXPECT_STREQ(folders.getVideoPath(), "/home/player/korlan\\datavideo\\");
    EXPECT_STREQ(folders.getGamePath(), "/home/player/korlan\\datagame\\");
    EXPECT_STREQ(folders.getGxFolderName(), "datagx\\");
    EXPECT_STREQ(folders.getGxPath(), "/home/player/korlan\\datagx\\");
    EXPECT_STREQ(folders.getScenePath(), "/home/player/korlan\\datascene\\");
}

TEST(enDataFolders, InstanceReadsTheProcessWorkingDirectoryOnce)
{
    const std::string root = std::filesystem::current_path().string() + "\\";
    enDataFolders& folders = enDataFolders::instance();
    EXPECT_EQ(&folders, &enDataFolders::instance());
    EXPECT_EQ(std::string(folders.getRootPath()), root);
    EXPECT_EQ(std::string(folders.getGxPath()), root + "datagx\\");
}
}

TEST(enDataFolders, AReplacementServesUntilItIsTakenBack)
{
    enDataFolders& original = enDataFolders::instance();
    enDataFolders replacement("/elsewhere");
    // The return value is the previous replacement, so null means that none was active. The object
    // is used by address and must be taken back before it leaves scope.
    EXPECT_EQ(enDataFolders::replaceInstance(&replacement), nullptr);
    EXPECT_STREQ(enDataFolders::instance().getScenePath(), "/elsewhere\\datascene\\");
    EXPECT_EQ(enDataFolders::replaceInstance(nullptr), &replacement);
    EXPECT_EQ(&enDataFolders::instance(), &original);
}

// Runs each test with m_root as the working directory, which the second test relies on for its
// expected path.
class enDataFoldersLostDirectory : public fileTest::TempFolder
{
};

TEST_F(enDataFoldersLostDirectory, AWorkingDirectoryThatCannotBeReadGivesRelativeFoldersAndOneLine)
{
    // A working directory removed from under the process cannot be read back.
    const std::filesystem::path gone = m_root / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);

    std::unique_ptr<enDataFolders> folders;
    std::string logged;
    {
        enLogCapture log;
        folders = enDataFolders::readWorkingDirectory();
        logged = log.text();
    }
    // Returns to an existing folder before the first assertion, since a failing ASSERT_NE leaves
    // the function and would strand the process in the removed one.
    std::filesystem::current_path(m_root);

    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(logged, "enDataFolders: Cannot read the working directory, using relative paths\n");
    // The root stays empty without a backslash; otherwise the folders below would begin with a
    // separator instead of being relative.
    EXPECT_STREQ(folders->getRootPath(), "");
    EXPECT_STREQ(folders->getAudioPath(), "dataaudio\\");
    EXPECT_STREQ(folders->getVideoPath(), "datavideo\\");
    EXPECT_STREQ(folders->getGamePath(), "datagame\\");
    EXPECT_STREQ(folders->getGxPath(), "datagx\\");
    EXPECT_STREQ(folders->getScenePath(), "datascene\\");
}

TEST_F(enDataFoldersLostDirectory, AReadableWorkingDirectoryLogsNothing)
{
    enLogCapture log;
    const std::unique_ptr<enDataFolders> folders = enDataFolders::readWorkingDirectory();
    EXPECT_EQ(std::string(folders->getGamePath()), m_root.string() + "\\datagame\\");
    EXPECT_EQ(log.text(), "");
}
