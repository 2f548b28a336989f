#include "collision/bsp/moBspSolidLeaf.h"

#include "collision/testers/moWorkPools.h"

void moBspSolidLeaf::collectSolid(const moSegment& segment, PieceList& pieces) const
{
    moSegment* piece = moWorkPools::instance().segments.acquire();
    *piece = segment;
    pieces.push_back(piece);
}
