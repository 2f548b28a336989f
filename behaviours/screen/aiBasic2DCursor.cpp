/*
 * Rebuilds the transform on each update as a scale plus the old position, which drops any
 * rotation.
 */
#include "behaviours/screen/aiBasic2DCursor.h"

#include "framework/entities/enEntity.h"

void aiBasic2DCursor::update(enEntity& entity)
{
    geF44m& transform = entity.get3d().transform;
    position = transform.position();
    geF44m scaled = geF44m::identity;
    geF44m::scale(geF44m::identity, scale, scaled);
    scaled.setPosition(position);
    transform = scaled;
}
