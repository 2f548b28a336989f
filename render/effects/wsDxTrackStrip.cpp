/*
 * Keeps tyre-track triangles in a ring and threads each texture's triangles on a chain, newest
 * first. Adding stores the texture's old head as the new slot's link, then makes the new slot the
 * head; writing follows those links and moves no triangle. Overwritten slots are not unlinked: the
 * append stamp in each link tells a walk where its chain has gone stale.
 */
#include "render/effects/wsDxTrackStrip.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t kWhite = 0x00ffffffu;
constexpr float kDxTrackStripAlphaScale = 255.0f;
} // namespace

wsDxTrackStrip::wsDxTrackStrip(int capacity)
    : m_capacity(capacity > 0 ? capacity : 0), m_slots(static_cast<std::size_t>(m_capacity)),
      m_links(static_cast<std::size_t>(m_capacity))
{
}

void wsDxTrackStrip::clear()
{
    m_write = 0;
    m_count = 0;
    m_appends = 0;
    // The textures stay in the map with slot -1, which ends a walk at once, so links left in the
    // slots are out of reach.
    for (auto& head : m_heads)
        head.second = Link{};
}

void wsDxTrackStrip::add(const wsDxTrackTriangle& triangle)
{
    if (m_capacity == 0)
        return;
    ++m_appends;
    Link& head = m_heads[triangle.texture.getId()];
    m_links[static_cast<std::size_t>(m_write)] = head;
    head = Link{m_write, m_appends};
    m_slots[static_cast<std::size_t>(m_write)] = triangle;
    m_write = (m_write + 1) % m_capacity;
    if (m_count < m_capacity)
        ++m_count;
}

void wsDxTrackStrip::writeVisible(std::int32_t now, std::int32_t fade, wsDxEffectVertex* out,
                                  std::vector<Run>& runs) const
{
    if (m_count == 0 || fade <= 0)
        return;
    std::uint32_t written = 0;
    for (const auto& [texture, head] : m_heads)
    {
        Run run{enName::fromId(texture), written, 0};
        Link at = head;
        while (at.slot >= 0)
        {
            // A slot written N appends ago or earlier holds another triangle now.
            if (at.stamp + m_capacity <= m_appends)
                break;
            const Link& next = m_links[static_cast<std::size_t>(at.slot)];
            if (next.stamp > at.stamp)
                break;
            const wsDxTrackTriangle& triangle = m_slots[static_cast<std::size_t>(at.slot)];
            // With fade 66, a triangle 33 steps old has k = 0.5; at opacity 1 its alpha is 127.5,
            // rounded to 128.
            const float k = 1.0f - static_cast<float>(now - triangle.age) / static_cast<float>(fade);
            if (k > 0.0f)
            {
                for (int corner = 0; corner < 3; ++corner)
                {
                    const float faded = std::min(k, 1.0f) * triangle.opacity[corner] * kDxTrackStripAlphaScale;
                    const auto alpha = static_cast<std::uint32_t>(std::lround(faded));
                    out[written++] = {triangle.positions[corner], (alpha << 24) | kWhite, triangle.u[corner],
                                      triangle.v[corner]};
                }
                ++run.triangles;
            }
            // In a ring of 3 with one texture the fourth append reuses slot 0: the walk goes 0, 2,
            // 1, and the link of slot 1 names slot 0 again.
            if (next.slot == head.slot)
                break; // back at the head
            at = next;
        }
        if (run.triangles != 0)
            runs.push_back(run);
    }
}
