#include "physics/vehicle/gaVehicleDrivetrain.h"

#include "physics/vehicle/gaVehicleEngine.h"
#include "physics/vehicle/gaVehicleWheel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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

// The rules of differential and splitGrips, here where the evaluation's own
// calls can take them inline.
// The speed ratio stays within the bias: no limited-slip torque.
bool withinBias(float b, float c, float bias)
{
    return bias >= std::max(speedRatio(b, c), speedRatio(c, b));
}

// The limited-slip torque once the ratio is past the bias.
float pastBias(float b, float c, float bias)
{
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

float limitedSlip(float b, float c, float bias)
{
    return withinBias(b, c, bias) ? 0.0f : pastBias(b, c, bias);
}

// (limitedSlip(b, c, bias), limitedSlip(c, b, bias)). Without a NaN speed
// the test is the same both ways round: it reads only the larger ratio's
// value (a NaN ratio comes only from ±infinite speeds of both signs, and
// then both are NaN), so it is taken once.
std::pair<float, float> limitedSlipBothWays(float b, float c, float bias)
{
    if (std::isnan(b) || std::isnan(c))
        return {limitedSlip(b, c, bias), limitedSlip(c, b, bias)};
    if (withinBias(b, c, bias))
        return {0.0f, 0.0f};
    return {pastBias(b, c, bias), pastBias(c, b, bias)};
}

inline std::pair<float, float> splitByGrip(float torque, float bias, float gA, float gB)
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
    m_wheels = {&wheel1, &wheel0, &wheel3, &wheel2};
}

float gaVehicleDrivetrain::grip(int source) const
{
    return m_wheels[static_cast<std::size_t>(source)]->gripLimit;
}

void gaVehicleDrivetrain::update()
{
    if (!attached())
        return;
    Torques torques;
    distributeDrive(torques);
    distributeBrakes(torques);
    applyHandbrakes(torques);
    for (int i = 0; i < kSourceCount; ++i)
        m_wheels[static_cast<std::size_t>(i)]->wheelTorque = torques.total[static_cast<std::size_t>(i)];
    writeBrakeTorques(torques);
}

void gaVehicleDrivetrain::updateBrakes()
{
    // The drive split adds to the totals only, so the brake-only torques
    // come out as update's.
    if (!attached())
        return;
    Torques torques;
    distributeBrakes(torques);
    applyHandbrakes(torques);
    writeBrakeTorques(torques);
}

void gaVehicleDrivetrain::distributeDrive(Torques& torques) const
{
    float torque = m_engine != nullptr ? m_engine->drivetrainTorque : 0.0f;
    if (drivesFront())
        torque += m_wheels[0]->slopeTorque + m_wheels[1]->slopeTorque;
    if (drivesRear())
        torque += m_wheels[2]->slopeTorque + m_wheels[3]->slopeTorque;
    splitByDriveType(torque, torques);
}

void gaVehicleDrivetrain::splitByDriveType(float torque, Torques& torques) const
{
    if (m_driveType == kAllWheels)
    {
        // Each axle's grip is its two wheels' together.
        const auto [front, rear] =
            splitByGrip(torque, m_centreBias, grip(kFrontFirst) + grip(kFrontFirst + 1), grip(kRearFirst) + grip(kRearFirst + 1));
        splitOverAxle(front, m_frontBias, kFrontFirst, torques);
        splitOverAxle(rear, m_rearBias, kRearFirst, torques);
    }
    else if (m_driveType == kRearWheels)
    {
        splitOverAxle(torque, m_rearBias, kRearFirst, torques);
        holdUndriven(kFrontFirst, torques);
    }
    else
    {
        // Front drive, and an unknown drive type as well.
        splitOverAxle(torque, m_frontBias, kFrontFirst, torques);
        holdUndriven(kRearFirst, torques);
    }
}

void gaVehicleDrivetrain::splitOverAxle(float torque, float bias, int first, Torques& torques) const
{
    const auto a = static_cast<std::size_t>(first);
    const auto [shareA, shareB] = splitByGrip(torque, bias, grip(first), grip(first + 1));
    torques.total[a] += shareA;
    torques.total[a + 1] += shareB;
}

void gaVehicleDrivetrain::holdUndriven(int first, Torques& torques) const
{
    for (int i = first; i < first + 2; ++i)
    {
        const gaVehicleWheel& wheel = *m_wheels[static_cast<std::size_t>(i)];
        torques.total[static_cast<std::size_t>(i)] += opposing(wheel) * wheel.brakeTorque + wheel.slopeTorque;
    }
}

std::pair<float, float> gaVehicleDrivetrain::splitPair(float torque, float bias, const gaGripSource& a,
                                                       const gaGripSource& b)
{
    return splitGrips(torque, bias, a.value(), b.value());
}

std::pair<float, float> gaVehicleDrivetrain::splitGrips(float torque, float bias, float gA, float gB)
{
    return splitByGrip(torque, bias, gA, gB);
}

bool gaVehicleDrivetrain::noWheelHas(float gaVehicleWheel::*torque) const
{
    std::uint32_t bits = 0;
    for (const gaVehicleWheel* wheel : m_wheels)
        bits |= std::bit_cast<std::uint32_t>(wheel->*torque);
    return bits == 0;
}

void gaVehicleDrivetrain::distributeBrakes(Torques& torques) const
{
    // The totals and brake-only torques start at +0 and only gather sums, so
    // none is -0 and adding a zero of either sign keeps it. With every brake
    // torque +0, and a finite bias, each share is such a zero.
    if (noWheelHas(&gaVehicleWheel::brakeTorque) && std::isfinite(m_brakeBias))
        return;
    float total = 0.0f;
    for (const gaVehicleWheel* wheel : m_wheels)
        total += wheel->brakeTorque;
    for (int i = 0; i < kSourceCount; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        const gaVehicleWheel& wheel = *m_wheels[k];
        const float axleShare = i < kRearFirst ? m_brakeBias : 1.0f - m_brakeBias;
        const float sign = opposing(wheel) * wheel.brakeTorque > 0.0f ? 1.0f : -1.0f;
        const float share = sign * total * axleShare * 0.5f;
        torques.total[k] += share;
        torques.brake[k] += share;
    }
}

void gaVehicleDrivetrain::applyHandbrakes(Torques& torques) const
{
    // Each torque would be ±1 times +0, a zero (see distributeBrakes).
    if (noWheelHas(&gaVehicleWheel::handbrakeTorque))
        return;
    for (int i = 0; i < kSourceCount; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        const float torque = opposing(*m_wheels[k]) * m_wheels[k]->handbrakeTorque;
        torques.total[k] += torque;
        torques.brake[k] += torque;
    }
}

void gaVehicleDrivetrain::writeBrakeTorques(const Torques& torques) const
{
    for (int i = 0; i < kSourceCount; ++i)
        m_wheels[static_cast<std::size_t>(i)]->brakeOnlyTorque = torques.brake[static_cast<std::size_t>(i)];
}

bool gaVehicleDrivetrain::isDriven(const gaVehicleWheel& wheel) const
{
    if (m_driveType == kAllWheels)
        return true;
    return wheel.front ? m_driveType == kFrontWheels : m_driveType == kRearWheels;
}

float gaVehicleDrivetrain::lsdTorque(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const
{
    if (!attached() || !isDriven(wheel))
        return 0.0f;
    const float axle = axleDifferential(wheel, partner);
    const float centre = m_driveType == kAllWheels ? centreDifferential(wheel, partner) : 0.0f;
    return wheel.radius * (axle + centre) * kLimitedSlipGain;
}

std::pair<float, float> gaVehicleDrivetrain::lsdTorques(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const
{
    // Both wheels of one axle, whose speeds add the same either way round
    // unless one is NaN.
    const float own = wheel.spinRate + partner.spinRate;
    if (wheel.front != partner.front || std::isnan(own))
        return {lsdTorque(wheel, partner), lsdTorque(partner, wheel)};
    if (!attached() || !isDriven(wheel))
        return {0.0f, 0.0f};
    const auto [axle, partnerAxle] =
        limitedSlipBothWays(wheel.spinRate, partner.spinRate, wheel.front ? m_frontBias : m_rearBias);
    const float centre = m_driveType == kAllWheels ? centreDifferential(wheel, partner) : 0.0f;
    return {wheel.radius * (axle + centre) * kLimitedSlipGain, partner.radius * (partnerAxle + centre) * kLimitedSlipGain};
}

float gaVehicleDrivetrain::differential(float b, float c, float bias)
{
    return limitedSlip(b, c, bias);
}

float gaVehicleDrivetrain::axleDifferential(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const
{
    return limitedSlip(wheel.spinRate, partner.spinRate, wheel.front ? m_frontBias : m_rearBias);
}

float gaVehicleDrivetrain::centreDifferential(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const
{
    const int other = wheel.front ? kRearFirst : kFrontFirst;
    const float own = wheel.spinRate + partner.spinRate;
    const float rest = m_wheels[static_cast<std::size_t>(other)]->spinRate +
                       m_wheels[static_cast<std::size_t>(other + 1)]->spinRate;
    return limitedSlip(own, rest, m_centreBias) * kCentreShare;
}
