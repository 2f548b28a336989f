/*
 * Tests the helpers that save, copy, replace, delete, read and list loose files, with names given
 * in any case. A safe save writes a temporary file, copies the old file to its backup if one is
 * named, and then renames the temporary over the target, so a failure at any step must leave
 * target and backup intact. Cache saves replace the file the same way but skip the flush to disk.
 * Besides contents, the tests compare whole folder listings, which would reveal a leftover
 * temporary.
 */
#include "core/files/enFileUtil.h"

#include "core/files/enFile.h"
#include "core/files/wsFile.h"
#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>

using fileTest::readAll;
using fileTest::writeAll;
namespace fs = std::filesystem;

class enFileUtilTest : public fileTest::TempFolder
{
protected:
    // Saves the content in one write and passes its result on, so a failed write makes the whole
    // save fail. A null backup means that none is kept.
    static bool save(const char* path, const char* backup, const std::string& content)
    {
        return writeFileSafely(path, backup,
                               [&](enFile& file) { return file.write(content.data(), std::uint32_t(content.size())); });
    }

    static std::vector<std::string> folderEntries(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to be comparable with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(enFileUtilTest, ASaveFailingHalfWayKeepsTheTargetAndTheBackup)
{
    writeAll("DataGame/options.xml", "previous good options");
    writeAll("DataGame/options.xml#", "older backup");

    // The callback's result decides the save: nine bytes are written, then false is returned, and
    // the target must not be replaced.
    const bool saved = writeFileSafely("datagame\\options.xml", "datagame\\options.xml#",
                                       [](enFile& file)
                                       {
                                           // Half the new content reaches the disk, then the disk is full.
                                           return file.write("<Game new", 9) && false;
                                       });

    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll("DataGame/options.xml"), "previous good options");
    EXPECT_EQ(readAll("DataGame/options.xml#"), "older backup");
    EXPECT_EQ(folderEntries("DataGame"), (std::vector<std::string>{"options.xml", "options.xml#"}));
}

// The disk fills while the old file is copied to its backup (here the file
// size limit of the process stops the copy): the save fails, and neither the
// file nor its backup lost a byte, nor is a temporary file left.
TEST_F(enFileUtilTest, ABackupThatCannotBeWrittenWholeKeepsTheOldBackupAndTheFile)
{
    // The old file's 4096 bytes exceed the 1024-byte limit set below while the new content is only
    // 10 bytes, so it is the backup copy that fails and not the new file.
    const std::string large(4096, 'o'); // the old file: past the limit
    writeAll("DataGame/options.xml", large);
    writeAll("DataGame/options.xml#", "older backup");

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards.
    limited.rlim_cur = 1024;
    // By default this signal ends the process when a write passes the limit. Ignoring it turns the
    // event into an ordinary write error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = save("datagame/options.xml", "datagame/options.xml#", "new, small");
    // Restored before any assertion, because the limit holds for the whole process and an early
    // return would leave it in force for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll("DataGame/options.xml"), large);
    EXPECT_EQ(readAll("DataGame/options.xml#"), "older backup");
    EXPECT_EQ(folderEntries("DataGame"), (std::vector<std::string>{"options.xml", "options.xml#"}));

    // With room again the same save keeps the old file as its backup.
    ASSERT_TRUE(save("datagame/options.xml", "datagame/options.xml#", "new, small"));
    EXPECT_EQ(readAll("DataGame/options.xml"), "new, small");
    EXPECT_EQ(readAll("DataGame/options.xml#"), large);
}

TEST_F(enFileUtilTest, ASaveBacksUpThenReplacesTheTargetInItsOwnCase)
{
    writeAll("DataGame/Options.XML", "first");
    // The save puts a new file in the target's place, so these permissions survive only if they
    // are carried over to it.
    fs::permissions("DataGame/Options.XML", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(save("datagame/options.xml", "datagame/options.xml#", "second"));
    EXPECT_EQ(readAll("DataGame/Options.XML"), "second");
    // The target keeps its existing spelling Options.XML, while the backup did not exist yet and
    // takes the case it was given.
    EXPECT_EQ(readAll("DataGame/options.xml#"), "first");
    EXPECT_EQ(fs::status("DataGame/Options.XML").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(save("datagame/options.xml", "datagame/options.xml#", "third"));
    EXPECT_EQ(readAll("DataGame/Options.XML"), "third");
    // Only one generation is kept: the second save overwrites the backup "first" with "second".
    EXPECT_EQ(readAll("DataGame/options.xml#"), "second");
    EXPECT_EQ(folderEntries("DataGame"), (std::vector<std::string>{"Options.XML", "options.xml#"}));

    // Without a backup name, nothing else is written.
    ASSERT_TRUE(save("datagame/fresh.bin", nullptr, ""));
    EXPECT_EQ(readAll("DataGame/fresh.bin"), "");
    EXPECT_FALSE(fs::exists("DataGame/fresh.bin#"));
}

TEST_F(enFileUtilTest, ASaveThatCannotBeginLeavesEverythingAsItWas)
{
    writeAll("DataGame/locked.xml", "locked");
    fs::permissions("DataGame/locked.xml", fs::perms::owner_read);
    fileTest::writeZip("data.vlt", {{"datagame/archived.xml", "archived"}});
    // Closes whatever was open before, so that the archive opened next is the one just written
    // into this test's folder.
    wsFile::closeArchive();
    ASSERT_TRUE(wsFile::openArchive());

    EXPECT_FALSE(save("datagame/locked.xml", "datagame/locked.xml#", "new"));     // read-only
    EXPECT_FALSE(save("datagame/archived.xml", "datagame/archived.xml#", "new")); // no backup possible
    EXPECT_FALSE(save("datamissing/file.xml", "datamissing/file.xml#", "new"));   // no folder
    EXPECT_EQ(readAll("DataGame/locked.xml"), "locked");
    // None of the refused saves may leave a temporary or a backup behind.
    EXPECT_EQ(folderEntries("DataGame"), std::vector<std::string>{"locked.xml"});
}

TEST_F(enFileUtilTest, ACacheSaveReplacesTheFileWholeWithoutAFlushAndAFailedOneKeepsIt)
{
    // When fails is set, the content is written in full and the callback still reports failure, so
    // the cache must keep its old file even though the temporary was complete.
    const auto cache = [](const std::string& content, bool fails) {
        return writeCacheFile("datagx/ground.dxt", [&](enFile& file) {
            return file.write(content.data(), std::uint32_t(content.size())) && !fails;
        });
    };
    writeAll("DataGX/ground.dxt", "old cache");
    // The counter is shared and keeps running, so it is read just before each save and compared
    // with the value after it.
    std::uint64_t syncs = wsFile::syncCount();
    ASSERT_TRUE(cache("new cache", false));
    EXPECT_EQ(readAll("DataGX/ground.dxt"), "new cache");
    EXPECT_EQ(wsFile::syncCount(), syncs) << "a cache is not flushed to the disk";

    EXPECT_FALSE(cache("half", true));
    EXPECT_EQ(readAll("DataGX/ground.dxt"), "new cache");
    EXPECT_EQ(folderEntries("DataGX"), (std::vector<std::string>{"ground.dxt"}));

    // What the player saves is flushed before it replaces the old file.
    syncs = wsFile::syncCount();
    ASSERT_TRUE(save("datagx/saved.bin", nullptr, "saved"));
    EXPECT_EQ(wsFile::syncCount(), syncs + 1);
}

TEST_F(enFileUtilTest, ReadTextFileReadsLooseFilesInTextMode)
{
    writeAll("DataEditors/Help.txt", "line one\r\nline two\r\nlone\rcr\n");
    writeAll("DataEditors/Empty.txt", "");
    fileTest::writeZip("data.vlt", {{"dataeditors/archived.txt", "archived"}, {"datagame/a.txt", "a"}});
    wsFile::closeArchive();
    ASSERT_TRUE(wsFile::openArchive());

    // Only the pair \r\n becomes \n; a carriage return on its own is kept.
    EXPECT_EQ(readTextFile("dataeditors/help.txt"), "line one\nline two\nlone\rcr\n");
    // An empty file gives an empty string, distinct from the nullopt returned for a file that is
    // missing.
    EXPECT_EQ(readTextFile("DataEditors\\Empty.txt"), "");
    EXPECT_EQ(readTextFile("dataeditors/missing.txt"), std::nullopt);
    EXPECT_EQ(readTextFile("datagame/a.txt"), std::nullopt); // loose files only
    EXPECT_EQ(readTextFile("DataEditors"), std::nullopt);
}

TEST_F(enFileUtilTest, CopyReplaceAndDeleteWorkOnLooseFilesWhateverTheCase)
{
    writeAll("Data/Source.txt", "source");
    writeAll("Data/Target.txt", "target");

    // The target comes first and the source second, for copyFile and replaceFile alike.
    EXPECT_TRUE(copyFile("data/target.txt", "DATA/SOURCE.TXT"));
    EXPECT_EQ(readAll("Data/Target.txt"), "source");
    EXPECT_FALSE(copyFile("data/target.txt", "data/missing.txt"));
    fs::permissions("Data/Target.txt", fs::perms::owner_read);
    writeAll("Data/Source.txt", "changed");
    EXPECT_FALSE(copyFile("data/target.txt", "data/source.txt")); // a read-only target stays
    EXPECT_EQ(readAll("Data/Target.txt"), "source");
    EXPECT_TRUE(makeFileWritable("data/TARGET.txt"));
    EXPECT_TRUE(copyFile("data/target.txt", "data/source.txt"));
    EXPECT_FALSE(makeFileWritable("data/missing.txt"));

    writeAll("Data/Next.txt", "next");
    // Unlike a copy this consumes the source, so repeating the call below fails and must leave the
    // target as it is.
    EXPECT_TRUE(replaceFile("data/target.txt", "data/next.txt"));
    EXPECT_EQ(readAll("Data/Target.txt"), "next");
    EXPECT_FALSE(fs::exists("Data/Next.txt"));
    EXPECT_FALSE(replaceFile("data/target.txt", "data/next.txt"));
    EXPECT_EQ(readAll("Data/Target.txt"), "next");

    EXPECT_TRUE(deleteFile("DATA/target.TXT"));
    EXPECT_FALSE(fs::exists("Data/Target.txt"));
    EXPECT_FALSE(deleteFile("data/target.txt"));
    EXPECT_FALSE(deleteFile("data")); // never a folder
    EXPECT_TRUE(fs::exists("Data/Source.txt"));
}

TEST_F(enFileUtilTest, ListFolderGivesEntriesInNameOrderWhateverTheCase)
{
    writeAll("Source/beta.cpp", "");
    writeAll("Source/Alpha.cpp", "");
    writeAll("Source/alpha.h", "");
    writeAll("Source/Gamma/inner.cpp", "");
    writeAll("Source/.hidden", "");

    const std::vector<enFolderEntry> entries = listFolder("source");
    std::vector<std::string> names;
    for (const enFolderEntry& entry : entries)
        names.push_back(entry.name + (entry.isFolder ? "/" : ""));
    // The order ignores case: "Alpha.cpp" precedes "alpha.h" because c comes before h, and
    // "beta.cpp" precedes "Gamma", which a plain byte comparison would reverse. Folders are sorted
    // among the files, hidden names are included, and the contents of Gamma are not listed.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "Alpha.cpp", "alpha.h", "beta.cpp", "Gamma/"}));

    EXPECT_TRUE(listFolder("Missing").empty());
    EXPECT_TRUE(listFolder("Source/beta.cpp").empty()) << "a file is no folder";
    EXPECT_TRUE(listFolder(nullptr).empty());
}
