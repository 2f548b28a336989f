/*
 * Checks scroll bar geometry in both directions: from a position to the thumb's place and the part
 * under a pixel, and from a dragged pixel back to a position. It also covers a bar too short for a
 * thumb and a range of a single value.
 */
#include "platform/sdl/ScrollBarLayout.h"

#include <gtest/gtest.h>

namespace sdl {
namespace {

using Part = ScrollBarLayout::Part;

TEST(ScrollBarLayoutTest, PartsFollowTheThumb)
{
    // 100 pixels: buttons 0-15 and 84-99, 52 pixels of travel for the thumb.
    struct Case {
        const char* name;
        int position;
        int thumbStart;
        std::vector<std::pair<int, Part>> parts;
    };
    // Halfway is 16 + 52 * 50 / 100 = 42. The probes sit on both sides of the part boundaries, so
    // a result that is one pixel out shows.
    const Case cases[] = {
        {"at the start", 0, 16, {{0, Part::LineUp}, {15, Part::LineUp}, {16, Part::Thumb}, {31, Part::Thumb},
                                 {32, Part::PageDown}, {83, Part::PageDown}, {84, Part::LineDown}, {100, Part::None}}},
        {"halfway", 50, 42, {{41, Part::PageUp}, {42, Part::Thumb}, {57, Part::Thumb}, {58, Part::PageDown}}},
        {"at the end", 100, 68, {{16, Part::PageUp}, {67, Part::PageUp}, {68, Part::Thumb}, {83, Part::Thumb},
                                 {-1, Part::None}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollBarLayout layout(100, {0, 100, c.position});
        EXPECT_EQ(layout.thumbStart(), c.thumbStart);
        for (const auto& [along, part] : c.parts) {
            SCOPED_TRACE(along);
            EXPECT_EQ(layout.partAt(along), part);
        }
    }
}

TEST(ScrollBarLayoutTest, DraggedThumbGivesPositionsInTheRange)
{
    const ScrollBarLayout layout(100, {-50, 50, 0});
    EXPECT_EQ(layout.positionAt(16), -50);
    EXPECT_EQ(layout.positionAt(16 + 26), 0);
    EXPECT_EQ(layout.positionAt(16 + 52), 50);
    EXPECT_EQ(layout.positionAt(-500), -50) << "dragged past the start";
    EXPECT_EQ(layout.positionAt(500), 50) << "dragged past the end";
    // One pixel of travel is worth about two positions (100 / 52), so rounding there and back may
    // shift the thumb by a pixel. Pixels outside the travel clamp to its ends, 16 and 68.
    for (int along = 0; along < 100; ++along) {
        SCOPED_TRACE(along);
        const ScrollBarLayout at(100, {-50, 50, layout.positionAt(along)});
        EXPECT_NEAR(at.thumbStart(), std::clamp(along, 16, 68), 1) << "the thumb lands where it was let go";
    }

    // Two 16-pixel buttons leave 8 of the 40 pixels, less than the thumb's 16; a position then
    // falls back to the range's start.
    const ScrollBarLayout tooShort(40, {0, 100, 50});
    EXPECT_EQ(tooShort.thumbStart(), -1);
    EXPECT_EQ(tooShort.partAt(20), Part::None) << "no room for a thumb or a track";
    EXPECT_EQ(tooShort.partAt(5), Part::LineUp);
    EXPECT_EQ(tooShort.positionAt(20), 0);
    // A range of one value has no span to divide by, so the thumb rests at the track's start and
    // pixel 60 still gives 5.
    const ScrollBarLayout empty(100, {5, 5, 5});
    EXPECT_EQ(empty.thumbStart(), 16);
    EXPECT_EQ(empty.positionAt(60), 5);
}

}  // namespace
}  // namespace sdl
