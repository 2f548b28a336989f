/*
 * Mounts a camera rigidly on its entity at an offset along the entity's own heading, up and side
 * axes. start turns a camera type from 0 to 5 into offsets measured on the model's bounds and then
 * places the camera at once; other types keep the offsets they have, such as those from
 * readParams. update places the camera from the entity's transform each step, and first goes back
 * through start when a preset is pending.
 */
#include "behaviours/cameras/aiFixedCamera.h"

#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"
#include "render/model/wsDxModelBounds.h"

#include <cmath>

namespace
{
constexpr const char* kTypeKey = "Camera Type";
constexpr const char* kForwardKey = "Dist";
constexpr const char* kUpKey = "Up";
constexpr const char* kRightKey = "Right";
constexpr const char* kInvertKey = "InvertLook";
constexpr const char* kFlattenKey = "Flatten Dir";
constexpr const char* kAiFixedCameraCameraKey = "CameraID";

constexpr float kHeightUnit = 0.01f; // of the model's height
constexpr float kBonnetInset = 0.12f;
constexpr float kRearInset = 0.1f;
constexpr float kWheelBack = 0.6f;
constexpr float kWheelUp = 0.5f;
constexpr float kWheelOut = 0.9f;
constexpr float kBumperBack = 0.3f;
constexpr float kBumperUp = 0.2f;
}

aiFixedCamera::aiFixedCamera()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiFixedCamera::create() const
{
    return std::make_unique<aiFixedCamera>();
}

std::unique_ptr<enXmlElement> aiFixedCamera::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kTypeKey, cameraType);
    node.setFloat(kForwardKey, forward);
    node.setFloat(kUpKey, up);
    node.setFloat(kRightKey, right);
    node.setBool(kInvertKey, invertLook);
    node.setBool(kFlattenKey, flattenDirection);
    node.setInt(kAiFixedCameraCameraKey, cameraIndex);
    return element;
}

void aiFixedCamera::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kTypeKey, cameraType);
    node.getFloat(kForwardKey, forward);
    node.getFloat(kUpKey, up);
    node.getFloat(kRightKey, right);
    node.getBool(kInvertKey, invertLook);
    node.getBool(kFlattenKey, flattenDirection);
    node.getInt(kAiFixedCameraCameraKey, cameraIndex);
}

void aiFixedCamera::start(enEntity& entity)
{
    // Cleared before the update call at the end, which would otherwise call start again without
    // end.
    presetPending = false;
    wsDxModelBounds box;
    // A part without bounds leaves the default box in use, and the presets are then computed from
    // that.
    if (const wsDxModelBounds* bounds = entity.get3d().getBounds())
        box = *bounds;
    const geF3v& lo = box.boxMinimum;
    const geF3v& hi = box.boxMaximum;
    const float halfLength = std::fabs(hi.z - lo.z) * 0.5f;
    // One hundredth of the model's height, so the factors below are percentages: 25 on a model 1.5
    // high gives 0.375.
    const float heightUnit = std::fabs(hi.y - lo.y) * kHeightUnit;

    switch (cameraType)
    {
    case 0: // bonnet
        // Offsets count from the entity's origin: a model 4 long puts the eye 2 - 0.12 = 1.88
        // ahead of it.
        forward = halfLength - kBonnetInset;
        up = hi.y - 5.0f * heightUnit;
        right = 0.0f;
        break;
    case 1: // nose
        forward = halfLength - kBonnetInset;
        up = 25.0f * heightUnit;
        right = 0.0f;
        break;
    case 2: // rear, looking back
        forward = -(halfLength - kRearInset);
        up = 50.0f * heightUnit;
        right = 0.0f;
        break;
    case 3: // left wheel
        forward = -kWheelBack;
        up = kWheelUp;
        // Out past the side of the box: a minimum x of -0.8 gives -1.7.
        right = lo.x - kWheelOut;
        break;
    case 4: // right wheel
        forward = -kWheelBack;
        up = kWheelUp;
        right = hi.x + kWheelOut;
        break;
    case 5: // roof
        forward = -kBumperBack;
        up = hi.y + kBumperUp;
        right = 0.0f;
        break;
    default:
        break;
    }
    // Presets also overwrite both look flags, whatever the parameters said. The range has to match
    // the cases above, so a new preset must widen it.
    if (cameraType >= 0 && cameraType <= 5)
    {
        invertLook = cameraType == 2;
        flattenDirection = false;
    }
    update(entity);
}

void aiFixedCamera::update(enEntity& entity)
{
    if (editorsOpen())
        return;
    if (presetPending)
    {
        // start calls update itself, so the camera is still placed in this step; going on would
        // only place it twice.
        start(entity);
        return;
    }
    const geF44m& transform = entity.get3d().transform;
    const geF3v side = transform.row(0);
    const geF3v carUp = transform.row(1);
    geF3v heading = transform.row(2);
    // The flattened heading is not normalised again, so on a slope the forward offset shrinks with
    // its level part.
    if (flattenDirection)
        heading.y = 0.0f;
    const geF3v eye = transform.row(3) + heading * forward + carUp * up + side * right;
    const geF3v look = invertLook ? -heading : heading;
    // The entity's up axis is passed on, so the camera rolls with it.
    writeLookAt(eye, eye + look, carUp);
}
