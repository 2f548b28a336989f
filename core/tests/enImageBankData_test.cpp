// Measuring a text with an image bank: widths add up, the tallest frame
// gives the height, bytes are unsigned codes and unknown codes add nothing.

#include "core/enImageBankData.h"

#include <gtest/gtest.h>

namespace
{

// Sets up a small bank whose frames differ in size, so that a sum or a maximum shows which frames
// took part.
class enImageBankDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        bank.mapCode('A', static_cast<std::uint16_t>(bank.addFrame(7, 10)));
        bank.mapCode('b', static_cast<std::uint16_t>(bank.addFrame(5, 14)));
        bank.mapCode(233, static_cast<std::uint16_t>(bank.addFrame(6, 20)));
        bank.mapCode('\n', static_cast<std::uint16_t>(bank.addFrame(1, 2)));
        bank.mapCode('z', 99); // no such frame
    }

    // Starts both results at -1, so that a zero must have been written by the call.
    void measure(const char* text)
    {
        width = -1;
        height = -1;
        bank.measureText(text, width, height);
    }

    enImageBankData bank;
    std::int32_t width = -1;
    std::int32_t height = -1;
};

TEST_F(enImageBankDataTest, EmptyTextMeasuresZero)
{
    measure("");
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    measure(nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// 7 + 5 + 7 = 19 wide, and the 14 of 'b' beats the 10 of 'A'.
TEST_F(enImageBankDataTest, WidthsAddAndTheTallestFrameGivesTheHeight)
{
    measure("AbA");
    EXPECT_EQ(width, 19);
    EXPECT_EQ(height, 14);
}

// Where char is signed this byte is -23, which must still find code 233: 7 + 6 = 13.
TEST_F(enImageBankDataTest, ByteAboveOneTwentySevenIsItsUnsignedCode)
{
    const char text[] = {'A', static_cast<char>(233), '\0'};
    measure(text);
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 20);
}

// '?' has no mapping and 'z' maps to a missing frame, so just 'A' counts. A line feed starts no
// new line: 7 + 1 + 7 = 15, still 10 high.
TEST_F(enImageBankDataTest, MissingCodesAndFramesAddNothingAndLineFeedIsACode)
{
    measure("?Az");
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 10);
    measure("A\nA");
    EXPECT_EQ(width, 15);
    EXPECT_EQ(height, 10);
}

} // namespace
