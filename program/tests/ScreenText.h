#pragma once
// Texts found in a captured picture by the demo fonts' known glyphs: each
// glyph is 3 x 5 square dots in a frame of 4 x 6, drawn in one flat colour,
// so a text of a given dot size is at a place when every inked dot there
// has the text's colour and every dot left blank has another. Places are on
// the 640 x 480 screen with y down from the top; the picture may be any
// size, and is sampled at the dots' centres.
#include <cstdint>
#include <optional>
#include <string>

#include "program/KorlanDemoMedia.h"
#include "program/tests/CapturedFrame.h"

// The glyph frame's top left lies within.
struct ScreenTextRegion
{
    int left = 0, top = 0, right = 640, bottom = 480;
};
struct ScreenTextFound
{
    bool found = false;
    int x = 0, y = 0;              // the first glyph frame's top left
    std::uint32_t ink = 0;         // the text's colour
    std::uint32_t background = 0;  // beside its first glyph
};

class ScreenText
{
public:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    static constexpr int kMenuDot = 2; // the menus' and the HUD's fonts
    static constexpr int kInkTolerance = 40;

    using Region = ScreenTextRegion;
    using Found = ScreenTextFound;

    explicit ScreenText(const CapturedFrame& frame)
        : m_frame(frame), m_scaleX(static_cast<float>(frame.width) / kScreenWidth),
          m_scaleY(static_cast<float>(frame.height) / kScreenHeight)
    {
    }

    // The text's first place in the region (rows first), in the ink given or
    // in any one colour. Letters are matched as the font draws them, capitals.
    Found find(const std::string& text, Region region = Region(), std::optional<std::uint32_t> ink = {},
               int dot = kMenuDot) const
    {
        Found result;
        if (text.find_first_not_of(' ') == std::string::npos || dot <= 0)
            return result;
        for (int y = region.top; y <= region.bottom; ++y)
            for (int x = region.left; x <= region.right; ++x)
                if (matches(text, x, y, ink, dot, result))
                    return result;
        return result;
    }

    // The picture's pixel at a point of the screen (y down).
    std::uint32_t at(float x, float y) const
    {
        return m_frame.at(static_cast<int>(x * m_scaleX), static_cast<int>(y * m_scaleY));
    }

    // How many different colours the picture holds, counted up to the limit.
    int colours(int limit) const
    {
        std::uint32_t seen[64] = {};
        int count = 0;
        for (std::size_t k = 0; k < m_frame.pixels.size() && count < limit && count < 64; ++k)
        {
            const std::uint32_t c = m_frame.pixels[k];
            bool known = false;
            for (int i = 0; i < count && !known; ++i)
                known = seen[i] == c;
            if (!known)
                seen[count++] = c;
        }
        return count;
    }

private:
    // The colour at the centre of dot (dx, dy) of the glyph frame at (x, y).
    std::uint32_t dotColour(int x, int y, int dx, int dy, int dot) const
    {
        const float half = static_cast<float>(dot) / 2.0f;
        const float cx = static_cast<float>(x) + half + static_cast<float>(dx * dot) + half;
        const float cy = static_cast<float>(y) + half + static_cast<float>(dy * dot) + half;
        return at(cx, cy);
    }

    bool matches(const std::string& text, int x, int y, std::optional<std::uint32_t> ink, int dot,
                 Found& result) const
    {
        const int advance = KorlanDemoGlyphs::kFrameDots[0] * dot;
        std::optional<std::uint32_t> colour = ink;
        // Inked dots first, so the ink is known before the blank ones are tested.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (std::size_t i = 0; i < text.size(); ++i)
            {
                const int left = x + static_cast<int>(i) * advance;
                for (int dy = 0; dy < KorlanDemoGlyphs::kDots[1]; ++dy)
                    for (int dx = 0; dx < KorlanDemoGlyphs::kDots[0]; ++dx)
                    {
                        const bool inked = KorlanDemoGlyphs::inked(text[i], dx, dy);
                        if (inked != (pass == 0))
                            continue;
                        const std::uint32_t got = dotColour(left, y, dx, dy, dot);
                        if (!colour)
                            colour = got;
                        if (CapturedFrame::near(got, *colour, kInkTolerance) != inked)
                            return false;
                    }
            }
        }
        if (!colour)
            return false;
        result.found = true;
        result.x = x;
        result.y = y;
        result.ink = *colour;
        // A dot left of the first glyph: a place found may lie a texel off.
        result.background = at(static_cast<float>(x - dot), static_cast<float>(y) + static_cast<float>(dot) * 3.0f);
        return true;
    }

    const CapturedFrame& m_frame;
    float m_scaleX;
    float m_scaleY;
};
