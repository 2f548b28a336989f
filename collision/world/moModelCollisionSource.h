#pragma once
// Where the collision world finds what a model brings for collision: the
// compiled models live with the resource manager, above collision, so the
// graphics root fills this seam; tests fill it by hand. The parts stay the
// model's: the world copies hull sets and cylinders and only points at the
// scenery tree, which is why the scenery model is pinned while the world
// holds it.

#include "core/text/enName.h"

class moBspSplitNode;
struct moCylinderTemplate;
struct moCollisionHulls;

// One model's collision parts; each may be absent.
struct moModelCollision
{
    moBspSplitNode* bspTree = nullptr;
    const moCollisionHulls* hulls = nullptr;
    const moCylinderTemplate* cylinder = nullptr;
};

class moModelCollisionSource
{
public:
    virtual ~moModelCollisionSource() = default;

    // False when no model of that name loads or it brings no collision data.
    virtual bool find(enName model, moModelCollision& out) = 0;
    // The model stays loaded between the two calls.
    virtual void pin(enName) {}
    virtual void unpin(enName) {}
};
