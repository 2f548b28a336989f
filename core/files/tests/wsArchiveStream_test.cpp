/*
 * Drives the table of file callbacks that wsArchiveStream::functions() returns, in the way a zip
 * reader would: open, seek, tell, read and close through function pointers. Reads are compared
 * with the same bytes held in memory, after seeks from all three origins. The fixture owns the one
 * stream of a test and closes it at the end. The second test checks that the callbacks refuse to
 * create or change a file.
 */
#include "core/files/wsArchiveStream.h"

#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <string>

using fileTest::writeAll;

namespace
{
// Bytes that differ from their neighbours, so a read from the wrong place shows.
std::string patternBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    // Neighbours differ by 131 or 132 modulo 256. The i / 251 term keeps the pattern from
    // repeating every 256 bytes: byte 0 is 0, byte 256 is 1 and byte 8192 is 32, so a read that is
    // off by a round block size shows too.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

}

class wsArchiveStreamTest : public fileTest::TempFolder
{
protected:
    // Runs even after a failed ASSERT has ended the test body, so the stream is closed on that
    // path as well, and before the base's TearDown. A null stream means the test never got one
    // open.
    void TearDown() override
    {
        if (m_stream != nullptr)
        {
            EXPECT_EQ(m_functions.zclose_file(nullptr, m_stream), 0);
        }
        fileTest::TempFolder::TearDown();
    }

    zlib_filefunc64_def m_functions = wsArchiveStream::functions();
    voidpf m_stream = nullptr;
};

TEST_F(wsArchiveStreamTest, ReadsMatchTheFileWhereverTheySeek)
{
    constexpr std::size_t kSize = 40000;
    const std::string bytes = patternBytes(kSize);
    writeAll("data.bin", bytes);
    m_stream = m_functions.zopen64_file(nullptr, "data.bin", ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    ASSERT_NE(m_stream, nullptr);

    // The cases share one stream and run in order, so a SEEK_CUR row starts where the row before
    // it ended: the read at 100 ends at 20100, and -15000 from there gives 5100.
    struct Case
    {
        int origin;
        long long offset; // from the origin
        std::size_t count;
        std::size_t expected; // bytes that exist there
    };
    const Case cases[] = {
        {ZLIB_FILEFUNC_SEEK_SET, 0, 1, 1},
        {ZLIB_FILEFUNC_SEEK_CUR, 0, 46, 46},          // on from the buffer
        {ZLIB_FILEFUNC_SEEK_SET, 8190, 10, 10},       // across the buffer's end
        {ZLIB_FILEFUNC_SEEK_SET, 100, 20000, 20000},  // large, straight through
        {ZLIB_FILEFUNC_SEEK_CUR, -15000, 5, 5},       // back before the buffer
        {ZLIB_FILEFUNC_SEEK_END, -22, 22, 22},        // the tail, as the directory end is found
        {ZLIB_FILEFUNC_SEEK_END, -10, 64, 10},        // cut at the end
        {ZLIB_FILEFUNC_SEEK_END, 0, 4, 0},
        {ZLIB_FILEFUNC_SEEK_SET, kSize + 5, 4, 0},    // past the end reads nothing
        {ZLIB_FILEFUNC_SEEK_SET, 16383, 16386, 16386},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.origin) + " " + std::to_string(c.offset) + " " + std::to_string(c.count));
        const std::uint64_t base = c.origin == ZLIB_FILEFUNC_SEEK_END ? kSize
                                   : c.origin == ZLIB_FILEFUNC_SEEK_CUR ? m_functions.ztell64_file(nullptr, m_stream)
                                                                        : 0;
        // Negative offsets work through unsigned wrap-around: 40000 plus a converted -22 gives
        // 39978.
        const std::uint64_t target = base + std::uint64_t(c.offset);
        const ZPOS64_T offset = c.origin == ZLIB_FILEFUNC_SEEK_SET ? target : ZPOS64_T(c.offset);
        ASSERT_EQ(m_functions.zseek64_file(nullptr, m_stream, offset, c.origin), 0);
        EXPECT_EQ(m_functions.ztell64_file(nullptr, m_stream), target);
        std::string read(c.count, '\0');
        ASSERT_EQ(m_functions.zread_file(nullptr, m_stream, read.data(), uLong(c.count)), c.expected);
        // Clamped because substr throws for a start beyond the end: the target 40005 becomes
        // 40000, which gives the empty text expected there.
        EXPECT_EQ(read.substr(0, c.expected), bytes.substr(std::size_t(std::min<std::uint64_t>(target, kSize)), c.expected));
        EXPECT_EQ(m_functions.ztell64_file(nullptr, m_stream), target + c.expected);
    }
    // Before the start is refused and leaves the place alone.
    const ZPOS64_T place = m_functions.ztell64_file(nullptr, m_stream);
    // Both seeks aim one byte before the start: 40000 - 40001 from the end, then place - (place +
    // 1) from the current position.
    EXPECT_NE(m_functions.zseek64_file(nullptr, m_stream, ZPOS64_T(-std::int64_t(kSize + 1)), ZLIB_FILEFUNC_SEEK_END), 0);
    EXPECT_NE(m_functions.zseek64_file(nullptr, m_stream, ZPOS64_T(-std::int64_t(place + 1)), ZLIB_FILEFUNC_SEEK_CUR), 0);
    EXPECT_EQ(m_functions.ztell64_file(nullptr, m_stream), place);
    // Short reads and refused seeks leave the error state clear, unlike the refused write in the
    // next test.
    EXPECT_EQ(m_functions.zerror_file(nullptr, m_stream), 0);
}

TEST_F(wsArchiveStreamTest, OpensExistingFilesForReadingOnly)
{
    writeAll("data.bin", "abc");
    EXPECT_EQ(m_functions.zopen64_file(nullptr, "missing.bin", ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING),
              nullptr);
    EXPECT_EQ(m_functions.zopen64_file(nullptr, "data.bin", ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE),
              nullptr);
    EXPECT_EQ(fileTest::readAll("data.bin"), "abc");

    m_stream = m_functions.zopen64_file(nullptr, "data.bin", ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    ASSERT_NE(m_stream, nullptr);
    EXPECT_EQ(m_functions.zwrite_file(nullptr, m_stream, "xyz", 3), 0u);
    EXPECT_NE(m_functions.zerror_file(nullptr, m_stream), 0);
    EXPECT_EQ(fileTest::readAll("data.bin"), "abc");
}
