#pragma once

#include "collision/hulls/moCollisionHulls.h"
#include "collision/hulls/moHullInstance.h"
#include "collision/hulls/tests/moTestCube.h"
#include "core/collision/tests/enTestCollisionBody.h"

#include <cmath>
#include <memory>

// A model's hull set of the box [lo, hi]: the box as hull (its numbering
// turned as makeBox turns it) and as box hull, and the sphere through its
// corners.
inline std::unique_ptr<moCollisionHulls> makeBoxSet(const geF3v& lo, const geF3v& hi, int hullTurn = 0)
{
    auto set = std::make_unique<moCollisionHulls>();
    set->hull = makeBox(lo, hi, hullTurn);
    set->boxHull = makeBox(lo, hi);
    set->sphere = std::make_unique<moHullSphere>();
    auto centre = std::make_shared<moPointSet>(1, 0);
    centre->setPoint(0, (lo + hi) * 0.5f);
    set->sphere->centreList = std::make_shared<moSharedList>();
    set->sphere->centreList->pushBack(centre);
    set->sphere->radius = std::sqrt((hi - lo).lengthSquared()) * 0.5f;
    return set;
}

// A body's rotation about one of its axes (0 x, 1 y, 2 z), as its
// orientation (M·v).
inline geF33m turnAbout(int axis, float radians)
{
    const int j = (axis + 1) % 3;
    const int k = (axis + 2) % 3;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    geF33m m = geF33m::identity;
    m.m[j][j] = c;
    m.m[j][k] = -s;
    m.m[k][j] = s;
    m.m[k][k] = c;
    return m;
}

// A box set's instance bound to the body and tagged, ready for a test.
struct moTestHullInstance
{
    moTestHullInstance(const geF3v& lo, const geF3v& hi, std::int32_t tag, int hullTurn = 0)
        : set(makeBoxSet(lo, hi, hullTurn)), instance(*set)
    {
        instance.setBody(&body);
        instance.setTag(tag);
        instance.markDirty();
    }

    std::unique_ptr<moCollisionHulls> set;
    moHullInstance instance;
    enTestCollisionBody body;
};

