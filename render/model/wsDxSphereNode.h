#pragma once
// A group culled by its bounding sphere: its children are drawn only while
// the camera sees the sphere. Made by the compiled-model cache reader.

#include "render/model/wsDxNode.h"
#include "render/model/wsDxSphereBounds.h"

class wsDxSphereNode : public wsDxNode, public wsDxSphereBounds
{
public:
    std::unique_ptr<wsDxNode> create() const override;
    wsDxSphereNode* asSphere() override { return this; }
    void draw(wsDxHardware& context) override;
};
