/*
 * Checks how numbers, strings, chunks and formatted text become bytes, and how those bytes read
 * back. A test hands a lambda to the fixture, which runs it on a newly created file and returns
 * the closed file's content, so the expected bytes can be spelled out exactly. Some tests then
 * feed the same bytes to the fixture's one input file and read them back. The calls go mostly
 * through enFile references bound to wsFile objects, with wsFile doing the opening and closing.
 */
#include "core/files/enFile.h"
#include "core/files/wsFile.h"

#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using fileTest::readAll;
using fileTest::writeAll;

namespace
{
// Takes ints so that values such as 0xFE can be listed without a cast at each use. Building by
// push_back keeps embedded zero bytes, where a C string literal would end.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

}

class enFileTest : public fileTest::TempFolder
{
protected:
    // Writes with a fresh file, then returns what is on disk.
    template <typename Write> std::string written(Write write)
    {
        wsFile file;
        // EXPECT rather than ASSERT, since an ASSERT macro returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(file.open("out.bin", true, false));
        write(file);
        // Closing comes before readAll, so that no byte still buffered is absent from the result.
        file.close();
        return readAll("out.bin");
    }

    // Each call rewrites in.bin and reopens the one m_in, so a reference from an earlier call
    // reads the new content too.
    wsFile& reader(const std::string& content)
    {
        writeAll("in.bin", content);
        EXPECT_TRUE(m_in.open("in.bin", false, true));
        return m_in;
    }

    wsFile m_in;
};

TEST_F(enFileTest, ChunkHeaderIsLittleEndianAndRoundTrips)
{
    const std::string disk = written([](enFile& f) { EXPECT_TRUE(f.writeChunkHeader(-2, 0x1234, 0x0A0B0C0D)); });
    EXPECT_EQ(disk, bytes({0xFE, 0xFF, 0x34, 0x12, 0x0D, 0x0C, 0x0B, 0x0A}));

    enFile& f = reader(disk);
    std::int32_t id = 0, version = 0;
    std::uint32_t size = 0;
    ASSERT_TRUE(f.readChunkHeader(id, version, size));
    EXPECT_EQ(id, -2); // widened from signed 16-bit
    EXPECT_EQ(version, 0x1234);
    EXPECT_EQ(size, 0x0A0B0C0Du);

    // Seven bytes are not a header; the outputs stay as they were.
    enFile& shortFile = reader(disk.substr(0, 7));
    id = 77;
    EXPECT_FALSE(shortFile.readChunkHeader(id, version, size));
    EXPECT_EQ(id, 77);
}

TEST_F(enFileTest, EndChunkPatchesTheSizeOfWhatFollowedTheHeader)
{
    const std::string disk = written(
        [](enFile& f)
        {
            EXPECT_TRUE(f.write("pre", 3));
            EXPECT_TRUE(f.beginChunk(5, 1));
            EXPECT_TRUE(f.writeInt(42));
            // Stored as a two-byte length and three characters, so the payload is 4 + 5 = 9 bytes,
            // the size endChunk must put into the header.
            EXPECT_TRUE(f.writeString("abc"));
            EXPECT_TRUE(f.endChunk());
            EXPECT_EQ(f.tell(), 3u + 8 + 4 + 5); // back at the end
            // Lands after the payload only if endChunk returned to the end once the header was
            // patched. It is not counted in the 9.
            EXPECT_TRUE(f.write("!", 1));
        });
    EXPECT_EQ(disk, "pre" + bytes({5, 0, 1, 0, 9, 0, 0, 0, 42, 0, 0, 0, 3, 0}) + "abc!");
}

TEST_F(enFileTest, EndChunkWithoutABegunChunkFails)
{
    const std::string disk = written(
        [](enFile& f)
        {
            EXPECT_TRUE(f.write("data", 4));
            EXPECT_FALSE(f.endChunk());
        });
    EXPECT_EQ(disk, "data");
}

TEST_F(enFileTest, ReadStringAcceptsOnlyLengthsBelowTheBufferSize)
{
    struct Case
    {
        const char* edge;
        std::string stored;
        bool accepted;
    };
    const Case cases[] = {
        {"nine characters fit a buffer of 10", bytes({9, 0}) + "123456789", true},
        {"ten characters do not", bytes({10, 0}) + "1234567890", false},
        {"empty text", bytes({0, 0}), true},
        {"negative length", bytes({0xFF, 0xFF}) + "x", false},
        {"bytes cut short", bytes({5, 0}) + "abc", false},
        {"length cut short", bytes({5}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        char buffer[10];
        // The filler makes an absent terminating zero show: the text compared below would run on
        // into the # characters.
        std::memset(buffer, '#', sizeof buffer);
        const bool accepted = reader(c.stored).readString(buffer, sizeof buffer);
        EXPECT_EQ(accepted, c.accepted);
        if (accepted)
        {
            EXPECT_EQ(std::string(buffer), c.stored.substr(2));
        }
    }
}

TEST_F(enFileTest, WriteStringRoundTripsAndRefusesWhatTheLengthCannotHold)
{
    const std::string longest(enFile::kMaxStringLength, 'x');
    const std::string disk = written(
        [&](enFile& f)
        {
            EXPECT_TRUE(f.writeString("hello"));
            EXPECT_TRUE(f.writeString(""));
            EXPECT_TRUE(f.writeString(longest.c_str()));
            EXPECT_FALSE(f.writeString((longest + "x").c_str()));
        });
    EXPECT_EQ(disk.substr(0, 9), bytes({5, 0}) + "hello" + bytes({0, 0}));

    enFile& f = reader(disk);
    std::string buffer(enFile::kMaxStringLength + 1, '\0');
    // Six is the least that takes "hello": five characters and the zero. In the same way a size of
    // 1 is enough for the empty text below.
    ASSERT_TRUE(f.readString(buffer.data(), 6));
    EXPECT_STREQ(buffer.c_str(), "hello");
    ASSERT_TRUE(f.readString(buffer.data(), 1));
    EXPECT_STREQ(buffer.c_str(), "");
    ASSERT_TRUE(f.readString(buffer.data(), std::int32_t(buffer.size())));
    EXPECT_EQ(std::string(buffer.c_str()), longest);
    EXPECT_EQ(f.tell(), f.size()); // nothing was written for the refused text
}

TEST_F(enFileTest, NumbersMoveAsLittleEndianBytes)
{
    const std::string disk = written(
        [](enFile& f)
        {
            EXPECT_TRUE(f.writeInt(-2));
            EXPECT_TRUE(f.writeFloat(1.5f));
        });
    // 1.5f is 0x3FC00000 in IEEE single precision, so its low zero bytes come first and 0x3F last.
    EXPECT_EQ(disk, bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F}));

    enFile& f = reader(disk);
    std::int32_t i = 0;
    float x = 0;
    EXPECT_TRUE(f.readInt(i));
    EXPECT_TRUE(f.readFloat(x));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(x, 1.5f);
    EXPECT_FALSE(f.readInt(i)); // at the end
}

TEST_F(enFileTest, PrintfIndentsAndWritesLongTextsWhole)
{
    const std::string longText(5000, 'y');
    const std::string disk = written(
        [&](enFile& f)
        {
            EXPECT_TRUE(f.printf("<%s>\n", "top"));
            // One indent step shows as two spaces, so 2 gives four spaces here and 1 gives two
            // below.
            f.setIndent(2);
            EXPECT_TRUE(f.printf("%d %s\n", 7, "seven"));
            f.setIndent(1);
            EXPECT_TRUE(f.printf("%s", longText.c_str()));
        });
    EXPECT_EQ(disk, "<top>\n    7 seven\n  " + longText);
}

TEST_F(enFileTest, OpenResetsTheIndent)
{
    wsFile file;
    file.setIndent(3);
    ASSERT_TRUE(file.open("a.txt", true, false));
    EXPECT_EQ(file.indent(), 0);
}

TEST_F(enFileTest, ReadAtAndWriteAtFailWhenTheSeekFails)
{
    writeAll("in.bin", "0123456789");
    wsFile file;
    ASSERT_TRUE(file.open("in.bin", false, false));
    // The third byte stays zero and ends the text for the string comparison.
    char two[3] = {};
    EXPECT_TRUE(file.readAt(4, two, 2));
    EXPECT_STREQ(two, "45");
    EXPECT_TRUE(file.writeAt(8, "AB", 2));
    file.close();
    EXPECT_EQ(readAll("in.bin"), "01234567AB");

    // An archive member cannot seek: nothing may be read from the wrong place.
    fileTest::writeZip("data.vlt", {{"datagame/m.bin", "abcdef"}});
    // Lets go of the archive state held so far, so that the file made next looks for the data.vlt
    // just written.
    wsFile::closeArchive();
    wsFile member;
    ASSERT_TRUE(member.open("DataGame/m.bin", false, true));
    EXPECT_FALSE(member.readAt(2, two, 2));
    EXPECT_EQ(member.tell(), 0u);
}
