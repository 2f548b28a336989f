// Text alignment: each justification of both operations, rounding toward
// zero, separate halving of container and box, and unknown justifications
// leaving the output alone.

#include "framework/entities/enTextAlign.h"

#include <gtest/gtest.h>

namespace
{

// No known justification in the table yields this value, so finding it after a call shows that the
// output was left alone.
constexpr std::int32_t kUntouched = 1234;

struct AlignCase
{
    const char* edge;
    std::int32_t size;
    std::int32_t container;
    std::int32_t justification;
    std::int32_t offsets; // alignOffsets
    std::int32_t inBox;   // alignInBox
};

// Container and box are halved separately: size 3 in container 4 gives 4 / 2 - 3 / 2 = 1, where (4
// - 3) / 2 would give 0. Halving drops the fraction, so size 5 is offset by -2 and size -5 by 2.
const AlignCase kCases[] = {
    {"left", 5, 4, 0, 0, 0},
    {"centred odd size", 5, 4, 1, -2, 0},
    {"centred halves apart", 3, 4, 1, -1, 1},
    {"centred small box", 1, 4, 1, 0, 2},
    {"centred odd container", 3, 5, 1, -1, 1},
    {"centred negative size", -5, 0, 1, 2, 2},
    {"right", 5, 4, 2, -5, -1},
    {"right in a wide box", 3, 10, 2, -3, 7},
    {"unknown 3", 5, 4, 3, kUntouched, kUntouched},
    {"unknown -1", 5, 4, -1, kUntouched, kUntouched},
};

TEST(enTextAlignTest, BothAxesFollowTheTable)
{
    for (const AlignCase& c : kCases)
    {
        SCOPED_TRACE(c.edge);
        std::int32_t x = kUntouched;
        std::int32_t y = kUntouched;
        alignOffsets(c.size, c.size, c.justification, 0, x, y);
        EXPECT_EQ(x, c.offsets);
        EXPECT_EQ(y, 0);

        x = kUntouched;
        y = kUntouched;
        alignOffsets(c.size, c.size, 0, c.justification, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, c.offsets);

        x = kUntouched;
        y = kUntouched;
        // Justification 9 is unknown, so y must keep its preset value while x is written.
        alignInBox(c.size, c.size, c.justification, 9, c.container, c.container, x, y);
        EXPECT_EQ(x, c.inBox);
        EXPECT_EQ(y, kUntouched);

        x = kUntouched;
        y = kUntouched;
        alignInBox(c.size, c.size, 9, c.justification, c.container, c.container, x, y);
        EXPECT_EQ(x, kUntouched);
        EXPECT_EQ(y, c.inBox);
    }
}

TEST(enTextAlignTest, AxesUseTheirOwnSizes)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Sizes, containers and justifications differ per axis, so a mix-up would show: x is 100 - 10
    // = 90, y is 20 / 2 - 4 / 2 = 8.
    alignInBox(10, 4, 2, 1, 100, 20, x, y);
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 8);
    alignOffsets(10, 4, 1, 2, x, y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, -4);
}

} // namespace
