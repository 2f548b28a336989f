#pragma once
// "$doublesided": every mesh below a tagged node is given each triangle twice,
// as it is and with its winding reversed. Nested tags double a mesh once per
// tag above or on it. The old triangles stay, referred to by no node.

#include "resources/source/moModel.h"

class moDoubleSidedTag
{
public:
    // Every tagged node, nested ones too, in search order.
    void run(moModel& root);
    // The node's subtree, the node first.
    void doubleSubtree(moModel& root, moNode& node);
};
