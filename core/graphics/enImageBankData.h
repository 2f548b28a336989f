#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/graphics/enImageFrameList.h"

// The data of one image bank (a font or a set of sprites) as the renderer
// hands it out: which frame each 16-bit character code draws, and each
// frame's triangles and size. Built by the image-bank loader; measuring a
// text costs one map look-up per byte.
class enImageBankData
{
public:
    struct FrameSize
    {
        std::int32_t width = 0;  // pixels
        std::int32_t height = 0; // pixels
    };

    struct Frame
    {
        FrameSize size; // the glyph's advance is its width
        enImageFrameList glyph;
    };

    // Returns the new frame's index. A frame of triangles takes its
    // triangles' extents as its size.
    int addFrame(std::int32_t width, std::int32_t height);
    int addFrame(const enImageFrameList& glyph);
    // Kept even when the frame does not exist: look-ups skip such codes.
    void mapCode(std::uint16_t code, std::uint16_t frameIndex) { m_codes[code] = frameIndex; }

    // The frame the code draws; null when the code is not mapped or maps
    // past the frame list.
    const Frame* findFrame(std::uint16_t code) const;
    std::size_t frameCount() const { return m_frames.size(); }
    const Frame& frame(std::size_t index) const { return m_frames[index]; }
    const std::map<std::uint16_t, std::uint16_t>& codes() const { return m_codes; }

    // Width is the sum of the frames' widths (held to the int range),
    // height the largest frame height, for the text as one line (a line feed
    // is just a code). Each byte is a code 0 to 255; codes without a frame
    // add nothing.
    void measureText(const char* text, std::int32_t& width, std::int32_t& height) const;

private:
    std::map<std::uint16_t, std::uint16_t> m_codes; // character code -> frame index
    std::vector<Frame> m_frames;
};
