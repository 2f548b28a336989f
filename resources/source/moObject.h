#pragma once
// A unit that the compiled model culls by its bounding sphere and sorts by
// depth when drawn; the model compiler wraps meshes in it.

#include "core/geometry/geF3v.h"
#include "resources/source/moNode.h"

class moObject : public moNode
{
public:
    static constexpr float kNoRadius = -1.0f; // covers no triangle

    moObject() = default;

    moObject* asObject() override { return this; }
    // Copies the values; the squared radius becomes radius * radius.
    std::unique_ptr<moNode> clone() const override;

    geF3v centre;
    float radius = kNoRadius;
    float radiusSquared = 1.0f;
    bool intrasort = false;

protected:
    moObject(const moObject&) = default;
    void dumpLine(const moDumpOptions& options) const override;
};
