/*
 * Gives camera behaviours access to one record of the camera set and converts look-at frames to
 * the camera's form, in which the view runs along -row 2.
 */
#include "behaviours/cameras/aiCamera.h"

#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"

aiCamera::aiCamera(const char* className)
    : enAI(enName(className)), m_editorsOpenKey(kEditorsOpenKey)
{
}

enCamera* aiCamera::getRecord() const
{
    if (cameraIndex < 0 || cameraIndex >= enCameraManager::kCameraCount)
        return nullptr;
    return &enCameraManager::instance().getCamera(cameraIndex);
}

bool aiCamera::editorsOpen() const
{
    return enBroker::instance().getInt(m_editorsOpenKey) > 0;
}

void aiCamera::writeLookAt(const geF3v& eye, const geF3v& target, const geF3v& up) const
{
    if (enCamera* record = getRecord())
        record->current = cameraLookAt(eye, target, up);
}

geF44m cameraLookAt(const geF3v& eye, const geF3v& target, const geF3v& up)
{
    geF44m frame;
    buildLookAtMatrix44(eye, target, up, frame);
    // Negating two rows rather than one keeps the frame's handedness, since the determinant
    // changes sign twice.
    frame.setRow(0, -frame.row(0));
    frame.setRow(2, -frame.row(2));
    return frame;
}

geF3v viewDirection(const geF44m& camera)
{
    return -camera.row(2);
}
