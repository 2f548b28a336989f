#pragma once
// The polygons a BSP build node holds, with their bounds, and the set-wide
// steps of the build: convexity, partition by a plane, the children's
// bounds, merging coplanar faces into the face table, re-centring.

#include "collision/bsp/moBspPolygon.h"

#include <cstdint>
#include <memory>
#include <vector>

// One list per face id: the ids of the faces merged into that face.
using moBspFaceTable = std::vector<std::vector<std::int32_t>>;

class moBspPolygonSet
{
public:
    // Keeps the polygon when it is well shaped; false when it was dropped.
    bool add(std::unique_ptr<moBspPolygon> polygon);
    void updateBounds();
    // Updates the bounds; with store, writes "BSP/PolyCount" and every
    // corner as "BSP/Vert%d" (the set must hold triangles).
    void exportToBroker(bool store);
    bool isConvex() const;
    bool isEmpty() const { return polygons.empty(); }
    // Whether some polygon lies wholly within the plane's thickness.
    bool hasPolygonOn(const moBspPlane& plane) const;
    std::int32_t count() const { return static_cast<std::int32_t>(polygons.size()); }

    // New polygons behind and in front (coplanar ones by facing); this set
    // is left as it was.
    void partition(const moBspPlane& plane, moBspPolygonSet& behind, moBspPolygonSet& inFront) const;
    // The same sides, the whole polygons moved rather than copied: this set
    // is left empty (its bounds kept).
    void partitionAway(const moBspPlane& plane, moBspPolygonSet& behind, moBspPolygonSet& inFront);
    // How many polygons partition would put on each side, without making them.
    void countSides(const moBspPlane& plane, std::int32_t& behind, std::int32_t& inFront) const;
    // The children's horizontal bounds where the plane cuts this set's.
    void splitBounds(const moBspPlane& plane, moBspPolygonSet& behind, moBspPolygonSet& inFront) const;
    void mergeCoplanar(moBspFaceTable& faceTable);
    // Takes out the splitter and every polygon coplanar with it.
    void removeSplitter(std::int32_t index, moBspFaceTable& faceTable);
    // Moves the polygons so the centre of the bounds is the origin.
    void centre(geF3v& offset);
    void removeAt(std::int32_t index);
    void dump(const geF3v& offset) const;

    std::vector<std::unique_ptr<moBspPolygon>> polygons;
    geF3v min;
    geF3v max;
};
