#pragma once
// A plane that orders its two children back to front when drawn: points p
// of the plane satisfy normal . p + constant = 0.

#include "core/geometry/geF3v.h"
#include "resources/source/moNode.h"

class moSortPlane : public moNode
{
public:
    moSortPlane() { optimisable = false; }

    moSortPlane* asSortPlane() override { return this; }
    std::unique_ptr<moNode> clone() const override { return std::unique_ptr<moNode>(new moSortPlane(*this)); }

    geF3v normal{1.0f, 0.0f, 0.0f};
    float constant = 0.0f;

protected:
    moSortPlane(const moSortPlane&) = default;
    void dumpLine(const moDumpOptions& options) const override;
};
