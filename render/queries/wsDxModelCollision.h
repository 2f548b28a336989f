#pragma once
// What a compiled model brings for collision: a triangle list, a triangle
// grid or a BSP tree (a compiled model has at most one of the three), a
// hull set and a cylinder template. Each part may be null; all are owned
// and freed in the order the model's destruction gives.

#include "collision/bsp/moBspNode.h"
#include "collision/bsp/moCellGrid.h"
#include "collision/hulls/moCollisionHulls.h"
#include "collision/hulls/moCylinderTemplate.h"
#include "render/model/enIntArray.h"

#include <memory>

struct wsDxModelCollision
{
    wsDxModelCollision() = default;
    wsDxModelCollision(const wsDxModelCollision&) = delete;
    wsDxModelCollision& operator=(const wsDxModelCollision&) = delete;
    ~wsDxModelCollision()
    {
        triangles.reset();
        triangleGrid.reset();
        bspTree.reset(); // a cache-read tree frees its pools, a built one its nodes
        hulls.reset();
        cylinder.reset();
    }

    std::unique_ptr<enIntArray> triangles; // three vertex indices per triangle
    std::unique_ptr<moCellGrid> triangleGrid;
    std::unique_ptr<moBspNode> bspTree;
    std::unique_ptr<moCollisionHulls> hulls;
    std::unique_ptr<moCylinderTemplate> cylinder;
};
