/*
 * Checks the folder texts built from a root, and the shared instance with its temporary
 * replacement. A backslash ends each path whatever the host's separator is, while the root's own
 * slashes stay as given.
 */
#include "core/enDataFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
TEST(enDataFolders, BuildsEveryFolderFromTheWorkingDirectory)
{
    const enDataFolders folders("/home/player/korlan");
    EXPECT_STREQ(folders.getRootPath(), "/home/player/korlan\\");
    EXPECT_STREQ(folders.getAudioPath(), "/home/player/korlan\\dataaudio\\");
    EXPECT_STREQ(folders.getVideoPath(), "/home/player/korlan\\datavideo\\");
    EXPECT_STREQ(folders.getGamePath(), "/home/player/korlan\\datagame\\");
    EXPECT_STREQ(folders.getGxFolderName(), "datagx\\");
    EXPECT_STREQ(folders.getGxPath(), "/home/player/korlan\\datagx\\");
    EXPECT_STREQ(folders.getScenePath(), "/home/player/korlan\\datascene\\");
}

// Holds as long as the working directory is still the one in which the instance was first made.
TEST(enDataFolders, InstanceReadsTheProcessWorkingDirectoryOnce)
{
    const std::string root = std::filesystem::current_path().string() + "\\";
    enDataFolders& folders = enDataFolders::instance();
    EXPECT_EQ(&folders, &enDataFolders::instance());
    EXPECT_EQ(std::string(folders.getRootPath()), root);
    EXPECT_EQ(std::string(folders.getGxPath()), root + "datagx\\");
}
}

// replaceInstance returns the replacement that served before, or null if there was none. Passing
// null brings the original back, which must happen before the local replacement goes out of scope.
TEST(enDataFolders, AReplacementServesUntilItIsTakenBack)
{
    enDataFolders& original = enDataFolders::instance();
    enDataFolders replacement("/elsewhere");
    EXPECT_EQ(enDataFolders::replaceInstance(&replacement), nullptr);
    EXPECT_STREQ(enDataFolders::instance().getScenePath(), "/elsewhere\\datascene\\");
    EXPECT_EQ(enDataFolders::replaceInstance(nullptr), &replacement);
    EXPECT_EQ(&enDataFolders::instance(), &original);
}
