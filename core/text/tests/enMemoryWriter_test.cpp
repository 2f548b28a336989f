/*
 * Checks the writer that collects text in a growing memory buffer: where bytes go, how capacity
 * grows and what is refused. Contents are read by data pointer and length through textOf, since
 * the writer stores no terminating zeros. The last test uses it as the sink of the log.
 */
#include "core/text/enMemoryWriter.h"

#include "core/text/enLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string textOf(const enMemoryWriter& writer)
{
    return std::string(writer.getData(), writer.getLength());
}

TEST(enMemoryWriter, CollectsWrittenTextWithoutTerminators)
{
    enMemoryWriter writer(8192);
    writer.write("ab");
    writer.write("");
    writer.write("cd");
    EXPECT_EQ(writer.getLength(), 4u);
    EXPECT_EQ(textOf(writer), "abcd");

    writer.clear(); // does nothing for a memory writer
    EXPECT_EQ(textOf(writer), "abcd");
}

TEST(enMemoryWriter, GrowsByDoublingUntilTheTextFits)
{
    struct Case
    {
        const char* name;
        std::size_t chunk;
        std::size_t total;
        std::size_t capacity;
    };
    // Starting at 8192, a total of 20000 needs two doublings (16384, 32768), whether it comes in
    // one write or in 200.
    const Case cases[] = {
        {"one write of 20000", 20000, 20000, 32768},
        {"many small writes up to 20000", 100, 20000, 32768},
        {"exactly full stays", 8192, 8192, 8192},
        {"one byte over doubles", 8193, 8193, 16384},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enMemoryWriter writer(8192);
        std::string expected;
        for (std::size_t written = 0; written < c.total; written += c.chunk)
        {
            // The letter changes with the position, so pieces lost or out of order show up: offset
            // 0 gives 'a', offset 100 gives 'w' (100 % 26 = 22).
            const std::string piece(c.chunk, static_cast<char>('a' + written % 26));
            writer.write(piece.c_str());
            expected += piece;
        }
        EXPECT_EQ(writer.getCapacity(), c.capacity);
        EXPECT_EQ(textOf(writer), expected);
    }
}

TEST(enMemoryWriter, AppendRefusesANegativeOffset)
{
    enMemoryWriter writer(16);
    EXPECT_EQ(writer.append(-1, "abc", 3), 0u);
    EXPECT_EQ(writer.getLength(), 0u);
    // The refusal moved nothing, so this piece starts at the beginning.
    EXPECT_EQ(writer.append(0, "abc", 3), 3u);
    EXPECT_EQ(textOf(writer), "abc");
}

TEST(enMemoryWriter, AppendWritesAtTheWritePositionAndNeverPastTheBuffer)
{
    // A small offset must not let bytes at the write position run past the end.
    enMemoryWriter writer(8);
    writer.write("abcdef");
    // The offset is 0, yet the bytes go behind the 6 already there. 6 + 4 = 10 passes 8, so the
    // capacity doubles to 16.
    EXPECT_EQ(writer.append(0, "ghij", 4), 4u);
    EXPECT_EQ(textOf(writer), "abcdefghij");
    EXPECT_EQ(writer.getCapacity(), 16u);

    // A large offset grows the buffer though the bytes still go to the write position.
    enMemoryWriter far(8);
    // Offset 100 plus 1 byte asks for 101, reached by doubling 8 to 16, 32, 64 and 128.
    EXPECT_EQ(far.append(100, "x", 1), 1u);
    EXPECT_EQ(textOf(far), "x");
    EXPECT_EQ(far.getCapacity(), 128u);
}

TEST(enMemoryWriter, RemembersADroppedPieceThoughLaterPiecesGoIn)
{
    // Starts with 4 bytes and may grow to 6. "cdefg" would make 7 and is dropped whole, not cut;
    // "cd" makes 4 and goes in.
    enMemoryWriter writer(4, 6);
    writer.write("ab");
    EXPECT_FALSE(writer.hasDropped());
    writer.write("cdefg"); // would pass the limit
    writer.write("cd");    // fits again
    EXPECT_EQ(textOf(writer), "abcd");
    EXPECT_TRUE(writer.hasDropped());

    enMemoryWriter refused(4);
    EXPECT_EQ(refused.append(-1, "a", 1), 0u);
    EXPECT_TRUE(refused.hasDropped());
}

TEST(enMemoryWriter, ServesAsALogSink)
{
    enMemoryWriter writer(8);
    enWriter* previous = enLog::swapSink(&writer);
    enLog::indent = 1;
    // The log text comes to 10 bytes, so the writer has to grow while it serves as the sink.
    logPrintf("<a>\n%s\n", "b");
    // The writer is local, so the log must let go of it before the test ends.
    enLog::setSink(previous);
    EXPECT_EQ(textOf(writer), "  <a>\n  b\n");
}
}
