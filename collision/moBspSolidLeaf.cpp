/*
 * Takes the whole segment as solid, adding a pooled copy to the caller's list.
 */
#include "collision/moBspSolidLeaf.h"

#include "collision/moWorkPools.h"

void moBspSolidLeaf::collectSolid(const moSegment& segment, PieceList& pieces) const
{
    moSegment* piece = moWorkPools::instance().segments.acquire();
    *piece = segment;
    pieces.push_back(piece);
}
