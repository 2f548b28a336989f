/*
 * Works out small pictures one pixel at a time: given a place in a 16 x 16 frame, each public
 * function returns a packed colour, or 0 outside the shape. Nothing is stored, so the caller loops
 * over the frame and may ask in any order. A flag call clips to the flag's rows and then picks the
 * country's pattern; badges and cups are tested against measures from the frame's middle.
 */
#include "demo/emblems/KorlanDemoEmblems.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int kSide = KorlanDemoEmblems::kSide;
constexpr int kFlagWidth = kSide;
constexpr int kFlagHeight = KorlanDemoEmblems::kFlagHeight;

// Each channel must lie within 0 to 255, or its bits spill into the next one. Red sits lowest:
// rgb(0, 85, 164) gives 0xFFA45500.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | b << 16 | g << 8 | r;
}
constexpr std::uint32_t kKorlanDemoEmblemsWhite = rgb(250, 250, 250);
constexpr std::uint32_t kBlack = rgb(20, 20, 20);
constexpr std::uint32_t kFrenchBlue = rgb(0, 85, 164), kFrenchRed = rgb(239, 65, 53);
constexpr std::uint32_t kItalianGreen = rgb(0, 140, 69), kItalianRed = rgb(205, 33, 42);
constexpr std::uint32_t kGermanRed = rgb(221, 0, 0), kGold = rgb(255, 206, 0);
constexpr std::uint32_t kSpanishRed = rgb(198, 11, 30), kSpanishYellow = rgb(255, 196, 0);
constexpr std::uint32_t kSwedishBlue = rgb(0, 106, 167), kSwedishYellow = rgb(254, 204, 0);
constexpr std::uint32_t kFinnishBlue = rgb(0, 47, 108);
constexpr std::uint32_t kScottishBlue = rgb(0, 94, 184);
constexpr std::uint32_t kGreekBlue = rgb(13, 94, 175);
constexpr std::uint32_t kJapaneseRed = rgb(188, 0, 45);
constexpr std::uint32_t kKenyanRed = rgb(187, 0, 0), kKenyanGreen = rgb(0, 102, 0);

// Three bands across (vertical when upright is false), by the flag's own x and y.
std::uint32_t bands(bool across, int x, int y, std::uint32_t first, std::uint32_t second, std::uint32_t third)
{
    // Integer division leaves uneven bands: 11 rows split into 4, 4 and 3, and 16 columns into 6,
    // 5 and 5.
    const int at = across ? y * 3 / kFlagHeight : x * 3 / kFlagWidth;
    return at == 0 ? first : at == 1 ? second : third;
}

// A Nordic cross: its upright a little towards the hoist.
std::uint32_t nordic(int x, int y, std::uint32_t field, std::uint32_t cross)
{
    const bool upright = x >= 4 && x <= 6;
    const bool bar = y >= 4 && y <= 6;
    return upright || bar ? cross : field;
}

// Takes the flag's own row, 0 to 10, and checks no bounds, so flagTexel clips first. Names must
// match exactly, case included.
std::uint32_t flag(std::string_view country, int x, int y)
{
    if (country == "France")
        return bands(false, x, y, kFrenchBlue, kKorlanDemoEmblemsWhite, kFrenchRed);
    if (country == "Italy")
        return bands(false, x, y, kItalianGreen, kKorlanDemoEmblemsWhite, kItalianRed);
    if (country == "Germany")
        return bands(true, x, y, kBlack, kGermanRed, kGold);
    if (country == "Spain")
        return y >= 3 && y < kFlagHeight - 3 ? kSpanishYellow : kSpanishRed;
    if (country == "Sweden")
        return nordic(x, y, kSwedishBlue, kSwedishYellow);
    if (country == "Finland")
        return nordic(x, y, kKorlanDemoEmblemsWhite, kFinnishBlue);
    if (country == "Scotland")
    {
        // A white saltire corner to corner.
        const float fx = (static_cast<float>(x) + 0.5f) / kFlagWidth;
        const float fy = (static_cast<float>(y) + 0.5f) / kFlagHeight;
        // Both axes are scaled to 0 to 1, so the diagonals are fx = fy and fx + fy = 1 although
        // the flag is wider than tall.
        const bool saltire = std::fabs(fx - fy) < 0.1f || std::fabs(fx + fy - 1.0f) < 0.1f;
        return saltire ? kKorlanDemoEmblemsWhite : kScottishBlue;
    }
    if (country == "Greece")
    {
        // Blue and white stripes, a white cross on blue at the hoist's top.
        if (x < 6 && y < 6)
            return x == 2 || y == 2 ? kKorlanDemoEmblemsWhite : kGreekBlue;
        // Nine stripes share 11 rows, so the first and fifth get two rows and the others one. Even
        // stripes are blue, which makes both outer edges blue.
        return (y * 9 / kFlagHeight) % 2 == 0 ? kGreekBlue : kKorlanDemoEmblemsWhite;
    }
    if (country == "Japan")
    {
        const float dx = static_cast<float>(x) + 0.5f - kFlagWidth / 2.0f;
        const float dy = static_cast<float>(y) + 0.5f - kFlagHeight / 2.0f;
        return dx * dx + dy * dy < 3.4f * 3.4f ? kJapaneseRed : kKorlanDemoEmblemsWhite;
    }
    if (country == "Kenya")
    {
        // Black, red and green, parted by white, a red shield at the middle.
        const float dx = (static_cast<float>(x) + 0.5f - kFlagWidth / 2.0f) / 2.2f;
        // The shield is an ellipse tested before the bands, so it covers them. It reaches columns
        // 6 to 9 and rows 1 to 9.
        const float dy = (static_cast<float>(y) + 0.5f - kFlagHeight / 2.0f) / 4.2f;
        if (dx * dx + dy * dy < 1.0f)
            return std::abs(x * 2 + 1 - kFlagWidth) < 2 ? kKorlanDemoEmblemsWhite : kKenyanRed;
        if (y == 3 || y == kFlagHeight - 4)
            return kKorlanDemoEmblemsWhite;
        return y < 3 ? kBlack : y < kFlagHeight - 4 ? kKenyanRed : kKenyanGreen;
    }
    return kKorlanDemoEmblemsWhite;
}

// The middle lies between pixels 7 and 8, so shapes come out symmetrical and no pixel gives 0: the
// nearest are about 0.71 away.
float distanceFromMiddle(int x, int y)
{
    const float dx = static_cast<float>(x) + 0.5f - kSide / 2.0f;
    const float dy = static_cast<float>(y) + 0.5f - kSide / 2.0f;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

std::uint32_t KorlanDemoEmblems::flagTexel(std::string_view country, int x, int y)
{
    const int row = y - kFlagTop;
    if (x < 0 || x >= kFlagWidth || row < 0 || row >= kFlagHeight)
        return 0u;
    return flag(country, x, row);
}

std::uint32_t KorlanDemoEmblems::badgeTexel(std::uint32_t colour, int x, int y)
{
    const float distance = distanceFromMiddle(x, y);
    if (distance > 7.5f)
        return 0u;
    // There are two white rings, a rim from 6.5 to 7.5 and an inner one from 3 to 4.5.
    if (distance > 6.5f || (distance > 3.0f && distance <= 4.5f))
        return kKorlanDemoEmblemsWhite;
    return colour;
}

std::uint32_t KorlanDemoEmblems::cupTexel(std::uint32_t colour, int x, int y)
{
    const int fromMiddle = std::abs(x * 2 + 1 - kSide) / 2; // 0 for the middle two columns
    // The bowl is 12 columns wide down to row 4, then loses one on each side per row, to 6 columns
    // at row 7.
    const bool bowl = y >= 1 && y <= 7 && fromMiddle <= 5 - (y >= 5 ? y - 4 : 0);
    const bool handle = (y >= 2 && y <= 5 && fromMiddle == 7) || (y == 2 && fromMiddle == 6) ||
                        (y == 5 && fromMiddle == 6);
    const bool stem = y >= 8 && y <= 11 && fromMiddle == 0;
    const bool base = (y >= 12 && y <= 13 && fromMiddle <= 4) || (y == 11 && fromMiddle <= 2);
    return bowl || handle || stem || base ? colour : 0u;
}
