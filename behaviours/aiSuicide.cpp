/*
 * Kills its entity on the update that finds the countdown at 1, so a count of 3 kills on the third
 * update.
 */
#include "behaviours/aiSuicide.h"

#include "framework/enEntity.h"

void aiSuicide::update(enEntity& entity)
{
    if (m_countdown-- == 1)
        entity.kill();
}
