#include "physics/vehicle/gaVehicleDrivetrain.h"

#include "physics/vehicle/gaVehicleEngine.h"
#include "physics/vehicle/gaVehicleWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Below this grip sum (N) the wheels are taken to be in the air.
constexpr float kMinimumGripSum = 100.0f;
constexpr float kLimitedSlipGain = 250.0f;
constexpr float kCentreShare = 0.5f;
constexpr int kFrontFirst = 0; // sources 0, 1: wheels 1, 0
constexpr int kRearFirst = 2;  // sources 2, 3: wheels 3, 2

float atLeastOne(float bias)
{
    return bias < 1.0f ? 1.0f / bias : bias;
}

// The sense that opposes the wheel's spin; +1 at rest.
float opposing(const gaVehicleWheel& wheel)
{
    return wheel.spinRate > 0.0f ? -1.0f : 1.0f;
}

// b / c, infinite when only c is 0 and 1 when both are equal, so a wheel
// at rest never makes the rule NaN.
float speedRatio(float b, float c)
{
    if (b == c)
        return 1.0f;
    if (c == 0.0f)
        return std::numeric_limits<float>::infinity();
    return b / c;
}
} // namespace

void gaVehicleDrivetrain::setFrontLSDBias(float bias)
{
    m_frontBias = atLeastOne(bias);
}

void gaVehicleDrivetrain::setRearLSDBias(float bias)
{
    m_rearBias = atLeastOne(bias);
}

void gaVehicleDrivetrain::setCentreLSDBias(float bias)
{
    m_centreBias = atLeastOne(bias);
}

void gaVehicleDrivetrain::attachWheels(gaVehicleWheel& wheel1, gaVehicleWheel& wheel0, gaVehicleWheel& wheel3,
                                       gaVehicleWheel& wheel2)
{
    m_frontAxle = std::make_unique<gaAxleGripSource>(wheel1, wheel0);
    m_rearAxle = std::make_unique<gaAxleGripSource>(wheel3, wheel2);
    m_wheels[0] = std::make_unique<gaWheelGripSource>(wheel1);
    m_wheels[1] = std::make_unique<gaWheelGripSource>(wheel0);
    m_wheels[2] = std::make_unique<gaWheelGripSource>(wheel3);
    m_wheels[3] = std::make_unique<gaWheelGripSource>(wheel2);
}

bool gaVehicleDrivetrain::clearSources()
{
    if (m_wheels[0] == nullptr)
        return false;
    for (auto& source : m_wheels)
    {
        source->totalTorque = 0.0f;
        source->brakeTorque = 0.0f;
    }
    return true;
}

void gaVehicleDrivetrain::update()
{
    if (!clearSources())
        return;
    distributeDrive();
    distributeBrakes();
    applyHandbrakes();
    writeWheelTorques();
}

void gaVehicleDrivetrain::updateBrakes()
{
    // The drive split adds to the totals only, so the brake-only torques
    // come out as update's.
    if (!clearSources())
        return;
    distributeBrakes();
    applyHandbrakes();
    writeBrakeTorques();
}

void gaVehicleDrivetrain::distributeDrive()
{
    float torque = m_engine != nullptr ? m_engine->drivetrainTorque : 0.0f;
    if (drivesFront())
        torque += m_wheels[0]->wheel->slopeTorque + m_wheels[1]->wheel->slopeTorque;
    if (drivesRear())
        torque += m_wheels[2]->wheel->slopeTorque + m_wheels[3]->wheel->slopeTorque;
    splitByDriveType(torque);
}

void gaVehicleDrivetrain::splitByDriveType(float torque)
{
    if (m_driveType == kAllWheels)
    {
        // The sources' own types: their grips are read without a virtual call.
        const auto [front, rear] = splitGrips(torque, m_centreBias, m_frontAxle->value(), m_rearAxle->value());
        splitOverAxle(front, m_frontBias, kFrontFirst);
        splitOverAxle(rear, m_rearBias, kRearFirst);
    }
    else if (m_driveType == kRearWheels)
    {
        splitOverAxle(torque, m_rearBias, kRearFirst);
        holdUndriven(kFrontFirst);
    }
    else
    {
        // Front drive, and an unknown drive type as well.
        splitOverAxle(torque, m_frontBias, kFrontFirst);
        holdUndriven(kRearFirst);
    }
}

void gaVehicleDrivetrain::splitOverAxle(float torque, float bias, int first)
{
    gaWheelGripSource& a = *m_wheels[static_cast<std::size_t>(first)];
    gaWheelGripSource& b = *m_wheels[static_cast<std::size_t>(first + 1)];
    const auto [shareA, shareB] = splitGrips(torque, bias, a.value(), b.value());
    a.totalTorque += shareA;
    b.totalTorque += shareB;
}

void gaVehicleDrivetrain::holdUndriven(int first)
{
    for (int i = first; i < first + 2; ++i)
    {
        gaWheelGripSource& source = *m_wheels[static_cast<std::size_t>(i)];
        const gaVehicleWheel& wheel = *source.wheel;
        source.totalTorque += opposing(wheel) * wheel.brakeTorque + wheel.slopeTorque;
    }
}

std::pair<float, float> gaVehicleDrivetrain::splitPair(float torque, float bias, const gaGripSource& a,
                                                       const gaGripSource& b)
{
    return splitGrips(torque, bias, a.value(), b.value());
}

std::pair<float, float> gaVehicleDrivetrain::splitGrips(float torque, float bias, float gA, float gB)
{
    const float sum = gA + gB;
    if (std::fabs(sum) < kMinimumGripSum)
        return {torque * 0.5f, torque * 0.5f};
    float tA = gA * torque / sum;
    float tB = gB * torque / sum;
    if (std::fabs(tB) > std::fabs(tA) && std::fabs(tB) > bias * std::fabs(tA))
    {
        tA = torque / (bias + 1.0f);
        tB = torque - torque / (bias + 1.0f);
    }
    if (std::fabs(tA) > std::fabs(tB) && std::fabs(tA) > bias * std::fabs(tB))
    {
        tB = torque / (bias + 1.0f);
        tA = torque - torque / (bias + 1.0f);
    }
    return {tB, tA};
}

void gaVehicleDrivetrain::distributeBrakes()
{
    float total = 0.0f;
    for (const auto& source : m_wheels)
        total += source->wheel->brakeTorque;
    for (int i = 0; i < kSourceCount; ++i)
    {
        gaWheelGripSource& source = *m_wheels[static_cast<std::size_t>(i)];
        const gaVehicleWheel& wheel = *source.wheel;
        const float axleShare = i < kRearFirst ? m_brakeBias : 1.0f - m_brakeBias;
        const float sign = opposing(wheel) * wheel.brakeTorque > 0.0f ? 1.0f : -1.0f;
        const float share = sign * total * axleShare * 0.5f;
        source.totalTorque += share;
        source.brakeTorque += share;
    }
}

void gaVehicleDrivetrain::applyHandbrakes()
{
    for (auto& source : m_wheels)
    {
        const float torque = opposing(*source->wheel) * source->wheel->handbrakeTorque;
        source->totalTorque += torque;
        source->brakeTorque += torque;
    }
}

void gaVehicleDrivetrain::writeWheelTorques()
{
    for (auto& source : m_wheels)
        source->wheel->wheelTorque = source->totalTorque;
    writeBrakeTorques();
}

void gaVehicleDrivetrain::writeBrakeTorques()
{
    for (auto& source : m_wheels)
        source->wheel->brakeOnlyTorque = source->brakeTorque;
}

bool gaVehicleDrivetrain::isDriven(const gaVehicleWheel& wheel) const
{
    if (m_driveType == kAllWheels)
        return true;
    return wheel.front ? m_driveType == kFrontWheels : m_driveType == kRearWheels;
}

float gaVehicleDrivetrain::lsdTorque(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const
{
    if (m_wheels[0] == nullptr || !isDriven(wheel))
        return 0.0f;
    const float axle = axleDifferential(wheel, partner);
    const float centre = m_driveType == kAllWheels ? centreDifferential(wheel, partner) : 0.0f;
    return wheel.radius * (axle + centre) * kLimitedSlipGain;
}

float gaVehicleDrivetrain::differential(float b, float c, float bias)
{
    if (bias >= std::max(speedRatio(b, c), speedRatio(c, b)))
        return 0.0f;
    const float hi = std::max(b, c);
    const float lo = std::min(b, c);
    if (b > 0.0f)
    {
        const float r = hi - bias * lo;
        return b > c ? -r : r;
    }
    const float r = lo - bias * hi;
    return b < c ? -r : r;
}

float gaVehicleDrivetrain::axleDifferential(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const
{
    return differential(wheel.spinRate, partner.spinRate, wheel.front ? m_frontBias : m_rearBias);
}

float gaVehicleDrivetrain::centreDifferential(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const
{
    const int other = wheel.front ? kRearFirst : kFrontFirst;
    const float own = wheel.spinRate + partner.spinRate;
    const float rest = m_wheels[static_cast<std::size_t>(other)]->wheel->spinRate +
                       m_wheels[static_cast<std::size_t>(other + 1)]->wheel->spinRate;
    return differential(own, rest, m_centreBias) * kCentreShare;
}
