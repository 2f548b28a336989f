/*
 * Keeps a segment piece by copying it into a pool segment and listing it.
 */
#include "collision/bsp/moBspSolidLeaf.h"

#include "collision/testers/moWorkPools.h"

void moBspSolidLeaf::keep(const moSegment& piece, PieceList& pieces)
{
    moSegment* kept = moWorkPools::instance().segments.acquire();
    *kept = piece;
    pieces.push_back(kept);
}
