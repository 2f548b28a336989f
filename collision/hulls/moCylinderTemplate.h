#pragma once
// A compiled model's capped cylinder (a wheel, a post): only radius and
// length matter in a model; the other fields are those of a cylinder
// instance, which shares this layout. Plain value.

#include "collision/bsp/moBspPlane.h"
#include "core/text/enName.h"
#include "core/geometry/geF3v.h"

#include <cstdint>

class enCollisionBody;
class enEntity;

struct moCylinderTemplate
{
    static constexpr float kDefaultRadius = 0.4f;
    static constexpr float kDefaultLength = 0.2f;

    enCollisionBody* body = nullptr;
    std::int32_t tag = -1;
    enName entityName;
    enEntity* entity = nullptr; // looked up by name when null
    std::uint8_t dirty = 0;     // set: centre, axis and caps are stale
    float radius = kDefaultRadius;
    float length = kDefaultLength; // between the caps
    geF3v centre;
    geF3v axis; // the entity's local x axis as its matrix gives it
    moBspPlane firstCap;
    geF3v firstCapCentre;
    moBspPlane secondCap;
    geF3v secondCapCentre;
};
