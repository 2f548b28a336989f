/*
 * Turns keypad input into two angles and a distance, and rebuilds the camera around the entity
 * from them on each update. The rotation and distance fields are both parameters and live state,
 * so writeParams stores whatever view the keys have reached.
 */
#include "behaviours/cameras/aiOrbitCamera.h"

#include "core/graphics/enCamera.h"
#include "core/services/enInputDevices.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kAiOrbitCameraSpeedKey = "Speed";
constexpr const char* kRotationKey = "Rotation";
constexpr const char* kDistanceKey = "Distance";
constexpr const char* kZoomSpeedKey = "Zoom speed";

constexpr float kResetDistance = 10.0f;
}

aiOrbitCamera::aiOrbitCamera()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiOrbitCamera::create() const
{
    return std::make_unique<aiOrbitCamera>();
}

std::unique_ptr<enXmlElement> aiOrbitCamera::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kAiOrbitCameraSpeedKey, step);
    node.setVector3(kRotationKey, rotation);
    node.setFloat(kDistanceKey, distance);
    node.setFloat(kZoomSpeedKey, zoomSpeed);
    return element;
}

void aiOrbitCamera::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kAiOrbitCameraSpeedKey, step);
    node.getVector3(kRotationKey, rotation);
    node.getFloat(kDistanceKey, distance);
    node.getFloat(kZoomSpeedKey, zoomSpeed);
}

geF44m aiOrbitCamera::orientation() const
{
    geF44m pitch;
    geF44m yaw;
    pitch.setRotation(geF3v::unitX, rotation.x);
    yaw.setRotation(geF3v::unitY, rotation.y);
    geF44m turned;
    geF44m::mul(pitch, yaw, turned);
    // Removes rounding from the product, so row 2 has length 1 and multiplying it by the distance
    // gives that true distance. Built afresh from the angles each time, the matrix gathers no
    // drift.
    turned.orthonormalise();
    return turned;
}

void aiOrbitCamera::applyToCamera() const
{
    enCamera* record = getRecord();
    if (!record)
        return;
    geF44m view = orientation();
    view.setPosition(view.row(2) * -distance);
    record->current = view;
}

void aiOrbitCamera::start(enEntity&)
{
    applyToCamera();
}

void aiOrbitCamera::update(enEntity& entity)
{
    enKeyboard& keys = enInputDevices::instance().getKeyboard();
    // Each test stands alone, so two directions can be held together and opposite keys cancel out.
    // The steps are per update, not per second.
    if (keys.isKeypadDigitHeld(4))
        rotation.y += step;
    if (keys.isKeypadDigitHeld(6))
        rotation.y -= step;
    if (keys.isKeypadDigitHeld(8))
        rotation.x += step;
    if (keys.isKeypadDigitHeld(2))
        rotation.x -= step;
    if (keys.isKeypadMinusHeld())
        distance -= zoomSpeed;
    if (keys.isKeypadPlusHeld())
        distance += zoomSpeed;
    // Comes after the held keys, so a reset overrides whatever they added in the same update.
    if (keys.isKeypadDigitPressed(0))
    {
        distance = kResetDistance;
        rotation.x = 0.0f;
        rotation.y = 0.0f;
    }
    // Checked only after the keys, so angles and distance still change while there is no camera
    // record.
    enCamera* record = getRecord();
    if (!record)
        return;
    geF44m view = orientation();
    // Added to the entity's position, so the orbit follows it as it moves; the entity's own
    // rotation plays no part.
    view.setPosition(entity.get3d().transform.position() + view.row(2) * distance);
    record->current = view;
}
