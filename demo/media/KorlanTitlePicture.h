#pragma once
// The title screen's picture in the demo data: a rally car seen from behind
// on a gravel road that winds towards hills under an evening sky, dust
// thrown up by its wheels, and the game's name across the sky in the demo
// font's letters, drawn large. Made from code with no randomness, so every
// run writes the same pixels; about a quarter of a million of them.

#include "core/graphics/enImage.h"
#include "game/frontend/scene/gaFrontendMenuScenes.h"

#include <cstdint>

class KorlanTitlePicture
{
public:
    static constexpr int kWidth = gaFrontendMenuScenes::kTitlePictureWidth;   // texels
    static constexpr int kHeight = gaFrontendMenuScenes::kTitlePictureHeight; // texels
    static constexpr int kHorizon = 120;                                      // texels from the top
    // The name "KORLAN": each glyph dot a square of kNameDot texels in
    // kNameInk, its first letter's top left at (kNameLeft, kNameTop), a dark
    // shadow kNameShadow texels down and right of every dot.
    static constexpr const char* kName = "KORLAN";
    static constexpr int kNameDot = 10;
    static constexpr int kNameLeft = (kWidth - (6 * 4 - 1) * kNameDot) / 2;
    static constexpr int kNameTop = 12;
    static constexpr int kNameShadow = 3;
    static constexpr std::uint32_t kNameInk = 0xFF30C8FFu; // 0xAABBGGRR: amber
    // The car's middle across the picture, and the bottom of its wheels.
    static constexpr int kCarMiddle = kWidth / 2;
    static constexpr int kCarBase = 206;
    static constexpr std::uint32_t kCarBody = 0xFF2828C8u; // red

    // The picture, for the single-frame source (".gxp") of its bank,
    // gaFrontendMenuScenes::kTitlePictureBank.
    static enImage draw();
};
