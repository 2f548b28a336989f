#pragma once

#include <cstdint>
#include <map>
#include <vector>

// The data of one image bank (a font or a set of sprites) as the renderer
// hands it out: which frame each 16-bit character code draws, and each
// frame's size. Built by the image-bank loader; measuring a text costs one
// map look-up per byte.
class enImageBankData
{
public:
    struct FrameSize
    {
        std::int32_t width = 0;  // pixels
        std::int32_t height = 0; // pixels
    };

    // Returns the new frame's index.
    int addFrame(std::int32_t width, std::int32_t height);
    void mapCode(std::uint16_t code, std::uint16_t frameIndex) { m_codes[code] = frameIndex; }

    // Width is the sum of the frames' widths, height the largest frame
    // height, for the text as one line (a line feed is just a code). Each
    // byte is a code 0 to 255; codes without a frame add nothing.
    void measureText(const char* text, std::int32_t& width, std::int32_t& height) const;

private:
    std::map<std::uint16_t, std::uint16_t> m_codes; // character code -> frame index
    std::vector<FrameSize> m_frames;
};
