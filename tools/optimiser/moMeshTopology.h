#pragma once
// Turns the optimiser's triangle soup into a connected surface: welds
// corners of (almost) equal position and colour, drops faces the weld made
// degenerate, links each edge to its reversed twin, then lists the isolated
// groups and walks their open boundaries. Main thread only.

#include "tools/optimiser/moTopoGroup.h"
#include "tools/optimiser/moTopoPoint.h"
#include "tools/optimiser/moTopoVertexRef.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace optimiserTopology
{
constexpr int32_t notLinked = -99999;
constexpr int32_t sharedByMore = -99998; // an edge of more than two faces

struct moTopoCorner
{
    int32_t link = notLinked;
    moTopoVertexRef vertex;
};

class moMeshTopology
{
public:
    static constexpr float positionTolerance = 0.1f;
    static constexpr float colourTolerance = 0.125f;
    static constexpr float window = 0.1f;

    int32_t addFace(const moTopoVertexRef& a, const moTopoVertexRef& b, const moTopoVertexRef& c, int32_t tag);
    int32_t addFace(const moTopoPoint& a, const moTopoPoint& b, const moTopoPoint& c, int32_t tag);
    void clean();
    std::vector<moTopoGroup> findGroups();
    void queueNeighbour(int32_t corner);

    int32_t faceCount() const { return m_cornerCount / 3; }
    int32_t link(int32_t c) const { return corner(c).link; }
    int32_t handle(int32_t c) const { return corner(c).vertex.handle(); }
    const moTopoPoint& point(int32_t c) const { return corner(c).vertex.point(); }
    int32_t faceTag(int32_t face) const { return m_faceTags[static_cast<size_t>(face) * 3]; }

    static int32_t next(int32_t c) { return c / 3 * 3 + (c % 3 + 1) % 3; }
    static int32_t prev(int32_t c) { return c / 3 * 3 + (c % 3 + 2) % 3; }

private:
    void weld();
    void removeDegenerateFaces();
    void linkEdges();
    void matchEdges(int32_t fi, int32_t fj);
    std::vector<std::vector<moTopoBoundaryEdge>> findLoops(const std::vector<int32_t>& faces);
    moTopoBoundaryEdge boundaryEdge(int32_t c) const;

    moTopoCorner& corner(int32_t c) { return m_corners[static_cast<size_t>(c)]; }
    const moTopoCorner& corner(int32_t c) const { return m_corners[static_cast<size_t>(c)]; }

    std::vector<moTopoCorner> m_corners;
    int32_t m_cornerCount = 0;
    std::vector<int32_t> m_faceTags; // a face's tag at 3f
    std::deque<int32_t> m_queue;
};
}
