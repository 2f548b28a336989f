#pragma once
// The hull set of a compiled model: the hull, the hull around its bounding
// box and the bounding sphere, each owned. The per-entity fields are those of
// a hull instance (same layout) and stay empty in a model's set.

#include "collision/hulls/moConvexHull.h"
#include "collision/hulls/moHullSphere.h"
#include "core/text/enName.h"

#include <cstdint>
#include <memory>

class enCollisionBody;
class enEntity;

struct moCollisionHulls
{
    std::unique_ptr<moConvexHull> hull;
    std::unique_ptr<moConvexHull> boxHull;
    std::unique_ptr<moHullSphere> sphere;
    enCollisionBody* body = nullptr;
    std::int32_t tag = 0;
    enName entityName;
    // Looked up by name when null; the collision world drops it between steps.
    enEntity* entity = nullptr;
};
