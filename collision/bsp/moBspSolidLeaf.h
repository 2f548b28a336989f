#pragma once
// The runtime BSP tree's leaf of solid space: everything that reaches it is
// inside, and every segment piece that reaches it is kept.

#include "collision/bsp/moBspNode.h"

class moBspSolidLeaf final : public moBspNode
{
public:
    moBspSolidLeaf() : moBspNode(false, true) {}

    bool isInside(const geF3v&) const override { return true; }
    // A copy from the segment work pool, valid until the pool is recycled.
    void collectSolid(const moSegment& segment, PieceList& pieces) const override { keep(segment, pieces); }
    int leafKind() const override { return kSolidLeaf; }

    // What a solid leaf does with a piece that reaches it, for the walks
    // that reach one without a call to it.
    static void keep(const moSegment& piece, PieceList& pieces);
};
