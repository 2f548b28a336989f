#pragma once
// A frame of an image bank, or one texture piece of a frame: a picture with
// the index of its frame and two corners in the frame's pixel coordinates
// (x right, y down from the frame's origin, its hot spot). Only the
// smallest and largest x and y of the corners matter.
#include <cstdint>

#include "core/graphics/enImage.h"

class enImageFrameList;

class enImagePage : public enImage
{
public:
    struct Corner
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // Pixels 0, frame 0, corners (0, 0) and (width - 1, height - 1).
    enImagePage(std::int32_t width, std::int32_t height);

    void setCorners(Corner a, Corner b)
    {
        m_a = a;
        m_b = b;
    }
    Corner cornerA() const { return m_a; }
    Corner cornerB() const { return m_b; }
    std::int32_t minX() const { return m_a.x < m_b.x ? m_a.x : m_b.x; }
    std::int32_t maxX() const { return m_a.x > m_b.x ? m_a.x : m_b.x; }
    std::int32_t minY() const { return m_a.y < m_b.y ? m_a.y : m_b.y; }
    std::int32_t maxY() const { return m_a.y > m_b.y ? m_a.y : m_b.y; }

    std::int32_t frameIndex = 0;

    // Appends the page's two triangles, textured with the handle: texture
    // coordinates span the picture part of the page's full size, v = 0 at
    // the bottom (the upload turns the picture over).
    void addTriangles(enImageFrameList& list, std::uint32_t texture) const;

private:
    Corner m_a;
    Corner m_b;
};
