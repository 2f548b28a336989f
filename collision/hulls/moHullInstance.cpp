/*
 * Gives an entity its own copy of a model's hull set and passes body, tag and dirty marks on to
 * the hull, box hull and sphere. Each part is optional and skipped when absent, so a set with only
 * a sphere works too.
 */
#include "collision/hulls/moHullInstance.h"

moHullInstance::moHullInstance(const moCollisionHulls& set)
{
    if (set.hull)
        hull = moConvexHull::clone(*set.hull);
    if (set.boxHull)
        boxHull = moConvexHull::clone(*set.boxHull);
    if (set.sphere)
        sphere = std::make_unique<moHullSphere>(*set.sphere);
}

void moHullInstance::setBody(enCollisionBody* newBody)
{
    if (hull)
        hull->setBody(newBody);
    if (boxHull)
        boxHull->setBody(newBody);
    if (sphere)
        sphere->body = newBody;
    body = newBody;
}

void moHullInstance::setTag(std::int32_t newTag)
{
    if (hull)
        hull->setTag(newTag);
    if (boxHull)
        boxHull->setTag(newTag);
    if (sphere)
        sphere->tag = newTag;
    tag = newTag;
}

void moHullInstance::markDirty()
{
    if (sphere)
        sphere->dirty = 1;
    if (boxHull)
        boxHull->markDirty();
    if (hull)
        hull->markDirty();
}
