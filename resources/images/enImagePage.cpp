/*
 * Turns a page into two textured triangles that together cover its corner rectangle and share one
 * diagonal.
 */
#include "resources/images/enImagePage.h"

#include "core/graphics/enImageFrameList.h"

enImagePage::enImagePage(std::int32_t width, std::int32_t height)
    : enImage(width, height), m_b{width - 1, height - 1}
{
}

void enImagePage::addTriangles(enImageFrameList& list, std::uint32_t texture) const
{
    const Corner triangles[2][3] = {{{m_a.x, m_a.y}, {m_b.x, m_a.y}, {m_a.x, m_b.y}},
                                    {{m_a.x, m_b.y}, {m_b.x, m_a.y}, {m_b.x, m_b.y}}};
    // Coordinates are divided by the whole page size, not the corner rectangle, so padding stays
    // outside: 44 picture columns on a 64-wide page end at u 0.6875.
    const float width = static_cast<float>(this->width());
    const float height = static_cast<float>(this->height());
    for (const auto& triangle : triangles)
    {
        enImageFramePart part;
        part.texture = texture;
        for (int i = 0; i < 3; ++i)
        {
            part.corners[i * 2] = triangle[i].x;
            part.corners[i * 2 + 1] = triangle[i].y;
            part.uv[i * 2] = static_cast<float>(triangle[i].x - minX()) / width;
            // v counts upwards from maxY().
            part.uv[i * 2 + 1] = static_cast<float>(maxY() - triangle[i].y) / height;
        }
        list.add(part);
    }
}
