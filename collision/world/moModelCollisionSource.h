#pragma once
// Where the collision world finds what a model brings for collision: the
// compiled models live with the resource manager, above collision, so the
// graphics root fills this seam; tests fill it by hand. The parts stay the
// model's: the world copies hull sets and cylinders and only points at the
// scenery tree, which is why the scenery model is pinned while the world
// holds it. A source that counts its models' changes lets the world keep
// the parts it found for a name while the count stays.

#include "core/text/enName.h"

#include <cstdint>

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
    static constexpr std::uint64_t kUncounted = 0;

    virtual ~moModelCollisionSource() = default;

    // False when no model of that name loads or it brings no collision data.
    virtual bool find(enName model, moModelCollision& out) = 0;
    // The model stays loaded between the two calls.
    virtual void pin(enName) {}
    virtual void unpin(enName) {}
    // The same value as at an earlier call, not kUncounted: every name
    // still gives the parts it gave then. kUncounted: ask every time.
    virtual std::uint64_t generation() { return kUncounted; }
};
