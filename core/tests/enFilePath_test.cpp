/*
 * Checks how data names written with either separator and in any case become host paths, and which
 * names are refused. The toHost tests need real files, so they run in a fresh temporary working
 * folder where relative names resolve. The name checks work on the text alone and use no folder.
 */
#include "core/enFilePath.h"

#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

using fileTest::writeAll;
namespace fs = std::filesystem;

class enFilePathTest : public fileTest::TempFolder
{
};

// Each component takes the spelling found on disk, and separators, single or doubled, come out as
// one forward slash.
TEST_F(enFilePathTest, FindsEachComponentWhateverItsCase)
{
    writeAll("DataGame/Game.XML", "g");
    writeAll("datascene/FrontendScreens/Main.xml", "m");

    EXPECT_EQ(enFilePath::toHost("datagame\\game.xml"), "DataGame/Game.XML");
    EXPECT_EQ(enFilePath::toHost("DATAGAME/GAME.xml"), "DataGame/Game.XML");
    EXPECT_EQ(enFilePath::toHost("DataScene\\frontendscreens\\MAIN.XML"), "datascene/FrontendScreens/Main.xml");
    // Absolute, with the working folder's own case and doubled separators.
    const std::string absolute = m_root.string() + "\\\\DATAGAME\\game.xml";
    EXPECT_EQ(enFilePath::toHost(absolute), m_root.string() + "/DataGame/Game.XML");
}

// Needs a file system that tells case apart, as the six names differ in nothing else. In byte
// order capitals come before small letters, so FILE.TXT precedes File.txt at its second letter and
// wins when no name matches exactly.
TEST_F(enFilePathTest, ExactMatchWinsOverOtherCases)
{
    for (const char* name : {"file.txt", "FILE.TXT", "File.txt", "fILE.txt", "file.TXT", "FiLe.TxT"})
        writeAll(std::string("Dir/") + name, name);
    EXPECT_EQ(enFilePath::toHost("Dir/FILE.TXT"), "Dir/FILE.TXT");
    EXPECT_EQ(enFilePath::toHost("Dir/File.txt"), "Dir/File.txt");
    EXPECT_EQ(enFilePath::toHost("DIR/file.TXT"), "Dir/file.TXT");
    // Without an exact match the choice is the same on every file system:
    // the smallest name, byte by byte.
    EXPECT_EQ(enFilePath::toHost("dir/fIlE.tXt"), "Dir/FILE.TXT");
}

// Matching stops at the first component that doesn't exist; from there on the given spelling is
// kept and just the separators change.
TEST_F(enFilePathTest, NewNamesKeepTheGivenCaseBelowTheExistingFolders)
{
    fs::create_directories("DataGame");
    EXPECT_EQ(enFilePath::toHost("datagame\\NewFile.xml"), "DataGame/NewFile.xml");
    EXPECT_EQ(enFilePath::toHost("datagame\\Missing\\Deeper\\x.XML"), "DataGame/Missing/Deeper/x.XML");
    EXPECT_EQ(enFilePath::toHost(""), "");
}

// The dots stay in the result, yet the lookup goes on through them: the second "sub" is still
// found as "Sub".
TEST_F(enFilePathTest, DotComponentsAreKept)
{
    writeAll("Data/Sub/A.txt", "a");
    EXPECT_EQ(enFilePath::toHost("data/sub/../sub/./a.txt"), "Data/Sub/../Sub/./A.txt");
}

// Two dots are refused just as a whole component, between separators of either kind, so "stage..1"
// and "..." pass. A leading separator, a drive colon and null are refused too, while an empty name
// passes.
TEST(enFilePath, SafeDataNames)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"Frontend", true},
        {"FrontendScreens/Main", true},
        {"FrontendScreens\\Main", true},
        {"stage..1", true},
        {"...", true},
        {"", true},
        {"..", false},
        {"../options", false},
        {"a/../../b", false},
        {"a\\..\\b", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"\\server\\share", false},
        {"C:\\Windows", false},
        {"c:relative", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(enFilePath::isSafeDataName(c.name), c.safe);
    }
}

// The result is folder, name and extension joined. A refused name returns false and leaves the
// caller's text as it was, so the last good name must survive the loop.
TEST(enFilePath, DataFileNamesStayInTheirFolderWithForwardSeparators)
{
    std::string fileName = "untouched";
    EXPECT_TRUE(enFilePath::dataFileName("DataScene/", "Hud\\Hud0", ".xml", fileName));
    EXPECT_EQ(fileName, "DataScene/Hud/Hud0.xml");
    EXPECT_TRUE(enFilePath::dataFileName("DataGame/", "Keyboard1Defaults", ".xml", fileName));
    EXPECT_EQ(fileName, "DataGame/Keyboard1Defaults.xml");

    // The cast gives the list one element type; a bare nullptr would stop it from being deduced.
    for (const char* unsafe : {"..\\options", "/etc/passwd", "C:game", static_cast<const char*>(nullptr)})
    {
        SCOPED_TRACE(unsafe != nullptr ? unsafe : "(null)");
        EXPECT_FALSE(enFilePath::dataFileName("DataGame/", unsafe, ".xml", fileName));
        EXPECT_EQ(fileName, "DataGame/Keyboard1Defaults.xml");
    }
}
