#pragma once
// A plain grouping node of a source model (a dummy in the modelling tool).

#include "resources/source/moNode.h"

class moGroup : public moNode
{
public:
    moGroup() = default;

    moGroup* asGroup() override { return this; }
    std::unique_ptr<moNode> clone() const override { return std::unique_ptr<moNode>(new moGroup(*this)); }

protected:
    moGroup(const moGroup&) = default;
    void dumpLine(const moDumpOptions&) const override { dumpPlainLine("moGroup"); }
};
