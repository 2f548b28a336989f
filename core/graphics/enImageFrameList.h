#pragma once
// One frame of an image bank as drawn: textured triangles in the frame's
// own pixel coordinates (x right, y down from the frame's origin), each
// with the texture handle of its piece. Its extents are the frame's size
// for text layout; they cost one pass over the corners.
#include <cstdint>
#include <vector>

// One textured triangle of a frame.
struct enImageFramePart
{
    std::uint32_t texture = 0; // texture manager handle; 0 for none
    float uv[6] = {};          // u and v of corners 0, 1 and 2
    std::int32_t corners[6] = {}; // x and y of corners 0, 1 and 2, pixels
};

class enImageFrameList
{
public:
    void add(const enImageFramePart& part) { m_parts.push_back(part); }
    void release() { m_parts.clear(); }

    const std::vector<enImageFramePart>& parts() const { return m_parts; }
    bool empty() const { return m_parts.empty(); }

    // Largest minus smallest x (y) over every corner of every part, at most
    // the int limit; 0 when empty.
    std::int32_t width() const { return extent(0); }
    std::int32_t height() const { return extent(1); }

private:
    std::int32_t extent(int axis) const;

    std::vector<enImageFramePart> m_parts;
};
