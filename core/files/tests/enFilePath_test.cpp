/*
 * Tests the translation of game paths, with either separator and any letter case, into the names
 * that really exist on a case-sensitive file system. Lookups go component by component through
 * kept folder listings, which are checked against the folder's modification time and updated by
 * the program's own writes. Because those listings are shared, the tests count how often folders
 * are listed as well as checking the resulting names. The last tests cover the separate check that
 * keeps data names inside their folder.
 */
#include "core/files/enFilePath.h"

#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"

#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using fileTest::writeAll;
namespace fs = std::filesystem;

class enFilePathTest : public fileTest::TempFolder
{
protected:
    // As if the folders had last changed an hour ago, so their listings may be kept.
    static void settle(std::initializer_list<fs::path> folders)
    {
        // A very recent time cannot vouch for a listing, because another change may carry the same
        // time. Moving it back an hour makes the listing keepable.
        for (const fs::path& folder : folders)
            fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    // The count keeps running, so tests compare the difference between two readings rather than an
    // absolute value.
    static std::uint64_t listings() { return enFilePath::getListingCount(); }
};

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

TEST_F(enFilePathTest, ExactMatchWinsOverOtherCases)
{
    // These names differ only in case and can coexist only on a case-sensitive file system.
    // Upper-case letters sort before lower-case ones by byte, so FILE.TXT is the smallest and wins
    // when no spelling matches exactly.
    for (const char* name : {"file.txt", "FILE.TXT", "File.txt", "fILE.txt", "file.TXT", "FiLe.TxT"})
        writeAll(std::string("Dir/") + name, name);
    EXPECT_EQ(enFilePath::toHost("Dir/FILE.TXT"), "Dir/FILE.TXT");
    EXPECT_EQ(enFilePath::toHost("Dir/File.txt"), "Dir/File.txt");
    // The rule applies to each component separately: DIR has no exact match and becomes Dir, while
    // file.TXT matches exactly and stays.
    EXPECT_EQ(enFilePath::toHost("DIR/file.TXT"), "Dir/file.TXT");
    // Without an exact match the choice is the same on every file system:
    // the smallest name, byte by byte.
    EXPECT_EQ(enFilePath::toHost("dir/fIlE.tXt"), "Dir/FILE.TXT");
}

TEST_F(enFilePathTest, NewNamesKeepTheGivenCaseBelowTheExistingFolders)
{
    fs::create_directories("DataGame");
    EXPECT_EQ(enFilePath::toHost("datagame\\NewFile.xml"), "DataGame/NewFile.xml");
    // Once Missing is not found nothing below it can be looked up, so the rest keeps its given
    // case and only the separators change.
    EXPECT_EQ(enFilePath::toHost("datagame\\Missing\\Deeper\\x.XML"), "DataGame/Missing/Deeper/x.XML");
    EXPECT_EQ(enFilePath::toHost(""), "");
}

TEST_F(enFilePathTest, TellsWhenAPathCannotNameAnEntry)
{
    writeAll("DataGame/Game.XML", "g");
    fs::create_directories("DataGame/Empty");
    struct Case
    {
        const char* path;
        const char* host;
        bool mayExist;
    };
    const Case cases[] = {
        {"DataGame/Game.XML", "DataGame/Game.XML", true},
        {"datagame\\game.xml", "DataGame/Game.XML", true},
        {"datagame/empty", "DataGame/Empty", true},
        {"datagame/NewFile.xml", "DataGame/NewFile.xml", false},
        {"datagame/Missing/x.XML", "DataGame/Missing/x.XML", false},
        {"NoFolder/Game.XML", "NoFolder/Game.XML", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path);
        // Starts as the opposite of the expected answer, so a call that fails to set it cannot
        // pass.
        bool mayExist = !test.mayExist;
        EXPECT_EQ(enFilePath::toHost(test.path, mayExist), test.host);
        EXPECT_EQ(mayExist, test.mayExist);
        // Checks the table itself against the disk, so the expected flags cannot drift from the
        // files created above.
        EXPECT_EQ(fs::exists(test.host), test.mayExist);
    }
}

TEST_F(enFilePathTest, AFolderIsListedOncePerChange)
{
    writeAll("DataGame/Game.XML", "g");
    // Must follow the write, which would otherwise leave both folders with fresh times and have
    // them listed again on every lookup.
    settle({m_root, m_root / "DataGame"});

    std::uint64_t before = listings();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(enFilePath::toHost("datagame/game.xml"), "DataGame/Game.XML");
    EXPECT_EQ(listings() - before, 2u) << "the working folder and DataGame, each once";

    // A rename changes the folder: the next lookup sees it.
    fs::rename("DataGame/Game.XML", "DataGame/GAME.xml");
    EXPECT_EQ(enFilePath::toHost("datagame/game.xml"), "DataGame/GAME.xml");
    // Whatever the new time says, a time other than the kept one lists again, once.
    settle({m_root / "DataGame"});
    before = listings();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(enFilePath::toHost("datagame/Game.xml"), "DataGame/GAME.xml");
    // Only DataGame is listed again: renaming a file inside it does not alter the working folder's
    // time, so that listing still holds.
    EXPECT_EQ(listings() - before, 1u);
}

TEST_F(enFilePathTest, AFolderThatJustChangedIsListedAgain)
{
    // Its time may not move on for a change made within the same clock tick.
    writeAll("Dir/a.txt", "a");
    // Fills the listing of Dir, so the next two lookups would give stale answers if it were reused
    // unchecked.
    EXPECT_EQ(enFilePath::toHost("dir/A.TXT"), "Dir/a.txt");
    writeAll("Dir/B.txt", "b");
    EXPECT_EQ(enFilePath::toHost("dir/b.txt"), "Dir/B.txt");
    fs::remove("Dir/B.txt");
    // With B.txt gone the name counts as new and keeps the given lower-case b, which tells a fresh
    // listing from an old one.
    EXPECT_EQ(enFilePath::toHost("dir/b.txt"), "Dir/b.txt");
}

TEST_F(enFilePathTest, AFolderTheProgramFillsIsListedOnceAndKeptUpToDate)
{
    // As the data build writes its caches: each file saved through the safe
    // save (a temporary, then a rename) into one folder that keeps changing.
    writeAll("Caches/Old.DX", "o");
    settle({m_root, m_root / "Caches"});
    constexpr int kFiles = 40;
    const std::uint64_t before = listings();
    for (int i = 0; i < kFiles; ++i)
    {
        const std::string name = "Caches\\model" + std::to_string(i) + ".dx";
        // Each save creates and renames a file, changing the folder's time twice. Without updating
        // the kept listing, the 40 saves would each cause new listings and break the limit of two.
        ASSERT_TRUE(writeFileSafely(name.c_str(), nullptr, [](enFile& file) { return file.write("x", 1); }));
    }
    EXPECT_LE(listings() - before, 2u) << "Caches and the working folder (the archive's), each once at most";
    // The kept listing names what was written and removed.
    EXPECT_EQ(enFilePath::toHost("CACHES/MODEL7.DX"), "Caches/model7.dx");
    EXPECT_EQ(enFilePath::toHost("caches/old.dx"), "Caches/Old.DX");
    EXPECT_EQ(enFilePath::toHost("caches/MODEL7.DX.TMP"), "Caches/MODEL7.DX.TMP") << "the temporary is gone";
    // Deleting through the program must also take the name out of the kept listing, so the next
    // lookup returns the spelling it was given.
    ASSERT_TRUE(deleteFile("caches/model7.dx"));
    EXPECT_EQ(enFilePath::toHost("caches/MODEL7.dx"), "Caches/MODEL7.dx");
    // A change the program did not make is still seen.
    settle({m_root / "Caches"});
    writeAll("Caches/Other.DX", "x");
    EXPECT_EQ(enFilePath::toHost("caches/other.dx"), "Caches/Other.DX");
}

TEST_F(enFilePathTest, FileOpensWithNoArchiveDoNotListTheWorkingFolder)
{
    writeAll("DataGame/Game.xml", "g");
    settle({m_root, m_root / "DataGame"});
    {
        // This open also fills the listings for the working folder and DataGame, so the count
        // taken afterwards starts with everything known.
        wsFile first; // looks for the archive once
        ASSERT_TRUE(first.open("datagame\\GAME.XML", false, true));
    }
    // With an archive open the files might be served from it, and the count would say nothing
    // about loose files.
    ASSERT_FALSE(wsFile::archiveIsOpen());

    const std::uint64_t before = listings();
    for (int i = 0; i < 50; ++i)
    {
        wsFile file;
        // Both spellings must resolve from the kept listings alone, which is why the count below
        // may not move at all.
        ASSERT_TRUE(file.open(i % 2 == 0 ? "DataGame\\Game.xml" : "datagame/game.XML", false, true));
    }
    EXPECT_EQ(listings(), before);
}

TEST_F(enFilePathTest, ThreadsResolveNamesWhileTheFolderChanges)
{
    // The loaders and the music's reader resolve names on their own threads
    // while the game saves into the same folders.
    constexpr int kReaders = 4;
    constexpr int kLookups = 400;
    constexpr int kWrites = 200;
    writeAll("Data/Music.OGG", "m");
    std::vector<std::thread> threads;
    // Each reader increments only its own element, so the counters need no lock; they are read
    // after all threads have joined.
    std::vector<int> wrong(kReaders, 0);
    for (int reader = 0; reader < kReaders; ++reader)
        threads.emplace_back([reader, &wrong] {
            for (int i = 0; i < kLookups; ++i)
                if (enFilePath::toHost("DATA/music.ogg") != "Data/Music.OGG")
                    ++wrong[reader];
        });
    threads.emplace_back([] {
        for (int i = 0; i < kWrites; ++i)
        {
            // Announced before the file is written and confirmed by created() afterwards, so the
            // kept listing can take in the new name. The names cycle through Save0 to Save6,
            // mixing new files with overwritten ones.
            enFilePath::OwnChange change("Data/Save" + std::to_string(i % 7) + ".XML");
            writeAll("Data/Save" + std::to_string(i % 7) + ".XML", "s");
            change.created();
            // Discards the listings at writes 0, 50, 100 and 150, so readers also meet the moment
            // when a folder must be listed afresh.
            if (i % 50 == 0)
                enFilePath::forgetListings();
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    for (int reader = 0; reader < kReaders; ++reader)
        EXPECT_EQ(wrong[reader], 0) << "reader " << reader;
    EXPECT_EQ(enFilePath::toHost("data/save3.xml"), "Data/Save3.XML");
}

TEST_F(enFilePathTest, DotComponentsAreKept)
{
    writeAll("Data/Sub/A.txt", "a");
    // The dots are not collapsed, yet case matching goes on behind them: the second sub is still
    // found as Sub.
    EXPECT_EQ(enFilePath::toHost("data/sub/../sub/./a.txt"), "Data/Sub/../Sub/./A.txt");
}

TEST(enFilePath, SafeDataNames)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    // Only a whole component of two dots is refused, so "stage..1" and "..." pass. "a/.." is
    // refused although it would not climb above its start, and a drive letter is refused even
    // without a separator after it.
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

TEST(enFilePath, DataFileNamesStayInTheirFolderWithForwardSeparators)
{
    std::string fileName = "untouched";
    EXPECT_TRUE(enFilePath::dataFileName("DataScene/", "Hud\\Hud0", ".xml", fileName));
    EXPECT_EQ(fileName, "DataScene/Hud/Hud0.xml");
    EXPECT_TRUE(enFilePath::dataFileName("DataGame/", "Keyboard1Defaults", ".xml", fileName));
    EXPECT_EQ(fileName, "DataGame/Keyboard1Defaults.xml");

    for (const char* unsafe : {"..\\options", "/etc/passwd", "C:game", static_cast<const char*>(nullptr)})
    {
        SCOPED_TRACE(unsafe != nullptr ? unsafe : "(null)");
        EXPECT_FALSE(enFilePath::dataFileName("DataGame/", unsafe, ".xml", fileName));
        // A refusal leaves the output alone, so it still holds the name from the last successful
        // call.
        EXPECT_EQ(fileName, "DataGame/Keyboard1Defaults.xml");
    }
}
