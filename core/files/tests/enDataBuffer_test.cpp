// The data buffer reads back what was written, refuses reads past its end
// with the error line, and warns when destroyed after a partial read.

#include "core/files/enDataBuffer.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{

// Captured logs are compared as whole strings, so wording and the final newline must match
// exactly.
const std::string kReadError =
    "Error: attempt made to read past end of memory buffer in enDataBuffer::Read.\n";
const std::string kPartlyRead = "enDataBuffer warning: Some but not all data was read.\n";

const std::uint8_t kBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(enDataBuffer, ReadingFourOfThreeBytesIsRefusedInPlace)
{
    enLogCapture log;
    {
        // The inner scope destroys the buffer while the log is still capturing, so a warning from
        // its destructor would be seen.
        enDataBuffer buffer;
        buffer.Write(kBytes, 3);
        // The value 9 does not occur in kBytes, so even one copied byte would show: a refused read
        // must not deliver the three bytes that exist.
        std::uint8_t destination[4] = {9, 9, 9, 9};
        EXPECT_FALSE(buffer.Read(destination, 4));
        EXPECT_EQ(kReadError, log.text());
        for (std::uint8_t b : destination)
            EXPECT_EQ(9, b);
        EXPECT_EQ(0, buffer.getReadPosition());
        // Drops the expected read error, leaving only what the destructor logs for the check
        // below.
        log.clear();
    }
    EXPECT_EQ("", log.text()); // nothing was read: no warning
}

TEST(enDataBuffer, PartlyReadBufferWarnsWhenDestroyed)
{
    enLogCapture log;
    auto buffer = std::make_unique<enDataBuffer>();
    buffer->Write(kBytes, 8);
    std::uint8_t destination[4] = {};
    EXPECT_TRUE(buffer->Read(destination, 4));
    EXPECT_EQ(4, destination[3]);
    EXPECT_EQ("", log.text());
    // Destroys the buffer at position 4 of 8, which is what triggers the warning.
    buffer.reset();
    EXPECT_EQ(kPartlyRead, log.text());
}

TEST(enDataBuffer, FullyReadBufferEndsSilently)
{
    enLogCapture log;
    {
        enDataBuffer buffer;
        buffer.Write(kBytes, 8);
        std::uint8_t destination[8] = {};
        EXPECT_TRUE(buffer.Read(destination, 5));
        EXPECT_TRUE(buffer.Read(destination + 5, 3));
        EXPECT_EQ(8, destination[7]);
        // The position already equals the size, 8, so one more byte is refused. The refusal leaves
        // the buffer fully read, so the log ends up with this error and no warning.
        EXPECT_FALSE(buffer.Read(destination, 1));
    }
    EXPECT_EQ(kReadError, log.text());
}

TEST(enDataBuffer, WritingAfterAPartialReadAppendsAndReadingContinues)
{
    enLogCapture log;
    enDataBuffer buffer;
    buffer.Write(kBytes, 4);
    std::uint8_t destination[4] = {};
    ASSERT_TRUE(buffer.Read(destination, 2));
    // Appends at offset 4 while the read position stays at 2. The next read of four bytes
    // therefore crosses the seam between both writes and yields 3, 4, 5, 6.
    buffer.Write(kBytes + 4, 4);
    EXPECT_EQ(8, buffer.getSize());
    ASSERT_TRUE(buffer.Read(destination, 4));
    EXPECT_EQ(3, destination[0]);
    EXPECT_EQ(6, destination[3]);
    ASSERT_TRUE(buffer.Read(destination, 2));
    EXPECT_EQ(8, destination[1]);
    EXPECT_EQ("", log.text());
}

TEST(enDataBuffer, CanReadAnswersAndLogsLikeRead)
{
    enLogCapture log;
    enDataBuffer buffer;
    buffer.Write(kBytes, 3);
    EXPECT_TRUE(buffer.CanRead(3));
    EXPECT_TRUE(buffer.CanRead(0));
    EXPECT_EQ("", log.text());
    EXPECT_FALSE(buffer.CanRead(4));
    // A negative count is refused like one that is too large, and each refusal logs its own line.
    EXPECT_FALSE(buffer.CanRead(-1));
    EXPECT_EQ(kReadError + kReadError, log.text());
    EXPECT_EQ(0, buffer.getReadPosition());
}

TEST(enDataBuffer, ResizeZeroFillsCutsAndRewinds)
{
    enLogCapture log;
    {
        enDataBuffer buffer;
        buffer.Write(kBytes, 4);
        std::uint8_t destination[2] = {};
        ASSERT_TRUE(buffer.Read(destination, 2));
        // Growing from 4 to 6 keeps the first four bytes, zeroes the new ones and moves the read
        // position from 2 back to 0.
        buffer.Resize(6);
        EXPECT_EQ(0, buffer.getReadPosition());
        EXPECT_EQ(4, buffer.getData()[3]);
        EXPECT_EQ(0, buffer.getData()[5]);
        buffer.Resize(2);
        EXPECT_EQ(2, buffer.getSize());
        // With the position rewound and no data left, destruction has nothing partly read to warn
        // about.
        buffer.Resize(0);
    }
    EXPECT_EQ("", log.text());
}

} // namespace
