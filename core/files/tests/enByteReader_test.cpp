/*
 * Checks the bounds-checked reader of little-endian data and the whole-file loader that hands it
 * its bytes. The reader works on plain byte arrays and remembers its first failure; the loader is
 * tested on loose files and archive members in a temporary folder, where a file is either read
 * completely or not at all.
 */
#include "core/files/enByteReader.h"

#include <gtest/gtest.h>

#include "core/tests/fileTestFolder.h"

namespace {

// Takes ints so that values such as 0xFF can be listed without a cast.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// The lowest byte comes first: 01 02 03 04 reads as 0x04030201, and FF FF as a signed 16-bit value
// is -1.
TEST(ByteReader, ReadsLittleEndianFields)
{
    auto data = bytesOf({0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F});
    enByteReader reader(data.data(), data.size());
    EXPECT_EQ(reader.u32(), 0x04030201u);
    EXPECT_EQ(reader.i16(), -1);
    EXPECT_EQ(reader.u8(), 0);
    EXPECT_EQ(reader.u8(), 0);
    EXPECT_EQ(reader.u8(), 0x80);
    EXPECT_EQ(reader.u8(), 0x3F);
    EXPECT_TRUE(reader.ok());
    EXPECT_TRUE(reader.atEnd());

    // Reads the last four bytes again as a float: 00 00 80 3F is 0x3F800000, which is 1.0.
    enByteReader floats(data.data() + 6, 4);
    EXPECT_EQ(floats.f32(), 1.0f);
}

// Failure sticks. After the u16 that lacks a byte, even skip(0) and view(0) are refused and
// remaining() is 0, so a caller can read a whole record and check once at the end.
TEST(ByteReader, OneReadPastTheEndFailsEveryLaterRead)
{
    auto data = bytesOf({1, 2, 3});
    enByteReader reader(data.data(), data.size());
    EXPECT_EQ(reader.u16(), 0x0201);
    EXPECT_EQ(reader.u16(), 0) << "only one byte was left";
    EXPECT_TRUE(reader.failed());
    EXPECT_EQ(reader.u8(), 0) << "the byte left is not read after a failure";
    EXPECT_FALSE(reader.skip(0));
    EXPECT_TRUE(reader.view(0).empty());
    EXPECT_EQ(reader.remaining(), 0u);
}

// canHold compares count times record size with the bytes left: 5 * 2 = 10 fits, 6 * 2 = 12 does
// not. Records of size 0 fit in any number. A refused count also fails the reader.
TEST(ByteReader, CountsAreCheckedBeforeAllocating)
{
    std::vector<std::uint8_t> data(10, 0xAB);
    struct Case { const char* edge; std::int64_t count; std::size_t recordSize; bool holds; };
    const Case cases[] = {
        {"2^31 records with 10 bytes left", std::int64_t{1} << 31, 4, false},
        {"negative count", -1, 1, false},
        {"exactly the bytes left", 5, 2, true},
        {"one record too many", 6, 2, false},
        {"zero records", 0, 16, true},
        {"huge count of empty records", std::int64_t{1} << 40, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // A new reader for each case, as one refusal would fail all that follow.
        enByteReader reader(data.data(), data.size());
        EXPECT_EQ(reader.canHold(c.count, c.recordSize), c.holds);
        EXPECT_EQ(reader.ok(), c.holds);
    }

    enByteReader reader(data.data(), data.size());
    // These records would take 8 GiB; the result is empty because the count is refused first.
    EXPECT_FALSE(reader.array<std::uint32_t>(std::int64_t{1} << 31).has_value());
    EXPECT_TRUE(reader.failed());
    EXPECT_FALSE(reader.text(std::int64_t{1} << 31).has_value());
}

// The fields take 4 + 2 + 4 = 10 bytes. A seek counts from the start, so 4 leads back to the 'a',
// while 11 lies past the end and fails the reader.
TEST(ByteReader, ArraysTextsAndSeeks)
{
    auto data = bytesOf({2, 0, 0, 0, 'a', 'b', 7, 0, 9, 0});
    enByteReader reader(data.data(), data.size());
    EXPECT_EQ(reader.i32(), 2);
    EXPECT_EQ(reader.text(2), std::string("ab"));
    auto shorts = reader.array<std::uint16_t>(2);
    ASSERT_TRUE(shorts.has_value());
    EXPECT_EQ(*shorts, (std::vector<std::uint16_t>{7, 9}));
    EXPECT_TRUE(reader.seek(4));
    EXPECT_EQ(reader.u8(), 'a');
    EXPECT_FALSE(reader.seek(11));
    EXPECT_TRUE(reader.failed());
}

class ByteFile : public fileTest::TempFolder {};

TEST_F(ByteFile, ReadsWholeOrNotAtAll)
{
    // The length is given because the text would otherwise end at its first zero byte.
    fileTest::writeAll("bytes.bin", std::string("\x05\x00\x00\x00", 4));
    auto file = enByteFile::readDataFile("BYTES.BIN");
    ASSERT_TRUE(file.loaded());
    auto reader = file.reader();
    EXPECT_EQ(reader.i32(), 5);
    EXPECT_TRUE(reader.atEnd());

    auto missing = enByteFile::readDataFile("missing.bin");
    EXPECT_FALSE(missing.loaded());
    // A file that was not loaded still gives a reader, one that fails at its first read, so
    // callers may check just once.
    auto none = missing.reader();
    EXPECT_EQ(none.u8(), 0);
    EXPECT_TRUE(none.failed());
}

TEST_F(ByteFile, ReadsArchiveMembers)
{
    fileTest::writeZip("data.vlt", {{"datagx/one.bin", std::string("\x2A\x00", 2)}});
    auto file = enByteFile::readDataFile("DataGx\\One.bin");
    ASSERT_TRUE(file.loaded());
    // 2A 00 is 0x002A = 42.
    EXPECT_EQ(file.reader().u16(), 42);
}

// A limit is checked against the file layer's size before a byte is read.
TEST_F(ByteFile, AFileAboveItsLimitIsNotReadButTold)
{
    fileTest::writeAll("loose.bin", std::string(10, 'x'));
    fileTest::writeZip("data.vlt", {{"datagx/packed.bin", std::string(10, 'y')}});
    struct Case
    {
        const char* path;
        std::uint32_t limit;
        bool read;
    };
    // The limit itself is still allowed: 10 bytes pass a limit of 10 and are refused at 9, loose
    // or packed.
    const Case cases[] = {{"loose.bin", 10, true}, {"loose.bin", 9, false},
                          {"datagx/packed.bin", 10, true}, {"datagx/packed.bin", 9, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " within " + std::to_string(c.limit));
        auto file = enByteFile::readDataFile(c.path, c.limit);
        EXPECT_EQ(file.loaded(), c.read);
        EXPECT_EQ(file.tooLarge(), !c.read);
        // The size is told even when the file is refused, so a caller can report it.
        EXPECT_EQ(file.fileSize(), 10u);
        EXPECT_EQ(file.data().size(), c.read ? 10u : 0u);
    }
    // A missing file is not a file too large, so the two failures can be told apart.
    EXPECT_FALSE(enByteFile::readDataFile("missing.bin", 1).tooLarge());
}

} // namespace
