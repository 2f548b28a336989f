#pragma once
// A source-model node of a kind the compiler does not interpret; it groups like moGroup.

#include "resources/source/moNode.h"

class moUnknown : public moNode
{
public:
    moUnknown() = default;

    moUnknown* asUnknown() override { return this; }
    std::unique_ptr<moNode> clone() const override { return std::unique_ptr<moNode>(new moUnknown(*this)); }

protected:
    moUnknown(const moUnknown&) = default;
    void dumpLine(const moDumpOptions&) const override { dumpPlainLine("moUnknown"); }
};
