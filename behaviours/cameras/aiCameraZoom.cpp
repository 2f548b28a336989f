/*
 * Steps a camera's field of view by a fixed change on each update in which the entity is nearer to
 * the camera than the trigger distance. start sets the field of view to one of the limits, and
 * from then on the record itself holds the current value. In continual mode update flips zoomIn at
 * the limits; that is the same field writeParams saves, so saved data holds the direction of the
 * moment.
 */
#include "behaviours/cameras/aiCameraZoom.h"

#include "core/graphics/enCamera.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

namespace
{
// These spellings are the names used in saved data, so altering one would stop readParams from
// finding values written earlier.
constexpr const char* kTriggerKey = "TrigerDistance";
constexpr const char* kAiCameraZoomMaxKey = "Max Fov";
constexpr const char* kAiCameraZoomMinKey = "Min Fov";
constexpr const char* kChangeKey = "Fov Change";
constexpr const char* kZoomInKey = "Zoom In";
constexpr const char* kContinualKey = "Zoom Continual";
constexpr const char* kAiCameraZoomCameraKey = "CameraID";
}

aiCameraZoom::aiCameraZoom()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiCameraZoom::create() const
{
    return std::make_unique<aiCameraZoom>();
}

std::unique_ptr<enXmlElement> aiCameraZoom::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kTriggerKey, triggerDistance);
    node.setFloat(kAiCameraZoomMaxKey, maxFieldOfView);
    node.setFloat(kAiCameraZoomMinKey, minFieldOfView);
    node.setFloat(kChangeKey, fieldOfViewChange);
    node.setBool(kZoomInKey, zoomIn);
    node.setBool(kContinualKey, zoomContinual);
    node.setInt(kAiCameraZoomCameraKey, cameraIndex);
    return element;
}

void aiCameraZoom::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kTriggerKey, triggerDistance);
    node.getFloat(kAiCameraZoomMaxKey, maxFieldOfView);
    node.getFloat(kAiCameraZoomMinKey, minFieldOfView);
    node.getFloat(kChangeKey, fieldOfViewChange);
    node.getBool(kZoomInKey, zoomIn);
    node.getBool(kContinualKey, zoomContinual);
    node.getInt(kAiCameraZoomCameraKey, cameraIndex);
}

void aiCameraZoom::start(enEntity&)
{
    if (enCamera* record = getRecord())
        record->fieldOfView = zoomIn ? minFieldOfView : maxFieldOfView;
}

void aiCameraZoom::update(enEntity& entity)
{
    enCamera* record = getRecord();
    if (editorsOpen() || record == nullptr)
        return;
    const float distance = (entity.get3d().transform.row(3) - record->current.row(3)).length();
    // Written as a negation so that a NaN distance also leaves the field of view alone.
    if (!(distance < triggerDistance))
        return;
    const float next = zoomIn ? record->fieldOfView - fieldOfViewChange : record->fieldOfView + fieldOfViewChange;
    // A step that would reach or pass a limit is not stored. With limits 10 and 90 and a change of
    // 0.5, widening stops at 89.5 because 90 is not below 90; in continual mode that step only
    // flips zoomIn, and the next one gives 89.
    if (next > minFieldOfView)
    {
        if (next < maxFieldOfView)
            record->fieldOfView = next;
        else if (zoomContinual)
            zoomIn = true;
    }
    else if (zoomContinual)
    {
        zoomIn = false;
    }
}
