#pragma once
// Turns the torque the gearbox sends, and the wheels' brake and handbrake
// torques, into each wheel's total and brake-only torque. Drive torque is
// split between axles and between the wheels of an axle by grip, the ratio
// of shares capped by the limited-slip biases; driven wheels also get a
// torque against speed differences. Runs in every force evaluation and
// allocates nothing there.

#include "physics/vehicle/gaGripSource.h"

#include <array>
#include <cstdint>
#include <utility>

class gaVehicleEngine;
class gaVehicleWheel;

class gaVehicleDrivetrain
{
public:
    static constexpr std::int32_t kAllWheels = 0;
    static constexpr std::int32_t kFrontWheels = 1;
    static constexpr std::int32_t kRearWheels = 2;
    static constexpr std::int32_t kUnset = -1;
    // Sources in this order: the vehicle's wheels 1, 0, 3, 2.
    static constexpr int kSourceCount = 4;

    // A bias below 1 is kept as its reciprocal, so each is at least 1.
    void setFrontLSDBias(float bias);
    void setRearLSDBias(float bias);
    void setCentreLSDBias(float bias);
    void setBrakeBias(float bias) { m_brakeBias = bias; }
    void setDriveType(std::int32_t type) { m_driveType = type; }
    void attachWheels(gaVehicleWheel& wheel1, gaVehicleWheel& wheel0, gaVehicleWheel& wheel3, gaVehicleWheel& wheel2);
    void setEngine(const gaVehicleEngine* engine) { m_engine = engine; }

    // Rebuilds every wheel's total and brake-only torque.
    void update();
    // Rebuilds only the brake-only torques, as update leaves them: all that a
    // primed evaluation reads, the totals being rebuilt before any use.
    void updateBrakes();
    // The limited-slip torque for a wheel against its axle partner (N·m).
    float lsdTorque(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const;
    // (lsdTorque(wheel, partner), lsdTorque(partner, wheel)), bit for bit,
    // with the terms the two share worked out once.
    std::pair<float, float> lsdTorques(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const;

    // (share for A, share for B): each takes the share worked out from the
    // other's grip, so the one with less grip gets more, up to bias times.
    static std::pair<float, float> splitPair(float torque, float bias, const gaGripSource& a, const gaGripSource& b);
    // The same split for the grips gA of A and gB of B.
    static std::pair<float, float> splitGrips(float torque, float bias, float gA, float gB);
    // Limited-slip rule: 0 while the speed ratio stays within the bias.
    static float differential(float b, float c, float bias);

    std::int32_t driveType() const { return m_driveType; }
    float frontBias() const { return m_frontBias; }
    float rearBias() const { return m_rearBias; }
    float centreBias() const { return m_centreBias; }
    float brakeBias() const { return m_brakeBias; }

private:
    // The total and brake-only torques gathered for each source in one
    // update, from zero.
    struct Torques
    {
        std::array<float, kSourceCount> total{};
        std::array<float, kSourceCount> brake{};
    };

    bool attached() const { return m_wheels[0] != nullptr; }
    bool drivesFront() const { return m_driveType == kAllWheels || m_driveType == kFrontWheels; }
    bool drivesRear() const { return m_driveType == kAllWheels || m_driveType == kRearWheels; }
    bool isDriven(const gaVehicleWheel& wheel) const;
    float grip(int source) const;
    void distributeDrive(Torques& torques) const;
    void splitByDriveType(float torque, Torques& torques) const;
    void splitOverAxle(float torque, float bias, int first, Torques& torques) const;
    void holdUndriven(int first, Torques& torques) const;
    // Every wheel's torque of this kind is +0.
    bool noWheelHas(float gaVehicleWheel::*torque) const;
    void distributeBrakes(Torques& torques) const;
    void applyHandbrakes(Torques& torques) const;
    void writeBrakeTorques(const Torques& torques) const;
    float axleDifferential(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const;
    float centreDifferential(const gaVehicleWheel& wheel, const gaVehicleWheel& partner) const;

    std::int32_t m_driveType = kUnset;
    // The sources: the wheels themselves, read directly in every evaluation.
    std::array<gaVehicleWheel*, kSourceCount> m_wheels{};
    const gaVehicleEngine* m_engine = nullptr;
    float m_centreBias = 0.0f;
    float m_frontBias = 0.0f;
    float m_rearBias = 0.0f;
    float m_brakeBias = 0.0f; // the front axle's share
};
