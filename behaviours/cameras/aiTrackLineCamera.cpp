/*
 * Supplies the marker camera base with its place: the point on the marker path nearest the car,
 * searched afresh on each call.
 */
#include "behaviours/cameras/aiTrackLineCamera.h"

#include "framework/entities/enMarkerPath.h"

aiTrackLineCamera::aiTrackLineCamera()
    : aiMarkerCameraBase(kClassName)
{
}

std::unique_ptr<enAI> aiTrackLineCamera::create() const
{
    return std::make_unique<aiTrackLineCamera>();
}

geF3v aiTrackLineCamera::place(const enMarkerList& list, const geF3v& carPosition)
{
    enMarkerPath path;
    path.setList(&list);
    return path.nearestPoint(carPosition);
}
