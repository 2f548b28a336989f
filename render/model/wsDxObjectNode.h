#pragma once
// A unit of a compiled model culled by its bounding sphere and sorted by
// depth: while the camera sees the sphere its children are drawn with the
// sphere as the draw list's current item, so their blended meshes sort by
// this object's depth. A radius of -1 covers nothing.

#include "render/model/wsDxNode.h"
#include "render/model/wsDxSphereBounds.h"

class wsDxObjectNode : public wsDxNode, public wsDxSphereBounds
{
public:
    static constexpr float kNoRadius = -1.0f;

    wsDxObjectNode() { radius = kNoRadius; }

    std::unique_ptr<wsDxNode> create() const override;
    wsDxObjectNode* asObject() override { return this; }
    void draw(wsDxHardware& context) override;
};
