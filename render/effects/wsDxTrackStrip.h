#pragma once
// A fixed ring of tyre-track triangles with, per texture, a chain from the
// newest triangle of that texture to older ones, so drawing walks each
// texture's triangles without sorting. Full rings overwrite their oldest
// triangle; a ring of capacity 0 keeps nothing. Main thread only.

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "render/effects/wsDxEffectVertex.h"

#include <cstdint>
#include <map>
#include <vector>

struct wsDxTrackTriangle
{
    std::int32_t age = 0; // the producer's point count when made
    geF3v positions[3];   // world coordinates
    float u[3] = {};
    float v[3] = {};
    float opacity[3] = {}; // [0, 1]
    enName texture;
};

class wsDxTrackStrip
{
public:
    // The vertices of one texture in a written run.
    struct Run
    {
        enName texture;
        std::uint32_t firstVertex = 0;
        std::uint32_t triangles = 0;
    };

    explicit wsDxTrackStrip(int capacity);

    void add(const wsDxTrackTriangle& triangle);
    // Forgets every triangle.
    void clear();
    // Writes the triangles still visible at count now with fade length F,
    // texture by texture in name order, white with the faded opacity as
    // alpha; out has room for 3 x countInUse vertices. Nothing for F <= 0.
    void writeVisible(std::int32_t now, std::int32_t fade, wsDxEffectVertex* out, std::vector<Run>& runs) const;

    int capacity() const { return m_capacity; }
    int countInUse() const { return m_count; }
    int writePosition() const { return m_write; }
    const wsDxTrackTriangle& slot(int index) const { return m_slots[static_cast<std::size_t>(index)]; }

private:
    struct Link
    {
        int slot = -1;
        std::int64_t stamp = 0; // the append count when that slot was written
    };

    int m_capacity;
    int m_write = 0;
    int m_count = 0;
    std::int64_t m_appends = 0;
    std::vector<wsDxTrackTriangle> m_slots;
    std::vector<Link> m_links; // per slot: the next older slot of its texture
    std::map<std::int32_t, Link> m_heads; // by texture name id
};
