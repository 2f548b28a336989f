#pragma once
// A mesh of a source model: a run of consecutive triangles of the model's
// triangle array.

#include "resources/source/moNode.h"

#include <cstdint>

class moMesh : public moNode
{
public:
    moMesh() = default;

    moMesh* asMesh() override { return this; }
    std::unique_ptr<moNode> clone() const override { return std::unique_ptr<moNode>(new moMesh(*this)); }

    std::int32_t Index = 0; // first triangle
    std::int32_t Size = 0;  // triangle count

protected:
    moMesh(const moMesh&) = default;
    void dumpLine(const moDumpOptions& options) const override;
};
