#pragma once
// The search for a build node's splitting plane (face planes in set order,
// else edge planes), giving exactly the verdicts of a scan over every
// polygon for every candidate, with less work per verdict: the polygons are
// grouped in a tree of boxes, a box wholly clear of a plane's thickness is
// counted at once, and only the polygons of boxes the plane passes near are
// classified, each point's distance taken once (in doubles, again in
// extended precision only near a threshold); a candidate that cannot balance
// better than the best so far stops after the clear boxes; a face plane is
// first tried on its own polygon's neighbours, which rule most out. Built
// for one node's set as it stands (after re-centring) and valid while the
// set is unchanged: O(n log n) to build, about O(√n) per plane on a ground.

#include "collision/bsp/moBspPolygonSet.h"

#include <array>
#include <cstdint>
#include <limits>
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
    // findEdgePlane (true), else findEdgePlane (false), in one walk.
    std::unique_ptr<moBspPlane> findEdgePlane() const;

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
        std::int32_t ownIndex = -1;
        bool ownStraddles = false; // counts as behind when strict
        // The split cannot balance better than the ratio to beat: nothing
        // else was worked out.
        bool hopeless = false;
    };

    // A plane in doubles, with the band around each threshold inside which
    // a point's side is worked out again in extended precision.
    struct Probe
    {
        double nx, ny, nz, d;
        double thickness;
        double slack; // far above the rounding of a distance in doubles
        int low[3];   // per axis, the corner (of six) nearest behind
        int high[3];
    };

    struct Request
    {
        const moBspPlane* plane;
        Probe probe;
        std::int32_t skipIndex; // never rejects the plane
        std::int32_t ownIndex;  // the edge plane's own polygon
        bool rejects; // false: counting only
    };

    // The box over m_order[first, first + count) and those below it.
    std::int32_t build(std::int32_t first, std::int32_t count, std::int32_t neighbourhood);
    // Puts the lower half of m_order[first, first + count), by centre along
    // the centres' longest extent, before the upper half.
    void splitAtMedian(std::int32_t first, std::int32_t count);
    Probe probeFor(const moBspPlane& plane) const;
    Clear clearance(std::int32_t box, const Probe& probe) const;
    int sideOf(const Request& request, const geF3v& point) const;
    // The split cannot balance better than mustBeat whatever the undecided
    // polygons turn out to be.
    static bool cannotBeat(const Tally& tally, std::int32_t undecided, float mustBeat);
    // The points of the leaf over places [first, first + count), each once.
    void addLeafPoints(std::int32_t first, std::int32_t count);
    // The sides of the points m_points[first, end) into m_sides.
    void classifyPoints(std::int32_t first, std::int32_t end, const Request& request) const;
    // The sides of the polygon at a place of m_order, once its points are
    // classified.
    std::uint8_t sidesOf(std::int32_t place) const;
    // The polygons at places [first, end), whole leaves; false once one
    // rejects the plane.
    bool tallyPlaces(std::int32_t first, std::int32_t end, const Request& request, Tally& out) const;
    // A polygon whose points lie on these sides (a loose one: none).
    void tallyPolygon(std::int32_t index, std::uint8_t sides, const Request& request, Tally& out) const;
    // Whether a polygon of the skipped one's neighbourhood rejects the plane.
    bool rejectedNearby(const Request& request) const;
    static void tallyClear(const Box& box, Clear clear, Tally& out);
    // With mustBeat, gives up (hopeless) once the split cannot balance
    // better than that ratio.
    Tally run(const moBspPlane& plane, std::int32_t skipIndex, std::int32_t ownIndex, bool rejects = true,
              float mustBeat = kNoRatio) const;
    std::unique_ptr<moBspPlane> findEdgePlanes(bool strict, bool loose) const;
    static bool accepts(const Tally& tally, bool strict);
    // The tally of the same plane facing the other way.
    static Tally mirrored(const Tally& tally);
    static float mustBeatFor(bool strict, bool loose, float bestStrict, float bestLoose, bool foundStrict);

    static constexpr float kNoRatio = std::numeric_limits<float>::infinity();

    const moBspPolygonSet& m_set;
    std::vector<std::int32_t> m_order;  // polygon indices, grouped by box
    std::vector<std::int32_t> m_loose;  // polygons without points: always classified
    std::vector<geF3v> m_points;        // outline points, each once per leaf, leaf by leaf
    std::vector<double> m_xs, m_ys, m_zs; // the same, per axis
    std::vector<std::int32_t> m_cornerPoint; // per outline corner, in m_order's order: its point
    std::vector<std::int32_t> m_cornerStart; // per place of m_order, and one past the end
    std::vector<std::int32_t> m_leafPointStart; // per place, its leaf's first point; then the end
    std::vector<geF3v> m_normalOf;      // per polygon
    mutable std::vector<std::uint8_t> m_sides; // scratch: per point, its side bits
    geF3v m_reach;                      // the largest |coordinate| per axis
    mutable std::vector<std::int32_t> m_near; // scratch of run: leaves near the plane
    mutable std::vector<std::int32_t> m_level; // scratch of run: boxes still to sort
    mutable std::vector<std::int32_t> m_nextLevel;
    std::vector<Box> m_boxes;           // the root first
    std::vector<std::array<double, 6>> m_corners; // per box, lo then hi, in doubles
    std::vector<std::int32_t> m_neighbourhoodOf; // per polygon, a small box holding it (-1: loose)
    std::vector<std::int32_t> m_leafOf;          // per polygon, the leaf holding it (-1: loose)
    std::vector<geF3v> m_centres;       // per polygon, for building
    long double m_thickness = 0.0L;
};
