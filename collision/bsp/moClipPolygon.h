#pragma once
// A face being clipped through a BSP tree: a closed loop of segments from
// the segment pool, where segment k runs from vertex k to vertex k+1. Split
// pieces share every uncut segment with the polygon they came from; cuts
// add segments that lie in the cutting plane and remember it, so pieces a
// cut separated can be joined again and corners can name their two planes.
// Polygons come from the clip-polygon work pool; loops are small.

#include "collision/bsp/moBspPlane.h"
#include "collision/primitives/moSegment.h"
#include "core/geometry/geF3v.h"

#include <vector>

class moClipPolygon
{
public:
    // Empties the loop and the classification; the segments are not touched.
    // Inline: the work pools reset every polygon of a test.
    void release()
    {
        segments.clear();
        m_cornerCount = 0;
        m_sideCount = 0;
        onPlanePoints.clear();
    }
    void appendSegment(moSegment* segment) { segments.push_back(segment); }
    int segmentCount() const { return static_cast<int>(segments.size()); }
    // The end point that segment k-1 shares with segment k (k = 0 pairs the
    // last with the first); segment k's start when a broken loop shares none.
    geF3v* vertex(int k) const;

    // Each vertex's side of the plane, the on-plane ones remembered; true
    // when some lie on each side.
    bool classify(const moBspPlane& plane)
    {
        takeCorners();
        return classifyCorners(plane);
    }
    // classify in two steps, for a walk that classifies one loop against
    // many planes: reading the loop's corners, once, and classifying the
    // corners as last read (the loop must not change in between).
    void takeCorners();
    bool classifyCorners(const moBspPlane& plane);
    // The last classification: as many sides as the loop had vertices.
    std::size_t sideCount() const { return m_sideCount; }
    int side(std::size_t k) const { return m_sides[k]; }
    // The first non-zero side of the last classification; 0 when none.
    int firstSide() const;
    // Into a back and a front piece, each closed along the plane by a new
    // segment. Needs classify with the same plane just before; false when
    // the loop does not cross the plane cleanly (a segment lying in it, a
    // third crossing, a piece that cannot be closed).
    // The closing segment's two ends go into cutEnds when given. After a
    // false both halves are left empty.
    bool split(const moBspPlane& plane, moClipPolygon& back, moClipPolygon& front, geF3v** cutEnds = nullptr);
    // Pairs of differing face planes met at the loop's corners, flat.
    void collectPlanePairs(std::vector<const moBspPlane*>& out);
    // Joins a piece that a cut had separated from this one; the other is
    // left empty. False, with both loops as they were, when they share no
    // cut; a join that fails half way leaves both as far as it went.
    bool merge(moClipPolygon& other);
    // The first cut segment of this loop whose plane a segment of the other
    // loop also lies in.
    bool findSharedCut(const moClipPolygon& other, moSegment*& mine, moSegment*& theirs) const;
    // A cut segment with some other corner of the loop in front of its plane
    // gets that plane turned round as its second face plane.
    void addTurnedPlanes();
    // The fan from the last vertex.
    float area() const;
    geF3v centroid() const;

    std::vector<moSegment*> segments; // the loop, in order
    std::vector<geF3v*> onPlanePoints;

private:
    // classifyCorners takes four corners at a time.
    static constexpr std::size_t kLanes = 4;

    // Room for n corners and sides, whole groups of lanes, kept from one use
    // of the polygon to the next: a pooled polygon is classified again and
    // again, and growing a list from empty would zero it first.
    [[gnu::noinline]] void growCorners(std::size_t n);
    // Out of line: on-plane corners are rare, and the loop would cost every
    // classification its registers.
    [[gnu::noinline]] void rememberOnPlaneCorners();
    [[gnu::noinline]] void rememberOnPlane(geF3v* point) { onPlanePoints.push_back(point); }
    // split's work; on false the halves may be unfinished.
    bool splitInto(const moBspPlane& plane, moClipPolygon& back, moClipPolygon& front, geF3v** cutEnds);
    // Puts the segment into the loop in front of the first segment that,
    // with its predecessor, shares an end point with it.
    bool insertClosing(moSegment* closing);
    // The same when the closing segment runs between two new cut points,
    // which only the halves at the two places (first before second) end at:
    // the place follows from theirs without a search. The loop's first
    // segment is the slot split kept for it.
    bool insertClosingBetween(moSegment* closing, std::size_t first, std::size_t second);
    // Puts the segment at the place, the ones from there on moving one down.
    void insertAt(std::size_t place, moSegment* segment);
    // Moves the first segment to the end until the segment is last (or
    // first); false when it is not in the loop.
    bool turnUntilLast(const moSegment* segment);
    bool turnUntilFirst(const moSegment* segment);

    // The corners as takeCorners read them: their points, and their
    // coordinates in whole groups of lanes (the lanes past the last corner
    // repeat the first).
    std::vector<geF3v*> m_corners;
    std::vector<float> m_xs;
    std::vector<float> m_ys;
    std::vector<float> m_zs;
    std::size_t m_cornerCount = 0;
    std::vector<int> m_sides; // per vertex, from classify; only the first m_sideCount count
    std::size_t m_sideCount = 0;
};

struct moClipPolygonReset
{
    void operator()(moClipPolygon& polygon) const { polygon.release(); }
};
