/*
 * Cuts segments at planes and joins neighbours at a shared end by re-pointing ends, not copying
 * positions. Each end travels with the plane that cut it, and a piece of a piece keeps the first
 * segment as its source.
 */
#include "collision/primitives/moSegment.h"

#include "collision/primitives/moNormalise.h"
#include "collision/primitives/moPlaneThickness.h"

#include <cmath>

geF3v moSegment::direction() const
{
    return a && b ? moNormalise(*b - *a) : geF3v::zero;
}

float moSegment::length() const
{
    return a && b ? std::sqrt((*b - *a).lengthSquared()) : 0.0f;
}

void moSegment::splitAtPlane(const moBspPlane& plane, float startDistance, moSegment& behind, moSegment& inFront,
                             geF3v& crossing) const
{
    crossing = crossingOf(*a, *b, plane, startDistance);

    // An end a within the thickness counts as in front: at a thickness of 0.0001, a distance of
    // -0.00005 leaves a with inFront and b with behind, while -0.0001 swaps them.
    const bool startInFront = startDistance > -moPlaneThickness::get();
    geF3v* behindStart = startInFront ? b : a;
    geF3v* frontStart = startInFront ? a : b;
    const moBspPlane* behindStartPlane = startInFront ? planeB : planeA;
    const moBspPlane* frontStartPlane = startInFront ? planeA : planeB;

    // Pieces keep the addresses of crossing and plane, so both must outlive them.
    auto makePiece = [&](moSegment& piece, geF3v* start, const moBspPlane* startPlane) {
        piece.a = start;
        piece.b = &crossing;
        piece.planeA = startPlane;
        piece.planeB = &plane;
        piece.source = source;
        piece.tag = source->tag;
    };
    makePiece(behind, behindStart, behindStartPlane);
    makePiece(inFront, frontStart, frontStartPlane);
}

bool moSegment::hasPlanes() const
{
    return planeA && planeB && (planeA->faceId >= 0 || planeB->faceId >= 0);
}

bool moSegment::hasBothPlanes() const
{
    return planeA && planeB && planeA->faceId >= 0 && planeB->faceId >= 0;
}

// Ends match by address, not value: P to Q merged with Q to R becomes P to R.
bool moSegment::merge(const moSegment& other)
{
    if (a == other.a)
    {
        a = other.b;
        planeA = other.planeB;
    }
    else if (a == other.b)
    {
        a = other.a;
        planeA = other.planeA;
    }
    else if (b == other.a)
    {
        b = other.b;
        planeB = other.planeB;
    }
    else if (b == other.b)
    {
        b = other.a;
        planeB = other.planeA;
    }
    else
    {
        return false;
    }
    return true;
}
