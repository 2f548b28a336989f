#pragma once
// The car's engine with its clutch and gearbox: a rotor integrated with the
// car whose torque the engine term works out in every force evaluation,
// sending the rest through the gearbox to the drivetrain. Once per game
// step the gearbox changes gear, automatically or on request, through a
// clutch that stays open for a set number of updates.

#include "physics/simulation/gaRotor.h"
#include "physics/vehicle/gaTorqueCurve.h"
#include "physics/vehicle/gaVehicleDrivetrain.h"

#include <cstdint>
#include <vector>

class gaCar;
struct gaVehicleDescription;

class gaVehicleEngine : public gaRotor
{
public:
    static constexpr std::int32_t kReverse = 0;
    static constexpr std::int32_t kNeutral = 1;
    static constexpr std::int32_t kFirstForward = 2;
    // Unforced requests within this many gearbox updates of the last one
    // are ignored.
    static constexpr std::int32_t kRequestSpacing = 15;
    // The torque factor is in percent of the curve.
    static constexpr float kFullTorqueFactor = 100.0f;

    // The rotor's state from zero and everything else from the description's
    // engine group; the drivetrain is set up and attached to the wheels.
    void reset() override;
    // Neutral, no speed.
    void stop();
    // Angular momentum and speed × factor.
    void scaleMomentum(float factor);
    // The engine's own torque and the torque to the drivetrain for a
    // throttle in [0, 1], then the drivetrain's distribution.
    void updateTorque(float throttle);
    // Mean spin of the wheels that count for engine speed, through the
    // gearbox; never negative.
    float drivetrainSpeed() const;
    // Torque at the present speed for a throttle, as the engine term would
    // give it before the clutch.
    float torqueAt(float throttle) const;
    // Once per game step, with the driver's gear flags.
    void updateGears(bool up, bool down, bool hold);
    void requestGear(std::int32_t gear, bool force);
    void shiftUp();
    void shiftDown(bool force);
    void beginShift();
    void stepClutch();

    // The ratio of a gear, 0 outside the box.
    float ratio(std::int32_t gear) const;

    gaVehicleDrivetrain& drivetrain() { return m_drivetrain; }
    const gaVehicleDrivetrain& drivetrain() const { return m_drivetrain; }

    gaCar* vehicle = nullptr;
    const gaVehicleDescription* description = nullptr;

    float driveShaftInertia = 0.0f; // kg·m²
    float engineInertia = 0.0f;     // kg·m²
    float revLimit = 0.0f;          // rad/s
    float idleSpeed = 0.0f;         // rad/s
    float finalDrive = 0.0f;
    float peakTorque = 0.0f;        // N·m
    float engineDamping = 0.0f;     // N·m·s, full throttle
    float liftOffDamping = 0.0f;    // N·m·s, throttle closed
    float maxClutchTorque = 0.0f;   // N·m
    std::int32_t gearCount = 0;     // reverse and neutral included
    std::vector<float> gearRatios;
    std::vector<float> changeDownSpeeds; // rad/s
    std::vector<float> changeUpSpeeds;   // rad/s
    std::vector<bool> gearAvailable;
    std::vector<bool> gearDamageable; // damage may take the gear away
    float torqueFactor = kFullTorqueFactor; // percent; damage lowers it
    gaTorqueCurve torqueCurve;
    bool autoGears = false;

    bool shifting = false;
    bool justShifted = false; // for the one update after a change completed
    std::int32_t gear = kNeutral; // 0 reverse, 1 neutral, 2 and up forward
    std::int32_t targetGear = kNeutral;
    bool clutchEngaged = false;
    std::int32_t clutchSwitchTime = 2; // gearbox updates
    std::int32_t clutchCounter = 0;
    std::int32_t requestCounter = 0;

    float driveTorque = 0.0f;      // N·m
    float drivetrainTorque = 0.0f; // N·m, after the gearbox
    float clutchSlip = 0.0f;       // rad/s

private:
    float torqueScale() const { return torqueFactor / kFullTorqueFactor; }
    float forwardSpeed() const; // m/s
    void setInertia(float value);

    gaVehicleDrivetrain m_drivetrain;
};
