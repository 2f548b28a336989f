#pragma once
// What a compiled model brings for collision: a triangle list, a triangle
// grid or a BSP tree (a compiled model has at most one of the three), a
// hull set and a cylinder template. Each part may be null. The grid and the
// tree are kept by pointer and not freed here: their owners are the
// collision builders that make them.

#include "collision/moCollisionHulls.h"
#include "collision/moCylinderTemplate.h"
#include "render/enIntArray.h"

#include <memory>

class moBspNode;
class moCellGrid;

struct wsDxModelCollision
{
    std::unique_ptr<enIntArray> triangles; // three vertex indices per triangle
    moCellGrid* triangleGrid = nullptr;
    moBspNode* bspTree = nullptr;
    std::unique_ptr<moCollisionHulls> hulls;
    std::unique_ptr<moCylinderTemplate> cylinder;
};
