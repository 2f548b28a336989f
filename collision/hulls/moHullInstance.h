#pragma once
// One entity's copy of its model's hull set, bound to the entity's body so
// it can be moved into world space on its own. Made and owned by the
// collision world; queried by the pair testers and the vehicle model.

#include "collision/hulls/moCollisionHulls.h"

class moHullInstance : public moCollisionHulls
{
public:
    // Clones of the set's hulls and sphere; body, tag and entity are set by
    // the collision world right after.
    explicit moHullInstance(const moCollisionHulls& set);

    // Into the instance and each of its three parts.
    void setBody(enCollisionBody* newBody);
    void setTag(std::int32_t newTag);
    // The next query recomputes the sphere's and both hulls' world data.
    void markDirty();

    // The entity's model is also a BSP tree, which the pair rules test first.
    bool modelHasTree = false;
};
