#pragma once
// Texts found in a captured picture by the demo fonts' known glyphs: each
// glyph is 3 x 5 square dots in a frame of 4 x 6, drawn in one flat colour,
// so a text of a given dot size is at a place when every inked dot there
// has the text's colour and every dot left blank has another. Places are on
// the 640 x 480 screen with y down from the top; the picture may be any
// size, and is sampled at the dots' centres.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demo/media/KorlanDemoMedia.h"
#include "program/tests/display/CapturedFrame.h"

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
    // Glyphs are drawn flat, so ink is its colour within a 16-bit texture's
    // rounding; a pale background (a fogged hill, 34 levels under white) is
    // told apart from white ink as a person tells it.
    static constexpr int kInkTolerance = 24;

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
        // The glyphs are looked up once, not at every place tried.
        const std::vector<Sample> pattern = samplesOf(text, dot);
        const Direct direct = directOf(pattern);
        for (int y = region.top; y <= region.bottom; ++y)
            for (int x = region.left; x <= region.right; ++x)
                if (direct.fits(x, y) ? matchesDirect(direct, x, y, ink, result) : matches(pattern, x, y, ink, result))
                {
                    // A dot left of the first glyph: a place found may lie a texel off.
                    result.background =
                        at(static_cast<float>(x - dot), static_cast<float>(y) + static_cast<float>(dot) * 3.0f);
                    return result;
                }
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
    // A dot of the text: its centre's offset from the first glyph frame's
    // top left, and whether the glyph inks it.
    struct Sample
    {
        int dx = 0, dy = 0;
        bool inked = false;
    };

    // The text's dots, an inked one first: its colour is the ink the others
    // are held to. Inked and blank dots then alternate, so a place of one
    // flat colour fails at the second dot, not after every inked one.
    static std::vector<Sample> samplesOf(const std::string& text, int dot)
    {
        const int advance = KorlanDemoGlyphs::kFrameDots[0] * dot;
        std::vector<Sample> inked, blank;
        for (std::size_t i = 0; i < text.size(); ++i)
            for (int dy = 0; dy < KorlanDemoGlyphs::kDots[1]; ++dy)
                for (int dx = 0; dx < KorlanDemoGlyphs::kDots[0]; ++dx)
                {
                    // A dot's centre: half a dot in, plus the half texel the
                    // renderer offsets by.
                    const Sample sample{static_cast<int>(i) * advance + dx * dot + dot, dy * dot + dot,
                                        KorlanDemoGlyphs::inked(text[i], dx, dy)};
                    (sample.inked ? inked : blank).push_back(sample);
                }
        std::vector<Sample> samples;
        for (std::size_t k = 0; k < inked.size() || k < blank.size(); ++k)
        {
            if (k < inked.size())
                samples.push_back(inked[k]);
            if (k < blank.size())
                samples.push_back(blank[k]);
        }
        return samples;
    }

    // A picture of the screen's own size is read at each dot's pixel by its
    // offset, the whole text inside it: the finder tries every place of the
    // screen, and the tests read many pictures.
    struct Direct
    {
        std::vector<std::ptrdiff_t> offsets; // from the place's pixel
        std::vector<char> inked;
        int width = 0, height = 0;           // places that fit: [0, width) x [0, height)

        bool fits(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    };

    Direct directOf(const std::vector<Sample>& pattern) const
    {
        Direct direct;
        if (m_frame.width != kScreenWidth || m_frame.height != kScreenHeight || pattern.empty() ||
            m_frame.pixels.size() < static_cast<std::size_t>(kScreenWidth) * kScreenHeight)
            return direct;
        int right = 0, bottom = 0;
        for (const Sample& sample : pattern)
        {
            direct.offsets.push_back(static_cast<std::ptrdiff_t>(sample.dy) * kScreenWidth + sample.dx);
            direct.inked.push_back(sample.inked ? 1 : 0);
            right = std::max(right, sample.dx);
            bottom = std::max(bottom, sample.dy);
        }
        direct.width = kScreenWidth - right;
        direct.height = kScreenHeight - bottom;
        return direct;
    }

    bool matchesDirect(const Direct& direct, int x, int y, std::optional<std::uint32_t> ink, Found& result) const
    {
        const std::uint32_t* place = m_frame.pixels.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + x;
        const std::ptrdiff_t* offset = direct.offsets.data();
        const char* inked = direct.inked.data();
        const std::size_t count = direct.offsets.size();
        const std::uint32_t colour = ink.value_or(place[offset[0]]);
        for (std::size_t k = 0; k < count; ++k)
        {
            const std::uint32_t got = place[offset[k]];
            const bool same = got == colour || CapturedFrame::near(got, colour, kInkTolerance);
            if (same != (inked[k] != 0))
                return false;
        }
        return found(x, y, colour, result);
    }

    static bool found(int x, int y, std::uint32_t colour, Found& result)
    {
        result.found = true;
        result.x = x;
        result.y = y;
        result.ink = colour;
        return true;
    }

    bool matches(const std::vector<Sample>& pattern, int x, int y, std::optional<std::uint32_t> ink,
                 Found& result) const
    {
        bool known = ink.has_value();
        std::uint32_t colour = ink.value_or(0);
        for (const Sample& sample : pattern)
        {
            const std::uint32_t got = at(static_cast<float>(x + sample.dx), static_cast<float>(y + sample.dy));
            if (!known)
            {
                colour = got;
                known = true;
            }
            if (CapturedFrame::near(got, colour, kInkTolerance) != sample.inked)
                return false;
        }
        if (!known)
            return false;
        return found(x, y, colour, result);
    }

    const CapturedFrame& m_frame;
    float m_scaleX;
    float m_scaleY;
};
