#pragma once
// A boind (portal cell) node that the model compiler makes; no values of its own.

#include "resources/source/moNode.h"

class moBoind : public moNode
{
public:
    moBoind() = default;

    moBoind* asBoind() override { return this; }
    std::unique_ptr<moNode> clone() const override { return std::unique_ptr<moNode>(new moBoind(*this)); }

protected:
    moBoind(const moBoind&) = default;
    void dumpLine(const moDumpOptions&) const override { dumpPlainLine("moBoind"); }
};
