/*
 * Holds the camera at a fixed position and aims it either at the entity or along a stored
 * direction, with an offset added to the target. When capture is set, start() replaces position
 * and direction with those of the camera record, and update() then works from them. These are the
 * same fields writeParams() saves, so a captured view is what gets written afterwards.
 */
#include "behaviours/cameras/aiStaticCamera.h"

#include "core/graphics/enCamera.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kPositionKey = "Position";
constexpr const char* kOffsetKey = "Target Offset";
constexpr const char* kDirectionKey = "Direction";
constexpr const char* kUseEntityKey = "Use enPos as Target";
constexpr const char* kAiStaticCameraCameraKey = "CameraID";
}

aiStaticCamera::aiStaticCamera()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiStaticCamera::create() const
{
    return std::make_unique<aiStaticCamera>();
}

std::unique_ptr<enXmlElement> aiStaticCamera::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setVector3(kPositionKey, position);
    node.setVector3(kOffsetKey, targetOffset);
    node.setVector3(kDirectionKey, direction);
    node.setBool(kUseEntityKey, useEntityPosition);
    node.setInt(kAiStaticCameraCameraKey, cameraIndex);
    return element;
}

void aiStaticCamera::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getVector3(kPositionKey, position);
    node.getVector3(kOffsetKey, targetOffset);
    node.getVector3(kDirectionKey, direction);
    node.getBool(kUseEntityKey, useEntityPosition);
    node.getInt(kAiStaticCameraCameraKey, cameraIndex);
}

void aiStaticCamera::start(enEntity&)
{
    // Without capture, the position and direction from the parameters or the owner stand.
    if (!capture)
        return;
    if (const enCamera* record = getRecord())
    {
        position = record->current.row(3);
        // The backward axis as stored: a captured camera that does not look
        // at its entity faces away from the captured view.
        direction = record->current.row(2);
    }
}

void aiStaticCamera::update(enEntity& entity)
{
    if (editorsOpen())
        return;
    // The length of direction matters once there is an offset: with direction (1, 0, 0) an offset
    // of (0, 1, 0) tilts the view 45 degrees, with (10, 0, 0) only about 6.
    geF3v target = useEntityPosition ? entity.get3d().transform.row(3) : position + direction;
    target += targetOffset;
    writeLookAt(position, target);
}
