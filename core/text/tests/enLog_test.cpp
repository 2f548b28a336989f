/*
 * Checks how the log cuts formatted text into writes to its sink. Most tests make a capture, which
 * becomes the current sink, log through logPrintf and compare either the single writes or the
 * joined text. Indent, line end flag and sink are static state of the log, so each test sets what
 * it needs. One blank pair is written per indent level, then the line piece, then the line end.
 */
#include "core/text/enLog.h"
#include "core/tests/enLogCapture.h"
#include "core/text/tests/formatBoundCases.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using Writes = std::vector<std::string>;

TEST(enLog, LinesFromTwoThreadsArriveWhole)
{
    constexpr int kLines = 20000;
    enLogCapture capture;
    const auto logLines = [](char mark) {
        for (int i = 0; i < kLines; ++i)
            logPrintf("%c%d\n", mark, i);
    };
    std::thread other(logLines, 'b');
    logLines('a');
    other.join();
    // Each of the 2 * kLines calls makes two writes, the line and its end, with no blanks at
    // indent 0: 80,000 in all. The other thread is joined before the capture is read.
    ASSERT_EQ(capture.writes.size(), 4u * kLines);
    int next[2] = {0, 0};
    for (std::size_t w = 0; w < capture.writes.size(); w += 2)
    {
        const std::string& line = capture.writes[w];
        ASSERT_EQ(capture.writes[w + 1], "\n") << "a line end follows each line";
        // The mark picks one of two counters below, so any other character must stop the test
        // first.
        ASSERT_TRUE(line[0] == 'a' || line[0] == 'b') << line;
        int& expected = next[line[0] - 'a'];
        EXPECT_EQ(line.substr(1), std::to_string(expected)) << "each thread's lines in order";
        ++expected;
    }
}

TEST(enLog, SplitsLinesIntoIndentLineAndLineEndWrites)
{
    enLogCapture capture;
    enLog::indent = 2;
    logPrintf("a\nb\n");
    EXPECT_EQ(capture.writes, (Writes{"  ", "  ", "a", "\n", "  ", "  ", "b", "\n"}));

    // The call ended at a line start, so the next one is indented.
    capture.writes.clear();
    logPrintf("c");
    EXPECT_EQ(capture.writes, (Writes{"  ", "  ", "c"}));
}

TEST(enLog, IndentsAnEmptyLineAndWritesItsEmptyPiece)
{
    enLogCapture capture;
    enLog::indent = 1;
    logPrintf("\n");
    EXPECT_EQ(capture.writes, (Writes{"  ", "", "\n"}));
}

TEST(enLog, ContinuesALineAcrossCallsWithoutIndenting)
{
    enLogCapture capture;
    enLog::indent = 1;
    logPrintf("ab");
    // The first call left its line open, so this text follows without blanks.
    logPrintf("%c\n", 'c');
    EXPECT_EQ(capture.writes, (Writes{"  ", "ab", "c", "\n"}));
}

TEST(enLog, RaisedIndentAppliesToEveryFollowingLineStartIncludingEmptyLines)
{
    enLogCapture capture;
    logPrintf("{\n");
    enLog::indent += 1;
    // The empty line in the middle gets its two blanks as well, which the expected text shows as a
    // line of blanks only.
    logPrintf("a\n\nb\n");
    enLog::indent += 1;
    logPrintf("c\n");
    enLog::indent -= 2;
    logPrintf("}\n");
    EXPECT_EQ(capture.text(), "{\n  a\n  \n  b\n    c\n}\n");
}

TEST(enLog, WritesNothingForAnEmptyText)
{
    enLogCapture capture;
    enLog::indent = 3;
    logPrintf("%s", "");
    EXPECT_TRUE(capture.writes.empty());
}

TEST(enLog, NegativeIndentWritesNoBlanks)
{
    enLogCapture capture;
    enLog::indent = -2;
    logPrintf("a\n");
    EXPECT_EQ(capture.writes, (Writes{"a", "\n"}));
}

TEST(enLog, CrlfFlagChangesTheLineEnd)
{
    enLogCapture capture;
    enLog::crlf = true;
    logPrintf("a\nb\n");
    // The flag belongs to the log, not to the capture, so it is put back by hand before later
    // tests run.
    enLog::crlf = false;
    EXPECT_EQ(capture.writes, (Writes{"a", "\r\n", "b", "\r\n"}));
}

TEST(enLog, SetSinkAndSwapSinkResetIndentAndLineStart)
{
    enLogCapture first;
    enLog::indent = 4;
    // Leaves a line open on purpose: if the swap below kept that state, "x" would arrive without
    // its blanks.
    logPrintf("middle of a line");

    enLogCapture second; // swaps
    EXPECT_EQ(enLog::indent, 0);
    enLog::indent = 1;
    logPrintf("x\n");
    EXPECT_EQ(second.writes, (Writes{"  ", "x", "\n"}));

    enLog::indent = 5;
    logPrintf("middle again");
    // Again the log is in the middle of a line with a raised indent, this time to show that
    // setSink resets both as swapSink does.
    enLog::setSink(&first);
    EXPECT_EQ(enLog::indent, 0);
    logPrintf("y");
    // At a line start after setSink: with indent 0, no blanks, no continuation.
    EXPECT_EQ(first.writes.back(), "y");
}

TEST(enLog, SwapSinkReturnsThePreviousSink)
{
    enLogCapture outer;
    enLogCapture inner;
    EXPECT_EQ(enLog::swapSink(&outer), &inner);
    EXPECT_EQ(enLog::getSink(), &outer);
    EXPECT_EQ(enLog::swapSink(&inner), &outer);
}

TEST(enLog, WithoutASinkTextIsDropped)
{
    enLogCapture capture;
    enLog::setSink(nullptr);
    logPrintf("lost\n");
    // The capture comes back before the check, which also shows that the dropped text was not held
    // for a later sink.
    enLog::setSink(&capture);
    EXPECT_TRUE(capture.writes.empty());
}

// A sink that changes the log's state while it is written to.
class IndentingSink : public enLogCapture
{
public:
    void write(const char* text) override
    {
        enLogCapture::write(text);
        // Takes effect during the very first write of the call; were indent read again for each
        // line, "b" would get 14 blanks instead of 2.
        enLog::indent = 7;
    }
};

TEST(enLog, ReadsIndentOnceAtTheStartOfACall)
{
    IndentingSink sink;
    enLog::indent = 1;
    logPrintf("a\nb\n");
    EXPECT_EQ(sink.text(), "  a\n  b\n");
}

TEST(enLog, FormattedTextIsBoundedAt4095Characters)
{
    for (const FormatBoundCase& c : kFormatBoundCases)
    {
        SCOPED_TRACE(c.name);
        enLogCapture capture;
        const std::string text(c.length, 'x');
        logPrintf("%s", text.c_str());
        EXPECT_EQ(capture.text(), text.substr(0, c.expected));
    }
}

TEST(enLog, ALineEndBeyondTheBoundIsCutAway)
{
    enLogCapture capture;
    // 4,096 characters, one more than the bound, so the line end is what gets lost. One write is
    // left, of 4,095 characters, with no line end write after it.
    const std::string text = std::string(4095, 'x') + "\n";
    logPrintf("%s", text.c_str());
    EXPECT_EQ(capture.writes.size(), 1u);
    EXPECT_EQ(capture.writes[0].size(), 4095u);
}
}
