/*
 * Moves a point, turns three angles and pulses a scale, one step per call to advance. setUp has to
 * follow read, because it starts the scale from the minimum that was read. rotationMatrix combines
 * angles and scale but leaves out the moving point, which the caller sets as the position. The
 * speeds also carry the direction, so write stores whatever sign they have at that moment.
 */
#include "behaviours/scene/aiItemMotion.h"

#include "core/broker/enParamNode.h"

namespace
{
constexpr const char* kScaleKey = "Scale";
constexpr const char* kScaleMinKey = "Scale MIN";
constexpr const char* kScaleMaxKey = "Scale MAX";
constexpr const char* kScaleSpeedKey = "Scale Speed";
constexpr const char* kAiItemMotionSpeedKey = "Speed";
constexpr const char* kRotationSpeedKey = "Rotation Speed";
constexpr const char* kMinBoundsKey = "Min Bounds";
constexpr const char* kMaxBoundsKey = "Max Bounds";

// Steps first and turns afterwards, so the value passes a limit before coming back: with upper 10,
// value 9.5 and speed 1 it reaches 10.5, turns, and is at 9.5 on the next call.
void bounce(float& value, float& speed, float upper)
{
    value += speed;
    if (value > upper)
        speed = -speed;
    if (value < 0.0f)
        speed = -speed;
}
}

void aiItemMotion::write(enParamNode& node) const
{
    node.setFloat(kScaleKey, scale);
    node.setFloat(kScaleMinKey, scaleMin);
    node.setFloat(kScaleMaxKey, scaleMax);
    node.setFloat(kScaleSpeedKey, scaleSpeed);
    node.setVector3(kAiItemMotionSpeedKey, speed);
    node.setVector3(kRotationSpeedKey, rotationSpeed);
    node.setVector3(kMinBoundsKey, minBounds);
    node.setVector3(kMaxBoundsKey, maxBounds);
}

void aiItemMotion::read(const enParamNode& node)
{
    // "Scale" is not read: the pulse starts at its minimum.
    node.getFloat(kScaleMinKey, scaleMin);
    node.getFloat(kScaleMaxKey, scaleMax);
    node.getFloat(kScaleSpeedKey, scaleSpeed);
    node.getVector3(kAiItemMotionSpeedKey, speed);
    node.getVector3(kRotationSpeedKey, rotationSpeed);
    node.getVector3(kMinBoundsKey, minBounds);
    node.getVector3(kMaxBoundsKey, maxBounds);
}

void aiItemMotion::setUp(const geF3v& position)
{
    // The owner tests this flag to run the set-up only once.
    started = true;
    startPosition = position;
    movingPoint = position;
    scale = scaleMin;
}

geF44m aiItemMotion::rotationMatrix(float angleX, float angleY, float angleZ) const
{
    geF44m matrix = geF44m::identity;
    const geF3v axes[3] = {geF3v::unitX, geF3v::unitY, geF3v::unitZ};
    const float turns[3] = {angleX, angleY, angleZ};
    for (int i = 0; i < 3; ++i)
    {
        geF44m rotation;
        rotation.setRotation(axes[i], turns[i]);
        geF44m product;
        // The result is built in a separate matrix because the running one is still an input here.
        geF44m::mul(matrix, rotation, product);
        matrix = product;
    }
    geF44m scaled = matrix;
    geF44m::scale(matrix, scale, scaled);
    return scaled;
}

void aiItemMotion::advance()
{
    angles += rotationSpeed;
    bounce(movingPoint.x, speed.x, maxBounds.x);
    bounce(movingPoint.y, speed.y, maxBounds.y);
    bounce(movingPoint.z, speed.z, maxBounds.z);
    scale += scaleSpeed;
    // The maximum turns the pulse when reached, the minimum only when passed: with limits 1 and 2
    // and speed 0.5 the scale runs 1.5, 2, 1.5, 1, 0.5 and then rises again.
    if (scale >= scaleMax)
        scaleSpeed = -scaleSpeed;
    // The test against zero turns the pulse even when the minimum is zero or negative.
    if (scale < scaleMin || scale <= 0.0f)
        scaleSpeed = -scaleSpeed;
}
