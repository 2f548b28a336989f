#pragma once
// A plain group of a compiled model, and the root of every compiled tree:
// draws its children in order.

#include "render/model/wsDxNode.h"

class wsDxGroupNode : public wsDxNode
{
public:
    std::unique_ptr<wsDxNode> create() const override { return std::make_unique<wsDxGroupNode>(); }
    wsDxGroupNode* asGroup() override { return this; }
};
