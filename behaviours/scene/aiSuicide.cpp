/*
 * Compares the countdown before it is decremented: 1 kills, 0 goes on to -1.
 */
#include "behaviours/scene/aiSuicide.h"

#include "framework/entities/enEntity.h"

void aiSuicide::update(enEntity& entity)
{
    if (m_countdown-- == 1)
        entity.kill();
}
