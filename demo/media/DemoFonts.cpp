#include "demo/media/DemoFonts.h"

#include "core/graphics/enImage.h"
#include "demo/files/DemoFiles.h"
#include "demo/media/DemoMediaPaths.h"
#include "demo/media/DemoPictureFrames.h"
#include "demo/media/KorlanDemoGlyphs.h"

#include <filesystem>

namespace
{
// Font banks: the text table's fonts (texts 101 to 103 and 501 to 505 name
// some of them again) and those the screens and the editor overlay name.
constexpr const char* kFontBanks[] = {
    "fonts/Arial/Arial_12",         "fonts/Arial/Arial_16",         "fonts/Arial/Arial_24",
    "fonts/Arial/Arial_16_test",    "fonts/ArialItalic/Arial_18",   "fonts/ArialItalic/Arial_24",
    "fonts/ArialItalic/Arial_30",   "fonts/Arial/Arial_24_test",    "fonts/ArialItalic/Arial_48_centered",
    "fonts/font10/font_small",      "fonts/small",                  "Fonts/Button",
    "Fonts/Digits",                 "Fonts/List",                   "Fonts/Para",
    "Fonts/Small",                  "Frontend/Fonts/Title",
};

constexpr std::uint32_t kInk = 0xFFFFFFFFu;
constexpr std::uint32_t kCountdownPixel = demoPictureColour(KorlanDemoGlyphs::kCountdownInk);
// The start's countdown and the HUD's rank digits. The rank's suffix starts
// 5 units left of its number's end, so the digits' frames carry a dot more
// of space after them.
constexpr DemoLargeFont kLargeFonts[] = {{"Misc/Go/go", 8, kCountdownPixel},
                                         {"HUD/newhud", 4, kInk, 1}};

// Glyphs 32 to 126 and 161 to 255 (the texts' Windows-1252 letters), each
// 3 x 5 dots of 2 texels in an 8 x 12 frame (a frame is 4 x 6 dots, the
// glyph half a dot in from its top left).
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kFirstHighGlyph = 161;
constexpr int kLastHighGlyph = 255;

bool writeFontBank(const std::string& root, const std::string& name, int dot = kDemoFontDot, std::uint32_t ink = kInk,
                   int trailingDots = 0)
{
    const std::filesystem::path base = demoFoldedPath(root, "DataGX/" + name);
    constexpr int kLowCount = kLastGlyph - kFirstGlyph + 1;
    constexpr int kCount = kLowCount + kLastHighGlyph - kFirstHighGlyph + 1;
    const auto codeOf = [](int frame) {
        return frame < kLowCount ? kFirstGlyph + frame : kFirstHighGlyph + frame - kLowCount;
    };
    const int width = (KorlanDemoGlyphs::kFrameDots[0] + trailingDots) * dot;
    const int height = KorlanDemoGlyphs::kFrameDots[1] * dot;
    const int margin = dot / 2;
    const bool drawn = writeDemoFrames(base, kCount, 16, width, height,
                                       [=](enImage& picture, int frame, int left, int top) {
                                           const char code = static_cast<char>(codeOf(frame));
                                           for (int y = 0; y < height; ++y)
                                               for (int x = 0; x < width; ++x)
                                               {
                                                   const int dotX = (x - margin) / dot, dotY = (y - margin) / dot;
                                                   const bool inside = x >= margin && y >= margin &&
                                                                       dotX < KorlanDemoGlyphs::kDots[0] &&
                                                                       dotY < KorlanDemoGlyphs::kDots[1];
                                                   const bool inked =
                                                       inside && KorlanDemoGlyphs::inked(code, dotX, dotY);
                                                   picture.setPixel(left + x, top + y, inked ? ink : kDemoClear);
                                               }
                                       });
    std::string map;
    for (int frame = 0; frame < kCount; ++frame)
        map += std::to_string(codeOf(frame)) + " " + std::to_string(frame) + "\r\n";
    return drawn && writeDemoFile(base.string() + ".map", map.data(), map.size());
}
} // namespace

std::span<const char* const> demoFontBanks()
{
    return kFontBanks;
}

std::span<const DemoLargeFont> demoLargeFonts()
{
    return kLargeFonts;
}

bool writeDemoFonts(const std::string& root, std::set<std::string>& written)
{
    for (const char* font : kFontBanks)
        if (written.insert(demoLowered(font)).second && !writeFontBank(root, font))
            return false;
    for (const DemoLargeFont& font : kLargeFonts)
        if (written.insert(demoLowered(font.name)).second &&
            !writeFontBank(root, font.name, font.dot, font.ink, font.trailingDots))
            return false;
    return true;
}
