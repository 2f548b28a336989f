// Measuring a text with an image bank: widths add up, the tallest frame
// gives the height, bytes are unsigned codes and unknown codes add nothing.

#include "core/graphics/enImageBankData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace
{

// The bank maps codes to frames in two steps: addFrame returns a frame's index and mapCode ties a
// code to it. Several codes have frames of different sizes, so sums and maxima can be told apart.
class enImageBankDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        bank.mapCode('A', static_cast<std::uint16_t>(bank.addFrame(7, 10)));
        bank.mapCode('b', static_cast<std::uint16_t>(bank.addFrame(5, 14)));
        bank.mapCode(233, static_cast<std::uint16_t>(bank.addFrame(6, 20)));
        bank.mapCode('\n', static_cast<std::uint16_t>(bank.addFrame(1, 2)));
        // Only four frames were added, so the code is mapped but its index leads nowhere.
        bank.mapCode('z', 99); // no such frame
    }

    void measure(const char* text)
    {
        // Both start at -1, a value the tests never expect, so a measureText that wrote nothing
        // would be noticed.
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
    // A null text is treated like an empty one: both outputs are still written, as 0.
    measure(nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(enImageBankDataTest, WidthsAddAndTheTallestFrameGivesTheHeight)
{
    measure("AbA");
    // 7 + 5 + 7 = 19, and the tallest of 10, 14 and 10 is 14.
    EXPECT_EQ(width, 19);
    EXPECT_EQ(height, 14);
}

TEST_F(enImageBankDataTest, ByteAboveOneTwentySevenIsItsUnsignedCode)
{
    // Where char is signed, this byte is -23. It must be looked up as 233 to find the 6 by 20
    // frame, which gives 7 + 6 = 13.
    const char text[] = {'A', static_cast<char>(233), '\0'};
    measure(text);
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 20);
}

TEST_F(enImageBankDataTest, MissingCodesAndFramesAddNothingAndLineFeedIsACode)
{
    // The question mark has no mapping and z has no frame, so only the A counts.
    measure("?Az");
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 10);
    // The line feed starts no new line. It adds its own frame's width, 7 + 1 + 7 = 15, and the
    // height stays that of the tallest frame.
    measure("A\nA");
    EXPECT_EQ(width, 15);
    EXPECT_EQ(height, 10);
}

TEST_F(enImageBankDataTest, WidthsBeyondTheIntLimitAreHeldToIt)
{
    bank.mapCode('W', static_cast<std::uint16_t>(bank.addFrame(INT32_MAX, 3)));
    bank.mapCode('N', static_cast<std::uint16_t>(bank.addFrame(INT32_MIN, 3)));
    measure("WW");
    EXPECT_EQ(width, INT32_MAX);
    // Two times 2147483647 less two times 2147483648 is -2. Limiting the sum after each letter
    // would end at INT32_MIN instead.
    measure("WWNN"); // summed whole, not held on the way
    EXPECT_EQ(width, -2);
    measure("NN");
    EXPECT_EQ(width, INT32_MIN);
    EXPECT_EQ(height, 3);
}

} // namespace

namespace
{
enImageFramePart triangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2)
{
    // Texture and uv keep their defaults, since the extents read only the corners.
    enImageFramePart part;
    const std::int32_t corners[6] = {x0, y0, x1, y1, x2, y2};
    std::copy(std::begin(corners), std::end(corners), std::begin(part.corners));
    return part;
}

// The extents span every corner of every triangle, wherever the origin lies.
TEST(enImageFrameList, ExtentsSpanEveryCornerOfEveryPart)
{
    struct Case
    {
        const char* name;
        std::vector<enImageFramePart> parts;
        std::int32_t width;
        std::int32_t height;
    };
    // In the third row x runs from -3 to 6 and y from -7 to 9, giving 9 by 16. In the last row the
    // x span is 4294967295, which fits only in 64 bits before it is cut to the int limit.
    const Case cases[] = {
        {"no parts", {}, 0, 0},
        {"one quad's triangles", {triangle(0, -20, 30, -20, 0, 0), triangle(0, 0, 30, -20, 30, 0)}, 30, 20},
        {"smallest x in the second triangle's last corner",
         {triangle(0, 0, 5, 2, 3, 1), triangle(4, -7, 6, 1, -3, 9)}, 9, 16},
        {"origin inside the frame", {triangle(-3, -2, 5, -2, -3, 6)}, 8, 8},
        // Corners a bad bank may hold: the span is held to the int limit.
        {"corners at both int limits", {triangle(INT32_MIN, 0, INT32_MAX, INT32_MIN, 0, INT32_MAX)}, INT32_MAX,
         INT32_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enImageFrameList list;
        for (const enImageFramePart& part : c.parts)
            list.add(part);
        EXPECT_EQ(list.width(), c.width);
        EXPECT_EQ(list.height(), c.height);
        enImageBankData bank;
        // The same parts go through the bank, which must store the size the list reports and keep
        // the triangles with the frame.
        bank.mapCode(7, static_cast<std::uint16_t>(bank.addFrame(list)));
        const enImageBankData::Frame* frame = bank.findFrame(7);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->size.width, c.width);
        EXPECT_EQ(frame->size.height, c.height);
        EXPECT_EQ(frame->glyph.parts().size(), c.parts.size());
        list.release();
        EXPECT_EQ(list.width(), 0);
    }
}

TEST_F(enImageBankDataTest, CodesWithoutAFrameAreKeptButFindNone)
{
    // A code mapped to a missing frame is still listed among the codes, so callers must test the
    // result of findFrame and not rely on the code being present.
    EXPECT_EQ(bank.codes().count('z'), 1u);
    EXPECT_EQ(bank.findFrame('z'), nullptr);
    EXPECT_EQ(bank.findFrame('?'), nullptr);
    ASSERT_NE(bank.findFrame('b'), nullptr);
    EXPECT_EQ(bank.findFrame('b')->size.width, 5);
}
} // namespace
