// The menus' flags, badges and cups drawn from code.

#include "demo/emblems/KorlanDemoEmblems.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr int kSide = KorlanDemoEmblems::kSide;
constexpr int kTop = KorlanDemoEmblems::kFlagTop;
// The flag's last row, 12, still inside it; kMiddleRow is 7, the flag's own row 5.
constexpr int kBottom = kTop + KorlanDemoEmblems::kFlagHeight - 1;
constexpr int kMiddleRow = kTop + KorlanDemoEmblems::kFlagHeight / 2;

// Packed here separately from the emblems' own helper, so a change of channel order there makes
// the flag checks fail.
std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | b << 16 | g << 8 | r;
}

// Samples two or three telling pixels per flag rather than the whole picture, then checks the rows
// just outside it. The unknown name "Nowhere" covers the plain white fallback.
TEST(KorlanDemoEmblems, EachCountrysFlagHasItsColoursWhereTheFlagHasThem)
{
    struct Place
    {
        // Frame coordinates: flagTexel takes kFlagTop off y, so kTop is the flag's row 0.
        int x, y;
        std::uint32_t colour;
    };
    struct Case
    {
        const char* country;
        std::vector<Place> places;
    };
    const std::uint32_t white = rgb(250, 250, 250);
    // For France, x = 0, 8 and 15 fall in bands 0, 1 and 2. For Greece, (15, kBottom) falls in the
    // ninth stripe, which is blue.
    const Case cases[] = {
        {"France", {{0, kMiddleRow, rgb(0, 85, 164)}, {8, kMiddleRow, white}, {15, kMiddleRow, rgb(239, 65, 53)}}},
        {"Italy", {{0, kMiddleRow, rgb(0, 140, 69)}, {8, kMiddleRow, white}, {15, kMiddleRow, rgb(205, 33, 42)}}},
        {"Germany", {{8, kTop, rgb(20, 20, 20)}, {8, kMiddleRow, rgb(221, 0, 0)}, {8, kBottom, rgb(255, 206, 0)}}},
        {"Spain", {{8, kTop, rgb(198, 11, 30)}, {8, kMiddleRow, rgb(255, 196, 0)}, {8, kBottom, rgb(198, 11, 30)}}},
        {"Sweden", {{0, kTop, rgb(0, 106, 167)}, {5, kTop, rgb(254, 204, 0)}, {15, kMiddleRow, rgb(254, 204, 0)}}},
        {"Finland", {{0, kTop, white}, {5, kBottom, rgb(0, 47, 108)}, {15, kMiddleRow, rgb(0, 47, 108)}}},
        {"Scotland", {{0, kTop, white}, {8, kMiddleRow, white}, {8, kTop, rgb(0, 94, 184)}}},
        {"Japan", {{8, kMiddleRow, rgb(188, 0, 45)}, {0, kTop, white}, {15, kBottom, white}}},
        {"Greece", {{2, kTop, white}, {0, kTop, rgb(13, 94, 175)}, {15, kBottom, rgb(13, 94, 175)}}},
        {"Kenya", {{0, kTop, rgb(20, 20, 20)}, {0, kMiddleRow, rgb(187, 0, 0)}, {0, kBottom, rgb(0, 102, 0)}}},
        {"Nowhere", {{0, kTop, white}, {15, kBottom, white}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.country);
        for (const Place& place : c.places)
            EXPECT_EQ(KorlanDemoEmblems::flagTexel(c.country, place.x, place.y), place.colour)
                << "at " << place.x << ", " << place.y;
        // A 3:2 flag across the frame's middle, clear above and below.
        EXPECT_EQ(KorlanDemoEmblems::flagTexel(c.country, 8, kTop - 1), 0u);
        // This is frame row 13, the flag's row 11, the first one clipped.
        EXPECT_EQ(KorlanDemoEmblems::flagTexel(c.country, 8, kBottom + 1), 0u);
    }
}

TEST(KorlanDemoEmblems, BadgesAndCupsAreShapesNotSquares)
{
    constexpr std::uint32_t kColour = 0xFF30C8F0u;
    for (const auto texel : {&KorlanDemoEmblems::badgeTexel, &KorlanDemoEmblems::cupTexel})
    {
        std::set<std::uint32_t> colours;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                colours.insert(texel(kColour, x, y));
        EXPECT_TRUE(colours.count(kColour)) << "the colour is drawn";
        EXPECT_TRUE(colours.count(0u)) << "something is clear";
        // Corners lie about 10.6 from the middle, past the badge's 7.5, and rows 0 and 15 are
        // outside every part of the cup.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSide - 1, 0}, std::pair{0, kSide - 1}})
            EXPECT_EQ(texel(kColour, x, y), 0u) << "a corner at " << x << ", " << y;
    }
    // The badge's white ring about its coloured middle; the cup's stem under its bowl.
    EXPECT_EQ(KorlanDemoEmblems::badgeTexel(kColour, 8, 8), kColour);
    // About 3.54 from the middle, so inside the inner ring.
    EXPECT_NE(KorlanDemoEmblems::badgeTexel(kColour, 8, 4), kColour);
    // Row 9 holds only the stem, two columns wide: x = 7 hits it and x = 4 misses.
    EXPECT_EQ(KorlanDemoEmblems::cupTexel(kColour, 7, 9), kColour);
    EXPECT_EQ(KorlanDemoEmblems::cupTexel(kColour, 4, 9), 0u);
}
} // namespace
