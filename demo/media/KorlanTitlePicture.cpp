/*
 * Paints the title picture into one image from code alone, back to front: sky with sun and hills,
 * land and road, dust, car, then the lettering. The sky and land write every texel directly, and
 * the later layers go through blend, which reads what is already there and mixes a colour over it.
 * For that reason the backdrop has to come first, and each layer hides or tints the ones before
 * it. Colours are worked out as floats and rounded to bytes whenever a texel is stored. All
 * positions are texels, with y growing downwards.
 */
#include "demo/media/KorlanTitlePicture.h"

#include "demo/media/KorlanDemoMedia.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace
{
constexpr int kW = KorlanTitlePicture::kWidth;
constexpr int kH = KorlanTitlePicture::kHeight;
constexpr int kHorizon = KorlanTitlePicture::kHorizon;

// Channels stay floats so that a mix keeps its fractions until packed rounds them.
struct KorlanTitlePictureColour
{
    float r, g, b; // [0, 255]
};

// Sky from the top down to the horizon; the sun low over the hills.
constexpr KorlanTitlePictureColour kKorlanTitlePictureSkyTop{28.0f, 34.0f, 92.0f};
constexpr KorlanTitlePictureColour kSkyMiddle{150.0f, 80.0f, 120.0f};
constexpr KorlanTitlePictureColour kSkyLow{250.0f, 160.0f, 80.0f};
constexpr KorlanTitlePictureColour kSun{255.0f, 226.0f, 140.0f};
constexpr float kSunX = 392.0f, kSunY = 106.0f, kSunRadius = 26.0f; // texels
// Far hills (a violet ridge) and the near land, lighter at the horizon.
constexpr KorlanTitlePictureColour kRidge{96.0f, 62.0f, 112.0f};
constexpr KorlanTitlePictureColour kLandFar{92.0f, 128.0f, 64.0f};
constexpr KorlanTitlePictureColour kLandNear{38.0f, 86.0f, 40.0f};
// The gravel road: its half width and middle by depth, its bands light and
// dark as they come nearer, darker ruts where wheels run.
constexpr KorlanTitlePictureColour kGravel{176.0f, 146.0f, 104.0f};
constexpr KorlanTitlePictureColour kGravelDark{150.0f, 122.0f, 86.0f};
constexpr KorlanTitlePictureColour kRut{118.0f, 94.0f, 66.0f};
constexpr KorlanTitlePictureColour kVerge{214.0f, 204.0f, 170.0f};
constexpr float kRoadFarHalf = 4.0f;   // texels at the horizon
constexpr float kRoadNearHalf = 200.0f; // texels at the bottom
constexpr float kRoadBend = 110.0f;     // texels the far road swings right
// The band number is depth times this, cut to a whole number, so the first change comes at depth
// 4/3, three quarters of the way down from the horizon.
constexpr float kBandDepth = 3.0f;      // bands a unit of 1 / depth
// The car, from behind.
constexpr KorlanTitlePictureColour kTyre{22.0f, 22.0f, 24.0f};
constexpr KorlanTitlePictureColour kBumper{52.0f, 52.0f, 58.0f};
constexpr KorlanTitlePictureColour kWindow{44.0f, 58.0f, 86.0f};
constexpr KorlanTitlePictureColour kGlint{120.0f, 140.0f, 176.0f};
constexpr KorlanTitlePictureColour kStripe{240.0f, 240.0f, 240.0f};
constexpr KorlanTitlePictureColour kLamp{255.0f, 56.0f, 40.0f};
constexpr KorlanTitlePictureColour kPlate{240.0f, 206.0f, 48.0f};
constexpr KorlanTitlePictureColour kPlateInk{20.0f, 20.0f, 20.0f};
constexpr KorlanTitlePictureColour kShadow{40.0f, 32.0f, 24.0f};
constexpr KorlanTitlePictureColour kDust{222.0f, 198.0f, 156.0f};
constexpr KorlanTitlePictureColour kNameShadow{34.0f, 20.0f, 48.0f};
constexpr KorlanTitlePictureColour kRally{255.0f, 255.0f, 255.0f};
constexpr int kRallyDot = 4;
// The name's glyphs are 5 dots tall, so 6 dots and 4 texels leave a gap of one name dot and 4
// texels between the two words.
constexpr int kRallyTop = KorlanTitlePicture::kNameTop + 6 * KorlanTitlePicture::kNameDot + 4;
constexpr std::string_view kPlateText = "K01";
constexpr int kPlateDot = 2;

// Red goes in the lowest byte and alpha is always full. Clamping before adding the half keeps 255
// from rounding up to 256 and spilling into the next channel: 255.5 is cut back to 255.
std::uint32_t packed(const KorlanTitlePictureColour& c)
{
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return 0xFF000000u | byte(c.b) << 16 | byte(c.g) << 8 | byte(c.r);
}

// The reverse of packed, with red read from the lowest byte; alpha is dropped, since packed sets
// it to full again.
KorlanTitlePictureColour unpacked(std::uint32_t pixel)
{
    return {static_cast<float>(pixel & 0xFFu), static_cast<float>(pixel >> 8 & 0xFFu),
            static_cast<float>(pixel >> 16 & 0xFFu)};
}

KorlanTitlePictureColour mix(const KorlanTitlePictureColour& a, const KorlanTitlePictureColour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Mixes the colour over the stored texel: a cover of 0.25 moves each channel a quarter of the way
// to it. The result depends on what was drawn earlier, so the order of calls matters.
void blend(enImage& image, int x, int y, const KorlanTitlePictureColour& c, float cover)
{
    // Texels outside the picture are skipped here, so shapes may run over its edges without
    // clipping themselves.
    if (x < 0 || y < 0 || x >= kW || y >= kH || cover <= 0.0f)
        return;
    image.setPixel(x, y, packed(mix(unpacked(image.pixel(x, y)), c, std::min(cover, 1.0f))));
}

// Right and bottom are exclusive, so rectangles that share an edge value touch without
// overlapping, and one with right at or below left draws nothing.
void fillRect(enImage& image, int left, int top, int right, int bottom, const KorlanTitlePictureColour& c)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            blend(image, x, y, c, 1.0f);
}

// A disc with a soft edge a texel wide, at the opacity.
void disc(enImage& image, float cx, float cy, float radius, const KorlanTitlePictureColour& c, float opacity = 1.0f)
{
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x)
        {
            // Measured from the texel's centre. Cover is full up to half a texel inside the
            // radius, one half on it and zero half a texel outside.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            blend(image, x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * opacity);
        }
}

// Text in the demo font, each dot a square of the size.
void text(enImage& image, std::string_view words, int left, int top, int dot, const KorlanTitlePictureColour& c)
{
    for (std::size_t k = 0; k < words.size(); ++k)
        for (int dy = 0; dy < KorlanDemoGlyphs::kDots[1]; ++dy)
            for (int dx = 0; dx < KorlanDemoGlyphs::kDots[0]; ++dx)
                if (KorlanDemoGlyphs::inked(words[k], dx, dy))
                {
                    // Frames are 4 dots wide and glyphs 3, which leaves one dot between letters.
                    // At a dot of 2 the third letter starts 16 texels right of the first.
                    const int x = left + (static_cast<int>(k) * KorlanDemoGlyphs::kFrameDots[0] + dx) * dot;
                    fillRect(image, x, top + dy * dot, x + dot, top + (dy + 1) * dot, c);
                }
}

// The three waves add up to at most 22 either way, so the ridge stays between 0 and 44 texels
// above the horizon and never dips below it.
float ridgeTop(int x)
{
    const float fx = static_cast<float>(x);
    return static_cast<float>(kHorizon) - 22.0f - 12.0f * std::sin(fx * 0.019f + 1.3f) -
           7.0f * std::sin(fx * 0.061f + 0.4f) - 3.0f * std::sin(fx * 0.17f);
}

void drawSky(enImage& image)
{
    for (int y = 0; y < kHorizon; ++y)
    {
        const float t = static_cast<float>(y) / static_cast<float>(kHorizon);
        // Two ramps that meet at 0.55, where both give the middle colour, so no seam shows.
        const KorlanTitlePictureColour sky = t < 0.55f ? mix(kKorlanTitlePictureSkyTop, kSkyMiddle, t / 0.55f) : mix(kSkyMiddle, kSkyLow, (t - 0.55f) / 0.45f);
        for (int x = 0; x < kW; ++x)
            image.setPixel(x, y, packed(sky));
    }
    // The faint halo goes first and the sun over it; the hills are drawn afterwards and cover
    // whatever part of the sun they reach.
    disc(image, kSunX, kSunY, kSunRadius + 10.0f, kSun, 0.25f);
    disc(image, kSunX, kSunY, kSunRadius, kSun);
    for (int x = 0; x < kW; ++x)
        for (int y = static_cast<int>(std::ceil(ridgeTop(x))); y < kHorizon; ++y)
            image.setPixel(x, y, packed(mix(kRidge, kSkyLow, 0.25f * static_cast<float>(kHorizon - y) / 40.0f)));
}

// The road at a row below the horizon: its middle and half width (texels)
// and the row's depth (1 at the bottom, growing towards the horizon).
struct RoadRow
{
    float middle, half, depth;
};

// The half width grows evenly with t while the bend falls off with the cube of the distance.
// Halfway down, t is 0.5: the middle is shifted 13.75 texels, the half width is 102 and the depth
// is 2.
RoadRow roadAt(int y)
{
    const float t = static_cast<float>(y - kHorizon) / static_cast<float>(kH - kHorizon); // (0, 1]
    const float far = 1.0f - t;
    // The floor of 0.02 caps the depth at 50, so the horizon row, where t is 0, does not divide by
    // zero.
    return {static_cast<float>(kW) / 2.0f + kRoadBend * far * far * far, kRoadFarHalf + (kRoadNearHalf - kRoadFarHalf) * t,
            1.0f / std::max(t, 0.02f)};
}

void drawLandAndRoad(enImage& image)
{
    for (int y = kHorizon; y < kH; ++y)
    {
        const float t = static_cast<float>(y - kHorizon) / static_cast<float>(kH - kHorizon);
        const RoadRow road = roadAt(y);
        // Depth is the inverse of t, so the bands get thinner towards the horizon: dark from t 1
        // to 0.75, light to 0.6, dark to 0.5.
        const bool lightBand = static_cast<int>(road.depth * kBandDepth) % 2 == 0;
        for (int x = 0; x < kW; ++x)
        {
            const float across = (static_cast<float>(x) + 0.5f - road.middle) / road.half; // -1 to 1 on the road
            KorlanTitlePictureColour c = mix(kLandFar, kLandNear, t);
            if (std::fabs(across) <= 1.0f)
            {
                c = lightBand ? kGravel : kGravelDark;
                // Distance to the nearer of two ruts, at 0.22 and 0.42 of the half width; taking
                // across without its sign mirrors them to the other side, making four.
                const float rut = std::min(std::fabs(std::fabs(across) - 0.42f), std::fabs(std::fabs(across) - 0.22f));
                if (rut < 0.035f)
                    c = kRut;
                // Haze on the road alone: 0.3 of the low sky's colour at the horizon, 0.075
                // halfway down.
                c = mix(c, kSkyLow, 0.3f * (1.0f - t) * (1.0f - t));
            }
            else if (std::fabs(across) <= 1.08f)
                c = kVerge;
            image.setPixel(x, y, packed(c));
        }
    }
}

void drawDust(enImage& image)
{
    // Puffs behind and beside the rear wheels, fainter as they spread.
    struct Puff
    {
        // Offsets from the car's middle and base, a negative dy being higher up.
        float dx, dy, radius, opacity;
    };
    constexpr Puff kPuffs[] = {{-78.0f, -8.0f, 16.0f, 0.55f}, {-100.0f, -20.0f, 13.0f, 0.4f},
                               {-120.0f, -34.0f, 10.0f, 0.28f}, {80.0f, -6.0f, 15.0f, 0.55f},
                               {104.0f, -18.0f, 12.0f, 0.4f},  {126.0f, -30.0f, 9.0f, 0.28f},
                               {-60.0f, -30.0f, 11.0f, 0.22f}, {62.0f, -34.0f, 10.0f, 0.22f}};
    const float middle = static_cast<float>(KorlanTitlePicture::kCarMiddle);
    const float base = static_cast<float>(KorlanTitlePicture::kCarBase);
    for (const Puff& puff : kPuffs)
        disc(image, middle + puff.dx, base + puff.dy, puff.radius, kDust, puff.opacity);
}

// Painted back to front from the middle and the base, where the tyres end. Reordering the parts
// changes what shows: the body, for instance, must follow the wheels to leave only their outer 6
// texels and lowest 12 rows in view.
void drawCar(enImage& image)
{
    const int cx = KorlanTitlePicture::kCarMiddle;
    const int base = KorlanTitlePicture::kCarBase;
    const KorlanTitlePictureColour body = unpacked(KorlanTitlePicture::kCarBody);
    const KorlanTitlePictureColour darkBody = mix(body, kTyre, 0.45f);
    // Its shadow on the road.
    for (int y = base - 4; y < base + 6; ++y)
        for (int x = cx - 78; x < cx + 78; ++x)
        {
            // An ellipse 78 texels to each side and 5 up and down, centred a row below the base.
            const float ex = static_cast<float>(x - cx) / 78.0f, ey = static_cast<float>(y - base - 1) / 5.0f;
            if (ex * ex + ey * ey <= 1.0f)
                blend(image, x, y, kShadow, 0.7f);
        }
    // Wheels, then the body over them.
    fillRect(image, cx - 70, base - 22, cx - 46, base, kTyre);
    fillRect(image, cx + 46, base - 22, cx + 70, base, kTyre);
    fillRect(image, cx - 64, base - 48, cx + 64, base - 12, body);
    fillRect(image, cx - 64, base - 20, cx + 64, base - 12, kBumper);
    // The cabin narrows towards the roof.
    for (int y = base - 78; y < base - 48; ++y)
    {
        // Multiplying before dividing matters in whole numbers, as 16 / 30 alone is 0. The half
        // width runs from 44 at the roof through 52 midway to 59 in the last row.
        const int half = 44 + (y - (base - 78)) * 16 / 30;
        fillRect(image, cx - half, y, cx + half, y + 1, body);
        if (y >= base - 73 && y < base - 53)
            fillRect(image, cx - half + 7, y, cx + half - 7, y + 1, kWindow);
    }
    // A glint across the rear window.
    for (int k = 0; k < 14; ++k)
        fillRect(image, cx - 20 + k, base - 71 + k, cx - 16 + k, base - 70 + k, kGlint);
    // The roof's spoiler on two struts.
    fillRect(image, cx - 30, base - 84, cx - 26, base - 78, darkBody);
    fillRect(image, cx + 26, base - 84, cx + 30, base - 78, darkBody);
    fillRect(image, cx - 56, base - 90, cx + 56, base - 84, darkBody);
    // The rally stripes, over roof and body, and the lamps.
    for (const int stripe : {-14, 6})
    {
        // Each stripe is drawn in three pieces, on the spoiler, above the window and below it, so
        // the glass stays clear. Offsets -14 and 6 with a width of 8 mirror each other about the
        // middle.
        fillRect(image, cx + stripe, base - 90, cx + stripe + 8, base - 84, kStripe);
        fillRect(image, cx + stripe, base - 78, cx + stripe + 8, base - 73, kStripe);
        fillRect(image, cx + stripe, base - 53, cx + stripe + 8, base - 40, kStripe);
    }
    fillRect(image, cx - 60, base - 44, cx - 38, base - 34, kLamp);
    fillRect(image, cx + 38, base - 44, cx + 60, base - 34, kLamp);
    // The small pale lights lie inside the red lamps, so they must come after them.
    fillRect(image, cx - 56, base - 42, cx - 48, base - 37, kSun);
    fillRect(image, cx + 48, base - 42, cx + 56, base - 37, kSun);
    // The number plate.
    const int plateWidth = (static_cast<int>(kPlateText.size()) * KorlanDemoGlyphs::kFrameDots[0] + 1) * kPlateDot;
    // Three letters give (3 * 4 + 1) * 2 = 26 texels: the text's 11 dots and one dot of margin on
    // each side.
    fillRect(image, cx - plateWidth / 2, base - 35, cx + plateWidth / 2, base - 21, kPlate);
    text(image, kPlateText, cx - plateWidth / 2 + kPlateDot, base - 33, kPlateDot, kPlateInk);
}

void drawName(enImage& image)
{
    constexpr int dot = KorlanTitlePicture::kNameDot;
    constexpr int shadow = KorlanTitlePicture::kNameShadow;
    constexpr int left = KorlanTitlePicture::kNameLeft, top = KorlanTitlePicture::kNameTop;
    // The shadow goes first so that the name covers all but its offset edge.
    text(image, KorlanTitlePicture::kName, left + shadow, top + shadow, dot, kNameShadow);
    text(image, KorlanTitlePicture::kName, left, top, dot, unpacked(KorlanTitlePicture::kNameInk));
    constexpr std::string_view rally = "RALLY";
    // Taking off one dot drops the gap after the last letter, which would push the word left of
    // centre: (5 * 4 - 1) * 4 = 76 texels.
    const int rallyWidth = (static_cast<int>(rally.size()) * KorlanDemoGlyphs::kFrameDots[0] - 1) * kRallyDot;
    text(image, rally, (kW - rallyWidth) / 2 + 1, kRallyTop + 1, kRallyDot, kNameShadow);
    text(image, rally, (kW - rallyWidth) / 2, kRallyTop, kRallyDot, kRally);
}
} // namespace

enImage KorlanTitlePicture::draw()
{
    enImage image(kWidth, kHeight);
    drawSky(image);
    drawLandAndRoad(image);
    drawDust(image);
    drawCar(image);
    drawName(image);
    return image;
}
