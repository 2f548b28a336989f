/*
 * Picks the list's marker nearest the car as the standing place, and asks the camera record for a
 * cut when that choice changes.
 */
#include "behaviours/cameras/aiMarkerListCamera.h"

#include "core/graphics/enCamera.h"
#include "framework/entities/enMarkerPath.h"

aiMarkerListCamera::aiMarkerListCamera()
    : aiMarkerCameraBase(kClassName)
{
}

std::unique_ptr<enAI> aiMarkerListCamera::create() const
{
    return std::make_unique<aiMarkerListCamera>();
}

geF3v aiMarkerListCamera::place(const enMarkerList& list, const geF3v& carPosition)
{
    enMarkerPath path;
    path.setList(&list);
    const geF3v marker = path.nearestMarker(carPosition);
    // Markers are compared by position, so a switch between two at the same spot makes no cut.
    if (!(marker == m_previousMarker))
    {
        if (enCamera* record = getRecord())
            record->snapCount = kCutSteps;
    }
    m_previousMarker = marker;
    m_static.cameraIndex = cameraIndex;
    return marker;
}
