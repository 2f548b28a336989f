/*
 * Watches the entity from a fixed offset beside it.
 */
#include "behaviours/cameras/aiWheelCam.h"

#include "framework/entities/enEntity.h"

namespace
{
constexpr float kSideDistance = 6.0f;
constexpr float kHeight = 1.0f;
}

aiWheelCam::aiWheelCam()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiWheelCam::create() const
{
    return std::make_unique<aiWheelCam>();
}

void aiWheelCam::update(enEntity& entity)
{
    if (editorsOpen())
        return;
    const geF44m& transform = entity.get3d().transform;
    const geF3v target = transform.position();
    // Both offsets follow the entity's own axes, 6 units against row 0 and 1 along row 1, so the
    // eye tilts with it.
    const geF3v eye = target - transform.row(0) * kSideDistance + transform.row(1) * kHeight;
    writeLookAt(eye, target);
}
