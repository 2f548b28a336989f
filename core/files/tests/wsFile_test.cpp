/*
 * Exercises opening files by path, where a loose file on disk is looked for first, whatever the
 * case or slashes of the path, and the zip archive data.vlt in the working folder serves what is
 * not there. The archive and the reader for its members are shared by all wsFile objects, so a
 * test that replaces data.vlt also calls closeArchive, and the next file made or an explicit
 * openArchive picks up the new one. Other tests cover damaged archives, threads, kept folder
 * listings and plain reading and writing of loose files.
 */
#include "core/files/wsFile.h"

#include "core/files/enArchiveIndex.h"
#include "core/files/enByteReader.h"
#include "core/files/enFileUtil.h"
#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

using fileTest::readAll;
using fileTest::writeAll;
using fileTest::writeZip;
using fileTest::ZipMember;
namespace fs = std::filesystem;

namespace
{
// The whole content through an opened file, or "<failed>".
std::string readWhole(wsFile& file)
{
    // Asks for size() bytes from the current position, so the file must stand at its start. A
    // ten-byte file already read to 4 has only six left and would give "<failed>".
    std::string content(file.size(), '\0');
    return file.read(content.data(), std::uint32_t(content.size())) ? content : "<failed>";
}

// Keeps two outcomes apart that the tests rely on: "<not opened>" for a path that leads to nothing
// readable, "<failed>" for a file that opens but whose bytes cannot all be delivered.
std::string readWhole(const char* path)
{
    wsFile file;
    return file.open(path, false, true) ? readWhole(file) : "<not opened>";
}

}

class wsFileTest : public fileTest::TempFolder
{
protected:
    // Replaces data.vlt and opens it at once. The close in between makes openArchive start from
    // the new file rather than from an archive left open earlier. The ASSERT leaves only this
    // helper, so a test goes on after it fails.
    void makeArchive(const std::vector<ZipMember>& members)
    {
        writeZip("data.vlt", members);
        wsFile::closeArchive();
        ASSERT_TRUE(wsFile::openArchive());
    }
};

TEST_F(wsFileTest, LooseFilesWinAndMissingOnesComeFromTheArchive)
{
    makeArchive({
        {"datascene/frontend.xml", "archived frontend"},
        {"DataGame/Options.XML", "archived options"}, // the index is lower-cased
        {"datagame/game.xml", "archived game"},
    });
    // Written in another case than the archived name, so it shadows the member only if the loose
    // lookup ignores case.
    writeAll("DataGame/Game.XML", "loose game");

    EXPECT_EQ(readWhole((m_root.string() + "\\DataScene\\Frontend.xml").c_str()), "archived frontend");
    EXPECT_EQ(readWhole("datagame/OPTIONS.xml"), "archived options");
    EXPECT_EQ(readWhole("datagame\\game.xml"), "loose game");

    wsFile file;
    // The same object is opened twice without a close between, so the second open must also
    // replace what isArchiveMember() reports.
    ASSERT_TRUE(file.open("DataScene/frontend.xml", false, true));
    EXPECT_TRUE(file.isArchiveMember());
    ASSERT_TRUE(file.open("datagame\\game.xml", false, true));
    EXPECT_FALSE(file.isArchiveMember());
}

TEST_F(wsFileTest, AnArchiveThatAppearsLaterOpensWithTheNextFile)
{
    // A folder listed long after it changed is kept; the archive must still
    // be seen as soon as it is written, whatever the case of its name.
    for (const char* archiveName : {"data.vlt", "DATA.VLT"})
    {
        SCOPED_TRACE(archiveName);
        // Both spellings go, because where file names are case-sensitive the first round's
        // data.vlt would otherwise still be there in the second.
        fs::remove(m_root / "data.vlt");
        fs::remove(m_root / "DATA.VLT");
        wsFile::closeArchive();
        // An hour-old stamp makes the folder count as long unchanged, the condition under which
        // its listing is kept.
        fs::last_write_time(m_root, fs::file_time_type::clock::now() - std::chrono::hours(1));
        {
            // Making a file is enough to look for the archive. Here none is found, and the
            // folder's listing is taken without it.
            wsFile before;
            EXPECT_FALSE(wsFile::archiveIsOpen());
        }
        writeZip(archiveName, {{"datagame/late.xml", "late"}});
        // Differs from the stamp set before, so the change can be noticed, yet is still old enough
        // for the new listing to be kept as well.
        fs::last_write_time(m_root, fs::file_time_type::clock::now() - std::chrono::minutes(30));
        EXPECT_EQ(readWhole("DataGame\\Late.xml"), "late");
        EXPECT_TRUE(wsFile::archiveIsOpen());
    }
    // The archive is shared beyond this test, so it is not left open for whatever runs next.
    wsFile::closeArchive();
}

TEST_F(wsFileTest, AnotherWorkingFolderIsAskedAfresh)
{
    // What one settled working folder lacks says nothing of the next one,
    // even when both last changed at the same moment.
    const auto settled = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The folders are filled before their stamps are set, since adding an entry to a folder
    // changes its modification time.
    writeAll("holding/DataGame/Loose.xml", "loose");
    writeZip("holding/data.vlt", {{"datagame/late.xml", "archived"}});
    fs::create_directories("empty/DataGame");
    for (const char* folder : {"holding", "empty"})
        fs::last_write_time(m_root / folder, settled);

    // The folder with nothing in it comes first, so a remembered "not there" would wrongly answer
    // the same paths in the other folder.
    fs::current_path(m_root / "empty");
    EXPECT_EQ(readWhole("DataGame\\Late.xml"), "<not opened>");
    // A second spelling of the folder is asked for as well, so an answer kept under either
    // spelling is put to the test after the move.
    EXPECT_EQ(readWhole("DATAGAME\\Late.xml"), "<not opened>");
    EXPECT_FALSE(wsFile::archiveIsOpen());

    fs::current_path(m_root / "holding");
    EXPECT_EQ(readWhole("DataGame\\Late.xml"), "archived");
    EXPECT_EQ(readWhole("DATAGAME\\loose.XML"), "loose");
    EXPECT_TRUE(wsFile::archiveIsOpen());
    fs::current_path(m_root);
}

TEST_F(wsFileTest, ALooseFolderMadeAfterAMemberWasReadWinsOverTheArchive)
{
    // The member is found through the working folder's kept listing; a folder
    // written afterwards, in any case, must end that at the next open.
    makeArchive({{"datagame/late.xml", "archived"}});
    const auto settled = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Steps the folder's stamp through settled plus 0, 10, 20 and 30 minutes. Each change of
    // m_root so gets a stamp of its own, while the last one still lies half an hour in the past.
    int round = 0;
    for (const char* folder : {"DataGame", "DATAGAME"})
    {
        SCOPED_TRACE(folder);
        // Clears the loose folder of the round before, so the member must come from the archive
        // again and a listing without the folder is in place.
        fs::remove_all(m_root / "DataGame");
        fs::remove_all(m_root / "DATAGAME");
        fs::last_write_time(m_root, settled + std::chrono::minutes(10 * round++));
        EXPECT_EQ(readWhole("DataGame\\Late.xml"), "archived");
        // Only now does the loose file appear, its name in another case than both paths that ask
        // for it below.
        writeAll(std::string(folder) + "/Late.XML", "loose");
        fs::last_write_time(m_root, settled + std::chrono::minutes(10 * round++));
        EXPECT_EQ(readWhole("DataGame\\Late.xml"), "loose");
        EXPECT_EQ(readWhole("datagame/late.xml"), "loose");
    }
}

// A stamp through a folder found once must be the stamp a lookup of the
// whole path gives, whatever case the folder and the name are written in,
// and whether the file is loose, archived, shadowed or missing.
TEST_F(wsFileTest, AStampThroughItsFoundFolderIsTheStampOfThePath)
{
    makeArchive({{"dataaudio/archived.wav", "archived"}, {"dataaudio/shadowed.wav", "archived"}});
    // Shadowed.WAV differs in case from its archived namesake, and its loose stamp must still be
    // the one reported.
    writeAll("DataAudio/Loose.wav", "loose");
    writeAll("DataAudio/Shadowed.WAV", "loose shadow");
    writeAll("DataAudio/Cars/Engine.wav", "engine, in a folder below");
    struct Case
    {
        const char* path;
        bool found;
        bool archived; // the archive's all-zero stamp
    };
    const Case cases[] = {
        {"dataaudio\\Loose.wav", true, false},      {"DATAAUDIO/loose.WAV", true, false},
        {"DataAudio/Loose.wav", true, false},        {"dataaudio/archived.wav", true, true},
        {"dataaudio/Shadowed.wav", true, false},     {"dataaudio/missing.wav", false, false},
        {"dataaudio/cars/engine.wav", true, false},  {"missingfolder/loose.wav", false, false},
        {"DataAudio/Cars/Missing.wav", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string_view path(c.path);
        // Cuts the path at its last separator of either kind: "dataaudio/cars/engine.wav" gives
        // the folder "dataaudio/cars". Each path in the table has a separator, so the search does
        // not come back empty.
        const wsFile::HostFolder folder = wsFile::hostFolderOf(path.substr(0, path.find_last_of("/\\")));
        wsFileStamp whole;
        wsFileStamp throughFolder;
        // The whole-path lookup is the reference. If it already disagrees with the table,
        // comparing the other stamp with it would say nothing, so the test stops.
        ASSERT_EQ(wsFile::stampOf(c.path, whole), c.found);
        EXPECT_EQ(wsFile::stampOf(c.path, folder, throughFolder), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(throughFolder, whole);
        // Works in both directions: an archived file has the all-zero stamp, and a loose one must
        // not have it.
        EXPECT_EQ(whole == wsFileStamp{}, c.archived);
    }
}

TEST_F(wsFileTest, MemberNamesAreCutAtTheFirstRootFolderFound)
{
    // The root folders are tried in a fixed order and the first one found anywhere decides, at its
    // last occurrence. In "datascene/datagame/e.xml" datascene is tried before datagame, so the
    // offset is 0 although datagame stands further right. The slash is part of the match, which is
    // why "datagxx/" gives -1.
    struct Case
    {
        const char* path;
        int offset;
    };
    const Case cases[] = {
        {"c:/game/datascene/frontend.xml", 8},
        {"x/datagame/datagx/a.gxm", 11}, // "datagx/" is looked for before "datagame/"
        {"datagx/datagx/b.gxm", 7},      // the last occurrence
        // The whole order: datagx, datascene, datagame, dataaudio, datavideo.
        {"datavideo/datascene/e.xml", 10},
        {"datascene/datagame/e.xml", 0},
        {"datagame/dataaudio/e.wav", 0},
        {"dataaudio/datavideo/e.avi", 0},
        {"datavideo/dataaudio/e.wav", 10},
        {"datascene/a/datascene/b.xml", 12}, // the last occurrence of a later root too
        {"mydatagame/f.xml", 2},             // found anywhere, not only at a folder's start
        {"data/other/c.txt", -1},
        {"datagxx/d.gxm", -1},
        {"datavideo/intro.avi", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(dataRootOffset(c.path), c.offset);
    }
    // Lower-casing and turning the slashes come with the cut here, while the table above hands
    // dataRootOffset paths already in that form.
    EXPECT_EQ(enArchiveIndex::memberName("C:\\Game\\DataScene\\FrontEnd.XML"), "datascene/frontend.xml");
    EXPECT_EQ(enArchiveIndex::memberName("Other/file.xml"), "");

    // The first member is in the archive but under no known root folder, so no path can be turned
    // into its name.
    makeArchive({{"other/file.xml", "never looked for"}, {"datagx/a.gxm", "model"}});
    EXPECT_EQ(readWhole("Other/file.xml"), "<not opened>");
    // The cut drops "DataGame/" as well, because datagx is tried first, and what is looked up is
    // "datagx/a.gxm".
    EXPECT_EQ(readWhole("DataGame/DataGX/A.GXM"), "model");
}

TEST_F(wsFileTest, NamesDifferingOnlyInCaseAreOneMemberAndTheFirstWins)
{
    // After lower-casing both names are "datagame/twice.xml", so the order in the archive decides
    // which content is served.
    makeArchive({{"datagame/Twice.xml", "first"}, {"DATAGAME/TWICE.XML", "second"}});
    EXPECT_EQ(readWhole("datagame/twice.xml"), "first");
}

TEST_F(wsFileTest, OverlongMemberNamesAreLeftOut)
{
    // 9 + 300 + 4 = 313 characters. The short member comes after it in the archive, so leaving one
    // out must not end the indexing.
    const std::string longName = "datagame/" + std::string(300, 'n') + ".xml";
    makeArchive({{longName, "long"}, {"datagame/short.xml", "short"}});
    EXPECT_EQ(readWhole(longName.c_str()), "<not opened>");
    EXPECT_EQ(readWhole("datagame/short.xml"), "short");
}

TEST_F(wsFileTest, WithoutUsableArchiveLooseFilesStillOpen)
{
    const std::string valid = []
    {
        writeZip("valid.zip", {{"datagame/a.xml", std::string(2000, 'a')}});
        return readAll("valid.zip");
    }();
    struct Case
    {
        const char* edge;
        // Only compared with null, to decide whether data.vlt is written. What goes into it comes
        // from the next field.
        const char* archiveBytes; // null: no archive at all
        std::string bytes;
    };
    const Case cases[] = {
        {"missing", nullptr, {}},
        {"empty file", "", {}},
        {"garbage", "", std::string(4096, '\x5A')},
        {"cut in half", "", valid.substr(0, valid.size() / 2)},
        {"directory record cut", "", valid.substr(0, valid.size() - 10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        wsFile::closeArchive();
        // remove_all takes a file or a folder and does not mind if nothing is there, as in the
        // first case.
        fs::remove_all("data.vlt");
        if (c.archiveBytes != nullptr)
            writeAll("data.vlt", c.bytes);
        writeAll("DataGame/loose.xml", "loose");

        wsFile file;
        // Each way of asking must report the member as absent: opening, existence and the time,
        // which is 0 for a file that is not found.
        EXPECT_FALSE(file.open("datagame/a.xml", false, true));
        EXPECT_FALSE(file.exists("datagame/a.xml"));
        EXPECT_EQ(fileModificationTime("datagame/a.xml"), 0u);
        EXPECT_EQ(readWhole("datagame/LOOSE.xml"), "loose");
    }
    // A folder named like the archive is no archive either.
    wsFile::closeArchive();
    // The last case left a file of this name, and no folder can be made in its place.
    fs::remove_all("data.vlt");
    fs::create_directory("data.vlt");
    EXPECT_FALSE(wsFile::openArchive());
}

TEST_F(wsFileTest, ArchiveMembersAreReadOnly)
{
    makeArchive({{"datagame/member.bin", "0123456789"}});
    wsFile file;
    ASSERT_TRUE(file.open("DataGame\\Member.bin", false, true));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 10u);
    EXPECT_EQ(file.tell(), 0u);
    char four[4];
    ASSERT_TRUE(file.read(four, 4));
    EXPECT_EQ(file.tell(), 4u);

    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.writeInt(1));
    EXPECT_FALSE(file.flush());
    EXPECT_FALSE(file.truncate(0));
    EXPECT_FALSE(file.seek(0));
    // Refused even though 4 is the current position: a member cannot seek at all, not even to
    // where it stands.
    EXPECT_FALSE(file.seek(4));
    EXPECT_FALSE(file.sync());
    EXPECT_EQ(file.tell(), 4u);

    // Seven bytes for six characters, so the last zero ends the text for the comparison.
    char six[7] = {};
    EXPECT_TRUE(file.read(six, 6));
    EXPECT_STREQ(six, "456789");
    // Read to its end, the member stays open where it ended.
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.tell(), 10u);
    EXPECT_EQ(file.size(), 10u);
    // At the end an empty read still succeeds. Only asking for a byte that is not there fails, and
    // the position stays at 10.
    EXPECT_TRUE(file.read(six, 0));
    EXPECT_FALSE(file.read(six, 1)); // past the end
    EXPECT_EQ(file.tell(), 10u);

    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.read(six, 1));
    // With seek refused, opening the member again is the way back to its start.
    ASSERT_TRUE(file.open("datagame/member.bin", false, true));
    EXPECT_EQ(readWhole(file), "0123456789");
}

TEST_F(wsFileTest, WritingNeverConsultsTheArchive)
{
    makeArchive({{"datagame/only.xml", "archived"}});
    // With the folder in place, the failed open below can only be due to the file itself.
    fs::create_directory("DataGame");
    wsFile file;
    // The member exists, as the next line confirms, but it cannot stand in for a loose file that
    // is to be written.
    EXPECT_FALSE(file.open("datagame/only.xml", false, false)); // existing only, for writing
    EXPECT_TRUE(file.exists("datagame/only.xml"));

    ASSERT_TRUE(file.open("datagame/only.xml", true, false)); // create makes a loose file
    EXPECT_FALSE(file.isArchiveMember());
    EXPECT_TRUE(file.write("loose", 5));
    file.close();
    EXPECT_EQ(readAll("DataGame/only.xml"), "loose");
    // The new loose file now hides the member of the same name.
    EXPECT_EQ(readWhole("datagame/only.xml"), "loose");
}

TEST_F(wsFileTest, ModificationTimesAndWritability)
{
    makeArchive({{"datagame/member.xml", "m"}});
    writeAll("DataGame/Loose.xml", "l");
    fs::last_write_time("DataGame/Loose.xml",
                        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1000000000))));

    // A member gives 2147483647, the largest signed 32-bit value, and so counts as later than the
    // loose file's 1000000000.
    EXPECT_EQ(fileModificationTime("datagame/member.xml"), 2147483647u);
    EXPECT_EQ(fileModificationTime("datagame/nowhere.xml"), 0u);
    EXPECT_EQ(fileModificationTime("DATAGAME\\LOOSE.XML"), 1000000000u);

    EXPECT_FALSE(wsFile::canWrite("datagame/member.xml"));
    // A path that leads to nothing counts as writable, whereas one found only in the archive does
    // not.
    EXPECT_TRUE(wsFile::canWrite("datagame/nowhere.xml"));
    EXPECT_TRUE(wsFile::canWrite("datagame/loose.xml"));
    fs::permissions("DataGame/Loose.xml", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(wsFile::canWrite("datagame/loose.xml"));
    wsFile file;
    EXPECT_FALSE(file.open("datagame/loose.xml", false, false)); // read-only stays unwritten
    // Asking to create the file must not get round its read-only state. The content is read
    // afterwards to show that it was not emptied.
    EXPECT_FALSE(file.open("datagame/loose.xml", true, false));
    EXPECT_EQ(readAll("DataGame/Loose.xml"), "l");
    EXPECT_TRUE(makeFileWritable("datagame/LOOSE.xml"));
    EXPECT_TRUE(wsFile::canWrite("datagame/loose.xml"));
}

TEST_F(wsFileTest, DamagedMembersReadAsFailuresNeverAsData)
{
    const std::string content(5000, 'c');
    const std::string stored = "stored member bytes";
    // The false stores the second member uncompressed, so its text can be found and changed in the
    // archive's bytes further down.
    writeZip("good.zip", {{"datagame/deflated.bin", content}, {"datagame/stored.bin", stored, false}});
    const std::string good = readAll("good.zip");

    // A member whose recorded size is larger than its data: it ends short.
    {
        std::string cut = good;
        for (std::size_t at = 0; at + 4 <= cut.size(); ++at)
        {
            const bool local = cut.compare(at, 4, "PK\x03\x04") == 0;
            const bool central = cut.compare(at, 4, "PK\x01\x02") == 0;
            if (local || central)
            {
                // The unpacked size lies 22 bytes into a local header and 24 into a central one,
                // low byte first. Adding 1 to its second byte adds 256: 5000 is 0x1388 and becomes
                // 0x1488, which is 5256. Both records change alike and so still agree with each
                // other.
                const std::size_t sizeField = at + (local ? 22 : 24);
                cut[sizeField + 1] = static_cast<char>(cut[sizeField + 1] + 1); // 256 bytes more
            }
        }
        writeAll("data.vlt", cut);
        wsFile::closeArchive();
        wsFile file;
        ASSERT_TRUE(file.open("datagame/deflated.bin", false, true));
        EXPECT_EQ(file.size(), 5000u + 256);
        // Asks for 5256 bytes, but the data unpacks to 5000, so the read must fail rather than
        // pass on a short result.
        EXPECT_EQ(readWhole(file), "<failed>");
    }
    // Stored bytes changed in place: the checksum catches them.
    {
        std::string flipped = good;
        const std::size_t at = flipped.find(stored);
        ASSERT_NE(at, std::string::npos);
        // Turns the r of "stored" into R. All sizes stay right, so nothing but the checksum can
        // tell.
        flipped[at + 3] ^= 0x20;
        writeAll("data.vlt", flipped);
        wsFile::closeArchive();
        EXPECT_EQ(readWhole("datagame/stored.bin"), "<failed>");
        // The damage stays with its own member, and the others in the archive still read.
        EXPECT_EQ(readWhole("datagame/deflated.bin"), content);
    }
}

TEST_F(wsFileTest, RandomlyDamagedArchivesNeverCrash)
{
    std::string content;
    // The fixed seed gives the same damage on every run, so a crash can be repeated.
    std::mt19937 random(99);
    for (int i = 0; i < 3000; ++i)
        content.push_back(static_cast<char>('a' + random() % 4));
    writeZip(
        "good.zip",
        {{"datagame/a.bin", content}, {"datascene/b.xml", "<Scene/>"}, {"datagx/c.gxm", content.substr(100), false}});
    const std::string good = readAll("good.zip");
    const char* paths[] = {"datagame/a.bin", "datascene/b.xml", "datagx/c.gxm"};

    for (int round = 0; round < 200; ++round)
    {
        std::string damaged = good;
        // One to eight bytes are overwritten, and every fourth round the archive is also cut to a
        // random shorter length, possibly to nothing.
        const int changes = 1 + int(random() % 8);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        if (round % 4 == 0)
            damaged.resize(random() % damaged.size());
        writeAll("data.vlt", damaged);
        wsFile::closeArchive();
        for (const char* path : paths)
        {
            wsFile file;
            if (file.open(path, false, true))
            {
                // The size comes from a record that may be damaged, so the buffer is capped at 1
                // MiB. Whether the read succeeds does not matter here.
                std::vector<char> buffer(std::min<std::uint32_t>(file.size(), 1u << 20));
                file.read(buffer.data(), std::uint32_t(buffer.size()));
            }
        }
    }
    SUCCEED() << "no crash and no sanitizer report";
}

TEST_F(wsFileTest, OpeningASecondMemberClosesTheFirst)
{
    makeArchive({{"datagame/one.xml", "one"}, {"datagame/two.xml", "two"}});
    wsFile first;
    wsFile second;
    ASSERT_TRUE(first.open("datagame/one.xml", false, true));
    ASSERT_TRUE(second.open("datagame/two.xml", false, true));
    // There is one member reader for all files. The second open takes it over, and the first file
    // loses its member without having been touched itself.
    EXPECT_FALSE(first.isOpen());
    char buffer[3];
    EXPECT_FALSE(first.read(buffer, 3));
    EXPECT_EQ(readWhole(second), "two");
    // exists() and a failed lookup leave the reader alone.
    ASSERT_TRUE(first.open("datagame/one.xml", false, true));
    EXPECT_TRUE(second.exists("datagame/two.xml"));
    // The name is looked up before the reader is taken, so a miss does not cost the first file its
    // member.
    EXPECT_FALSE(second.open("datagame/three.xml", false, true));
    EXPECT_TRUE(first.isOpen());
    EXPECT_EQ(readWhole(first), "one");
}

// A member's record claims its unpacked size: one the archive's bytes could
// never give is refused as damaged before a byte is allocated for it, while
// members that pack well still open.
TEST_F(wsFileTest, AMemberClaimingMoreThanTheArchiveCanHoldIsRefused)
{
    // One megabyte of equal bytes packs to a tiny fraction of its size. It guards the other side
    // of the check: a high but honest ratio must not be refused.
    const std::string zeros(1 << 20, '\0');
    writeZip("data.vlt", {{"datagame/stored.xml", "sixteen bytes..!", false},
                          {"datagame/packed.xml", std::string(4000, 'p')},
                          {"datagame/zeros.bin", zeros}});
    std::string bytes = readAll("data.vlt");
    // Both records of the first two members claim 3.75 GB unpacked.
    auto claim = [&bytes](const char* signature, std::size_t field, int which) {
        // Finds the record by its signature, with 0 for the first and 1 for the second. Each
        // further search starts 4 bytes on, past the signature just found.
        std::size_t at = bytes.find(signature);
        for (int i = 0; i < which; ++i)
            at = bytes.find(signature, at + 4);
        const std::uint32_t huge = 0xF0000000u;
        // Copied as bytes because the field may lie at an unaligned address.
        std::memcpy(&bytes[at + field], &huge, 4);
    };
    // The third member keeps its true size and is read at the end.
    for (int member : {0, 1})
    {
        claim("PK\3\4", 22, member);
        claim("PK\1\2", 24, member);
    }
    writeAll("data.vlt", bytes);
    wsFile::closeArchive();
    ASSERT_TRUE(wsFile::openArchive());
    for (const char* damaged : {"datagame/stored.xml", "datagame/packed.xml"})
    {
        SCOPED_TRACE(damaged);
        wsFile member;
        ASSERT_TRUE(member.open(damaged, false, true)) << "there, and so unreadable rather than missing";
        // Opening succeeds and the false claim shows here, so a caller can ask before allocating
        // size() bytes.
        EXPECT_FALSE(member.sizeHolds());
        EXPECT_FALSE(enByteFile::readDataFile(damaged).loaded());
    }
    wsFile loose;
    writeAll("loose.bin", "x");
    ASSERT_TRUE(loose.open("loose.bin", false, true));
    // A loose file makes no such claim about itself, so its size holds.
    EXPECT_TRUE(loose.sizeHolds());
    EXPECT_EQ(readWhole("datagame/zeros.bin"), zeros) << "a megabyte of zeros packs well and still reads";
}

// The one member reader belongs to the main thread: another thread that
// opens a member is a fault of the program, stopped with its reason where
// assertions are on and refused otherwise, while loose files open anywhere.
TEST_F(wsFileTest, MembersOpenOnTheMainThreadOnlyLooseFilesAnywhere)
{
    makeArchive({{"datagame/one.xml", "one"}});
    writeAll("datagame/loose.xml", "loose");
    std::string looseOnWorker;
    // The join comes before the string is looked at, so the two threads do not touch it at the
    // same time.
    std::thread([&] { looseOnWorker = readWhole("datagame/loose.xml"); }).join();
    EXPECT_EQ(looseOnWorker, "loose");
#ifndef NDEBUG
    // In this style the child process runs the test afresh instead of going on from a fork, which
    // matters because the statement starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { readWhole("datagame/one.xml"); }).join(),
                 "wsFile: archive member datagame/one.xml opened off the main thread");
#else
    std::string memberOnWorker;
    std::thread([&] { memberOnWorker = readWhole("datagame/one.xml"); }).join();
    EXPECT_EQ(memberOnWorker, "<not opened>");
#endif
    // The refusal on the worker leaves the archive usable for the main thread.
    EXPECT_EQ(readWhole("datagame/one.xml"), "one");
}

// Files are made on any thread, and the first ones made at once each try to
// open the archive: it opens once (a second handle would leak) and serves.
TEST_F(wsFileTest, FilesMadeOnManyThreadsAtOnceOpenTheArchiveOnce)
{
    constexpr int kRounds = 20;
    constexpr int kThreads = 4;
    writeZip("data.vlt", {{"datagame/one.xml", "one"}});
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        // Each round starts with the archive closed, otherwise only the first round would have the
        // threads compete to open it.
        wsFile::closeArchive();
        // Holds the threads until all four have arrived, so that their files are made as nearly at
        // once as possible.
        std::latch together(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&] {
                together.arrive_and_wait();
                wsFile file;
            });
        // All threads are joined before the latch they refer to goes out of scope and before the
        // shared state is checked.
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_TRUE(wsFile::archiveIsOpen());
        EXPECT_EQ(readWhole("datagame/one.xml"), "one");
    }
}

TEST_F(wsFileTest, FoldersAndUnreadableFilesDoNotOpen)
{
    fs::create_directories("DataGame/Folder.xml");
    writeAll("DataGame/Secret.xml", "secret");
    fs::permissions("DataGame/Secret.xml", fs::perms::none);
    // Permissions do not stop a privileged user. If the file opens all the same, the two checks on
    // it below are skipped.
    const bool permissionsBite = !std::ifstream("DataGame/Secret.xml").is_open();

    wsFile file;
    EXPECT_FALSE(file.open("datagame/folder.xml", false, true));
    // Asking to create must not succeed either where a folder already has the name.
    EXPECT_FALSE(file.open("datagame/folder.xml", true, false));
    EXPECT_FALSE(file.exists("datagame/folder.xml"));
    if (permissionsBite)
    {
        EXPECT_FALSE(file.open("datagame/secret.xml", false, true));
        EXPECT_FALSE(file.exists("datagame/secret.xml"));
    }
}

TEST_F(wsFileTest, LooseFileOperations)
{
    wsFile file;
    ASSERT_TRUE(file.open("DataGame/new.bin", true, false) == false); // no folder yet
    fs::create_directory("DataGame");
    // Another spelling of folder and file: the existing DataGame is used, and the file gets the
    // name as written here, New.bin.
    ASSERT_TRUE(file.open("datagame/New.bin", true, false));
    EXPECT_TRUE(file.write("0123456789", 10));
    EXPECT_EQ(file.size(), 10u);
    EXPECT_TRUE(file.seek(2));
    char two[2];
    EXPECT_TRUE(file.read(two, 2)); // a read right after a write
    EXPECT_EQ(std::string(two, 2), "23");
    EXPECT_TRUE(file.write("xy", 2)); // a write right after a read
    EXPECT_EQ(file.tell(), 6u);
    // The position is 6 after the write at 4, so the cut at 8 lies behind it. "0123xy6789" loses
    // its last two characters.
    EXPECT_TRUE(file.truncate(8));
    EXPECT_EQ(file.size(), 8u);
    EXPECT_TRUE(file.flush());
    EXPECT_TRUE(file.sync());
    file.close();
    EXPECT_EQ(readAll("DataGame/New.bin"), "0123xy67");

    // Opened for reading only: nothing can change it.
    ASSERT_TRUE(file.open("datagame/new.bin", false, true));
    EXPECT_FALSE(file.write("z", 1));
    EXPECT_FALSE(file.truncate(1));
    EXPECT_TRUE(file.seek(7));
    // From 7 only one byte is left, and a read that cannot be filled whole fails.
    EXPECT_FALSE(file.read(two, 2));
    file.close();
    EXPECT_EQ(readAll("DataGame/New.bin"), "0123xy67");

    // Create with read-only set still empties the file.
    ASSERT_TRUE(file.open("datagame/new.bin", true, true));
    EXPECT_EQ(file.size(), 0u);
    EXPECT_FALSE(file.write("z", 1));
}

TEST_F(wsFileTest, SizeLeavesThePositionWhereItWas)
{
    writeAll("sized.bin", "0123456789");
    wsFile file;
    ASSERT_TRUE(file.open("sized.bin", false, true));
    EXPECT_EQ(file.size(), 10u);
    EXPECT_EQ(file.tell(), 0u);
    char two[3] = {};
    ASSERT_TRUE(file.read(two, 2));
    EXPECT_EQ(file.size(), 10u);
    EXPECT_EQ(file.tell(), 2u);
    ASSERT_TRUE(file.read(two, 2));
    EXPECT_STREQ(two, "23");
    ASSERT_TRUE(file.seek(7));
    EXPECT_EQ(file.size(), 10u);
    ASSERT_TRUE(file.read(two, 2));
    EXPECT_STREQ(two, "78");

    // Opened again after being moved, it starts over.
    ASSERT_TRUE(file.open("sized.bin", false, false));
    EXPECT_EQ(file.size(), 10u);
    ASSERT_TRUE(file.read(two, 2));
    EXPECT_STREQ(two, "01");
    ASSERT_TRUE(file.seek(4));
    ASSERT_TRUE(file.write("ab", 2));
    EXPECT_EQ(file.size(), 10u);
    EXPECT_EQ(file.tell(), 6u);

    // A file another writer extends while it is open for reading.
    ASSERT_TRUE(file.open("sized.bin", false, true));
    ASSERT_TRUE(file.read(two, 2));
    writeAll("sized.bin", "0123ab6789ABCDEF");
    // The size is that of the file as it is now, not one remembered from opening, and asking for
    // it leaves the position at 2.
    EXPECT_EQ(file.size(), 16u);
    EXPECT_EQ(file.tell(), 2u);
}

TEST_F(wsFileTest, ReadLineDropsCarriageReturnsAndNeedsALineEnd)
{
    writeAll("lines.txt", std::string("one\r\ntwo\n\nlong line\nlast"));
    wsFile file;
    ASSERT_TRUE(file.open("lines.txt", false, true));
    // Room for four characters and the zero: "one" fits once its carriage return is dropped, "long
    // line" does not.
    char buffer[5];
    ASSERT_TRUE(file.readLine(buffer, 5));
    EXPECT_STREQ(buffer, "one");
    ASSERT_TRUE(file.readLine(buffer, 5));
    EXPECT_STREQ(buffer, "two");
    ASSERT_TRUE(file.readLine(buffer, 5));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(file.readLine(buffer, 5)); // five characters do not fit with the zero
    EXPECT_FALSE(file.readLine(buffer, 0));

    ASSERT_TRUE(file.open("lines.txt", false, true));
    // The four lines before take 5 + 4 + 1 + 10 = 20 bytes, so this is the start of "last".
    ASSERT_TRUE(file.seek(20));
    EXPECT_FALSE(file.readLine(buffer, 5)); // "last" has no line end
}

TEST_F(wsFileTest, SmallValuesMoveWhole)
{
    wsFile file;
    ASSERT_TRUE(file.open("v.bin", true, false));
    EXPECT_TRUE(file.writeByte(0xAB));
    EXPECT_TRUE(file.writeVector3(1.0f, -2.0f, 0.5f));
    ASSERT_TRUE(file.seek(0));
    std::uint8_t byte = 0;
    float x = 0, y = 0, z = 0;
    EXPECT_TRUE(file.readByte(byte));
    // && runs from left to right, so x, y and z are read in the order they were written.
    EXPECT_TRUE(file.readFloat(x) && file.readFloat(y) && file.readFloat(z));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(z, 0.5f);
    EXPECT_FALSE(file.readByte(byte));
    // One byte and three floats of four bytes each, with no padding between them.
    EXPECT_EQ(file.size(), 13u);

    // Hands out a file object that has not been opened yet.
    auto made = wsFile::create();
    EXPECT_FALSE(made->isOpen());
}
