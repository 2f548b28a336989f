#pragma once
// The runtime BSP tree's leaf of empty space: nothing is inside, no segment
// piece is kept.

#include "collision/bsp/moBspNode.h"

class moBspEmptyLeaf final : public moBspNode
{
public:
    bool isInside(const geF3v&) const override { return false; }
    int leafKind() const override { return kEmptyLeaf; }
};
