#pragma once
// Prepares an object node's triangles for drawing back to front: the opaque
// ones become one mesh beside the object node, the transparent ones its only
// child, either one mesh or (for an intra-sorted object) a tree of sort
// planes whose leaf meshes can be drawn in one fixed order. Every new mesh
// gets vertex entries of its own at the end of the model's arrays.
// Quadratic in the object's transparent triangles; runs once per compile.

#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"
#include "resources/source/moObject.h"
#include "tools/optimiser/moSortTriangle.h"

#include <cstdint>
#include <memory>
#include <vector>

class moBspSorter
{
public:
    using List = std::vector<moSortTriangle>;

    static constexpr float kSideTolerance = 0.02f; // a corner this far beyond a plane counts as beyond
    static constexpr int kOrderPasses = 50;

    // Rebuilds the object's children; the counters describe this object.
    void sortObject(moObject& object, moModel& root);

    std::int32_t planes = 0;
    std::int32_t transparentCount = 0;
    std::int32_t opaqueCount = 0;
    float epsilon = 0.0001f;

    // The steps, open to their tests.
    void collect(moObject& object, List& opaque, List& transparent) const;
    // A mesh of the list's triangles, last to first, with new vertex entries.
    std::unique_ptr<moMesh> makeMesh(const List& list) const;
    // Null when the chosen plane leaves one side empty (logged).
    std::unique_ptr<moNode> buildBsp(List& list);
    // Relaxes the order keys; true when the list can be drawn by them.
    static bool isOrderable(List& list);
    const moSortTriangle& choosePlane(const List& list) const;
    // Every corner on side s, or less than the tolerance beyond the plane.
    static bool onSide(const moSortTriangle& triangle, const moSortTriangle& plane, int side);
    void splitTriangle(const moSortTriangle& triangle, const moSortTriangle& plane, List& back, List& front) const;
    static moSortCorner lerpCorner(const moSortTriangle& owner, const moSortCorner& a, const moSortCorner& b, float t);
    // Back and front of the plane, pieces of cut triangles included.
    void partition(const List& list, const moSortTriangle& plane, List& back, List& front) const;

private:
    moModel* m_root = nullptr; // not owned; the model of the current call
};
