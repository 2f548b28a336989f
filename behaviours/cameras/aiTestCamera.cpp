/*
 * Flies a free camera from the keyboard by editing the camera record's matrix in place, so the
 * record itself carries the view from one update to the next. start() puts it at the entity with a
 * 45 degree yaw; after that the entity is not consulted. Each update() turns first and then moves
 * along the turned axes.
 */
#include "behaviours/cameras/aiTestCamera.h"

#include "core/graphics/enCamera.h"
#include "core/services/enInputDevices.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

#include <numbers>

namespace
{
constexpr const char* kAiTestCameraSpeedKey = "Speed";
constexpr const char* kFovKey = "FOV";

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kStartYaw = 45.0f * kDegree;
// Per update, so a held key makes a quarter turn in 45 updates.
constexpr float kTurn = 2.0f * kDegree;

// The orientation turned about a world axis, re-squared; the position stays.
void turn(geF44m& view, const geF3v& axis, float angle)
{
    geF44m rotation;
    rotation.setRotation(axis, angle);
    // The product can swing the position about the origin as well, so it is saved and put back.
    // The axis is read before the view is written, which lets callers pass one of the view's own
    // rows.
    const geF3v position = view.position();
    geF44m::mul(view, rotation, view);
    view.setPosition(position);
    view.orthonormalise();
}
}

aiTestCamera::aiTestCamera()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiTestCamera::create() const
{
    return std::make_unique<aiTestCamera>();
}

std::unique_ptr<enXmlElement> aiTestCamera::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kAiTestCameraSpeedKey, speed);
    node.setFloat(kFovKey, fieldOfView);
    return element;
}

void aiTestCamera::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kAiTestCameraSpeedKey, speed);
    node.getFloat(kFovKey, fieldOfView);
}

void aiTestCamera::start(enEntity& entity)
{
    enCamera* record = getRecord();
    if (!record)
        return;
    geF44m view;
    view.setRotation(geF3v::unitY, kStartYaw);
    view.setPosition(entity.get3d().transform.position());
    record->current = view;
}

void aiTestCamera::update(enEntity&)
{
    enCamera* record = getRecord();
    if (!record)
        return;
    record->fieldOfView = fieldOfView;
    geF44m& view = record->current;
    enKeyboard& keys = enInputDevices::instance().getKeyboard();
    if (keys.isLeftHeld())
        turn(view, geF3v::unitY, -kTurn);
    if (keys.isRightHeld())
        turn(view, geF3v::unitY, kTurn);
    // Pitch uses the view's own side axis, whereas yaw uses the world's vertical.
    if (keys.isUpHeld())
        turn(view, view.row(0), kTurn);
    if (keys.isDownHeld())
        turn(view, view.row(0), -kTurn);

    geF3v position = view.position();
    // Row 2 points backward, so moving forward subtracts it. Keys add up: Q with keypad 8 moves
    // about 0.42 at speed 0.3.
    if (keys.isCharHeld('Q'))
        position -= view.row(2) * speed;
    if (keys.isCharHeld('A'))
        position += view.row(2) * speed;
    if (keys.isKeypadDigitHeld(8))
        position += view.row(1) * speed;
    if (keys.isKeypadDigitHeld(2))
        position -= view.row(1) * speed;
    if (keys.isKeypadDigitHeld(4))
        position -= view.row(0) * speed;
    if (keys.isKeypadDigitHeld(6))
        position += view.row(0) * speed;
    view.setPosition(position);
    // Comes last so that it overrides this update's turns and moves.
    if (keys.isHomePressed())
        view = geF44m::identity;
}
