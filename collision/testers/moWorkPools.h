#pragma once
// The short-lived objects of the collision tests, taken from process-wide
// pools instead of the heap and given back in bulk when a test ends. An
// object taken is valid until its pool's next recycling. Made on first use;
// each pool registers itself with the object-pool registry and frees its
// objects at exit. Main thread only: tests must not overlap.

#include "collision/bsp/moBspPlane.h"
#include "collision/bsp/moClipPolygon.h"
#include "collision/hulls/moHullEdge.h"
#include "collision/hulls/moHullFace.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/primitives/moSegment.h"
#include "core/memory/enObjectPool.h"
#include "core/geometry/geF3v.h"

// Points keep their last value when recycled.
struct moKeepAsIs
{
    template <class Record>
    void operator()(Record&) const
    {
    }
};

class moWorkPools
{
public:
    // Inline, a load and a test once made: the tree walks take records at
    // every cut, and a local static's guard kept this from inlining.
    static moWorkPools& instance()
    {
        if (moWorkPools* made = s_made) [[likely]]
            return *made;
        return make();
    }

    // The pools in the order a full recycling visits them.
    enObjectPoolOf<geF3v, moKeepAsIs> points;
    enObjectPoolOf<moSegment, moSegmentReset> segments;
    enObjectPoolOf<moClipPolygon, moClipPolygonReset> clipPolygons;
    enObjectPoolOf<moHullVertex> vertices;
    enObjectPoolOf<moHullEdge, moHullEdgeReset> edges;
    enObjectPoolOf<moHullFace, moHullFaceReset> faces;
    enObjectPoolOf<moBspPlane, moBspPlaneReset> planes;

    // Every pool, in the order above; the hull-BSP test does it at its start
    // and its end.
    void recycleAll();

private:
    moWorkPools() = default;
    static moWorkPools& make();

    static inline moWorkPools* s_made = nullptr;
};
