/*
 * Each update turns the held arrow keys into one step of the part's translation row and logs the
 * result, leaving early without a part or a step.
 */
#include "behaviours/screen/aiPlace2d.h"

#include "core/services/enInputDevices.h"
#include "core/text/enLog.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

void aiPlace2d::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    enKeyboard& keys = enInputDevices::instance().getKeyboard();
    // Right wins when both are held, as down does below.
    const float dx = keys.isRightHeld() ? kStep : keys.isLeftHeld() ? -kStep : 0.0f;
    const float dy = keys.isDownHeld() ? -kStep : keys.isUpHeld() ? kStep : 0.0f;
    if (dx == 0.0f && dy == 0.0f)
        return;
    part->matrix.m[3][0] += dx;
    part->matrix.m[3][1] += dy;
    logPrintf("x %f y %f\n", static_cast<double>(part->matrix.m[3][0]), static_cast<double>(part->matrix.m[3][1]));
}
