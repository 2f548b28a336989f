#pragma once
// The search for a build node's splitting plane (face planes in set order,
// else edge planes), giving exactly the verdicts of a scan over every
// polygon for every candidate, with less work per verdict: the polygons are
// grouped in a tree of boxes, a box wholly clear of a plane's thickness is
// counted at once, and only the polygons of boxes the plane passes near are
// classified, each point's distance computed once. Built for one node's set
// as it stands (after re-centring) and valid while the set is unchanged:
// O(n log n) to build, about O(√n) per plane on a ground.

#include "collision/bsp/moBspPolygonSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class moBspSplitterSearch
{
public:
    explicit moBspSplitterSearch(const moBspPolygonSet& polygons);

    // The first face plane whose split is balanced better than 1.5, else the
    // best balanced one (the earliest of equals); -1 when no polygon's plane
    // is a candidate.
    std::int32_t chooseFacePlane() const;
    // The best balanced edge plane that is acceptable, or null.
    std::unique_ptr<moBspPlane> findEdgePlane(bool strict) const;

    // No polygon but the skipped one lies on the plane or straddles it
    // nearly parallel (skipIndex -1 tests every polygon).
    bool isCandidatePlane(const moBspPlane& plane, std::int32_t skipIndex) const;
    // A candidate with polygons wholly behind and ahead before any other
    // straddles it (strict), or with any such polygons (not strict).
    bool isEdgePlaneAcceptable(const moBspPlane& plane, std::int32_t ownIndex, bool strict) const;
    // How many polygons a partition would put on each side.
    void countSides(const moBspPlane& plane, std::int32_t& behind, std::int32_t& inFront) const;

    // max(back + 1, front + 1) / min(back + 1, front + 1), in float.
    static float balance(std::int32_t behind, std::int32_t inFront);

private:
    struct Box
    {
        geF3v lo;
        geF3v hi;
        std::int32_t first = 0; // into m_order
        std::int32_t count = 0;
        std::int32_t minIndex = 0; // the lowest polygon index below
        std::int32_t children[2] = {-1, -1};
    };

    // Where the polygons of a box lie against a plane.
    enum class Clear
    {
        kNone,    // some may touch the thickness: classify them one by one
        kBehind,  // every point at s <= -T
        kInFront, // every point at s >= T
    };

    // What one pass over a plane gathers; the pass stops at a rejection.
    struct Tally
    {
        bool rejected = false;
        std::int32_t behind = 0; // partition counts
        std::int32_t inFront = 0;
        std::int32_t firstStraddler = INT32_MAX; // other than the own polygon
        std::int32_t firstBehind = INT32_MAX;    // acceptance classes
        std::int32_t firstAhead = INT32_MAX;
    };

    struct Request
    {
        const moBspPlane* plane;
        std::int32_t skipIndex; // never rejects the plane
        std::int32_t ownIndex;  // the edge plane's own polygon
        bool strict;
        bool rejects; // false: counting only
    };

    std::int32_t build(std::int32_t first, std::int32_t count);
    Clear clearance(const Box& box, const moBspPlane& plane) const;
    void tally(std::int32_t box, const Request& request, Tally& out) const;
    void tallyPolygon(std::int32_t index, const Request& request, Tally& out) const;
    static void tallyClear(const Box& box, Clear clear, Tally& out);
    Tally run(const moBspPlane& plane, std::int32_t skipIndex, std::int32_t ownIndex, bool strict,
              bool rejects = true) const;
    static bool accepts(const Tally& tally, bool strict);

    const moBspPolygonSet& m_set;
    std::vector<std::int32_t> m_order;  // polygon indices, grouped by box
    std::vector<std::int32_t> m_loose;  // polygons without points: always classified
    std::vector<Box> m_boxes;           // the root first
    std::vector<geF3v> m_centres;       // per polygon, for building
    long double m_thickness = 0.0L;
};
