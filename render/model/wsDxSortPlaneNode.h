#pragma once
// Orders its two children across a plane: the child on the camera's side of
// the plane is drawn last. The modeller's "plus" part is the first child.
// Drawn only with a camera.

#include "core/geometry/geF3v.h"
#include "render/model/wsDxNode.h"

class wsDxSortPlaneNode : public wsDxNode
{
public:
    std::unique_ptr<wsDxNode> create() const override;
    wsDxSortPlaneNode* asSortPlane() override { return this; }
    void draw(wsDxHardware& context) override;

    geF3v normal{1.0f, 0.0f, 0.0f}; // model space; normal . p + constant = 0 on the plane
    float constant = 0.0f;
};
