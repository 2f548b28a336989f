#pragma once
// A triangle for the self-intersection search over a model's BSP polygons:
// shared double-precision corners, its plane and the number it is reported
// by. Each live face is listed in moTestFaceRegistry, which the search walks.

#include "collision/primitives/moPointRef.h"
#include "collision/devtools/moTestFaceRegistry.h"
#include "collision/devtools/moTestPlane.h"

#include <cstdint>
#include <vector>

class moTestFace
{
public:
    moTestFace(std::int32_t index, const moPointRef& c0, const moPointRef& c1, const moPointRef& c2);
    moTestFace(const moTestFace& other);
    moTestFace& operator=(const moTestFace&) = delete;
    ~moTestFace();

    void computePlane();
    // Corners on both sides of the plane, beyond the side tolerance.
    bool straddles(const moTestPlane& plane) const;
    // The faces pass through each other; depth is the length of the part
    // of the planes' line that lies in both.
    static bool intersect(const moTestFace& a, const moTestFace& b, float& depth);

    const moPointD& corner(int i) const { return m_corners[static_cast<std::size_t>(i)].point(); }
    const moTestPlane& plane() const { return m_plane; }
    std::int32_t index() const { return m_index; }

private:
    moTestFaceRegistry::Entries::iterator m_entry;
    std::vector<moPointRef> m_corners;
    moTestPlane m_plane;
    std::int32_t m_index;
};

// Every pair of live faces that pass through each other, appended to pairs
// (two face numbers each) and depths, deepest first; also written to
// "bad_tris.txt" in the working folder. Logs the number of faces tested.
void findIntersectingFaces(std::vector<std::int32_t>& pairs, std::vector<float>& depths);
