#pragma once
// One entity's capped cylinder, placed by its entity's matrix: centre on the
// translation, axis along the local x axis, caps as outward planes so the
// containment test needs only dot products. Made and owned by the collision
// world, which marks it dirty before each collision pass.

#include "collision/hulls/moCylinderTemplate.h"

class moCylinderInstance : public moCylinderTemplate
{
public:
    // The template's shape and placement; no body, tag 0, no entity. The
    // collision world sets the dirty byte before any use.
    explicit moCylinderInstance(const moCylinderTemplate& shape);

    // While dirty: centre and axis from the entity (kept when it is gone),
    // then the caps. True when it recomputed.
    bool updateCaps();
    // Within one radius of the centre, strictly between the caps and within
    // one radius of the axis. The caps are not recomputed here.
    bool containsPoint(const geF3v& point) const;
    // Where a point inside entered when it moved along the direction: the
    // search runs backwards from the point, caps first, then the side.
    bool entryPoint(const geF3v& point, const geF3v& direction, geF3v& hit, geF3v& normal);

    // The entity's model is also a BSP tree, which the pair rules test first.
    bool modelHasTree = false;

private:
    bool capEntry(const moBspPlane& cap, const geF3v& capCentre, const geF3v& point, const geF3v& direction,
        geF3v& hit, geF3v& normal) const;
};
