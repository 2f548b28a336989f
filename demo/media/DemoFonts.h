#pragma once
// The demo's font banks: every glyph of KorlanDemoGlyphs in a frame, and the
// map from character codes to frames beside each bank.

#include <cstdint>
#include <set>
#include <span>
#include <string>

// Texels a dot in the menus' and the HUD's fonts.
constexpr int kDemoFontDot = 2;

// A font drawn larger, its dots this many texels.
struct DemoLargeFont
{
    const char* name;
    int dot;
    std::uint32_t ink;
    int trailingDots = 0;
};

// The fonts of the usual dot, and the large ones.
std::span<const char* const> demoFontBanks();
std::span<const DemoLargeFont> demoLargeFonts();

// Writes every font bank not yet in the written set (lower-case names), and
// adds it there.
bool writeDemoFonts(const std::string& root, std::set<std::string>& written);
