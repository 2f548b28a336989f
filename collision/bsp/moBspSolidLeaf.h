#pragma once
// The runtime BSP tree's leaf of solid space: everything that reaches it is
// inside, and every segment piece that reaches it is kept.

#include "collision/bsp/moBspNode.h"

class moBspSolidLeaf final : public moBspNode
{
public:
    bool isInside(const geF3v&) const override { return true; }
    // A copy from the segment work pool, valid until the pool is recycled.
    void collectSolid(const moSegment& segment, PieceList& pieces) const override;
    int leafKind() const override { return kSolidLeaf; }
};
