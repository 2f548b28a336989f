/*
 * Builds the default vehicle description from constants. makeDefault fills dimensions, chassis and
 * steering itself and takes the engine and both axles from helpers. Whatever is not assigned keeps
 * its zero or other initial value, which includes the whole damage and setup parts.
 */
#include "physics/vehicledata/gaVehicleDescription.h"

namespace
{
// The first values rise from 0 to 1; the second values peak at 1.0 beside 0.58 and fall to 0.62 at
// the end.
constexpr std::array<gaTorqueEntry, 8> kDefaultTorque{{
    {0.0f, 0.25f},
    {0.32f, 0.68f},
    {0.44f, 0.95f},
    {0.58f, 1.0f},
    {0.75f, 0.97f},
    {0.8f, 0.92f},
    {0.9f, 0.85f},
    {1.0f, 0.62f},
}};
// Reverse, neutral, then first to fifth.
constexpr std::array<float, 7> kDefaultGearRatios{-9.40338f, 0.0f, 5.96276f, 3.72672f, 1.98759f, 1.49069f, 1.14668f};
// With the default RevLimit of 7000 rpm, 57 % is 3990 rpm and 97 % is 6790 rpm.
constexpr float kDefaultChangeDownRevs = 57.0f; // % of the rev limit
constexpr float kDefaultChangeUpRevs = 97.0f;
constexpr float kDefaultFrontCamber = -2.0f; // degrees
constexpr const char* kDefaultTyreType = "Slicks";

// The two default axles differ only in camber; toe, ride height, the steer terms and auxiliary
// roll stiffness stay 0.
gaVehicleAxleParams defaultAxle(float camber)
{
    gaVehicleAxleParams axle;
    axle.UnsprungMass = 100.0f;
    axle.WheelMOI = 30.0f;
    axle.AntiDiveCoeff = 1.0f;
    axle.MaxBounce = 0.25f;
    axle.MaxDroop = 0.1f;
    axle.SpringArmRatio = 1.0f;
    axle.DamperArmRatio = 1.0f;
    axle.CamverVsJounce = 15.0f;
    axle.SpringRate = 21000.0f;
    axle.DamperRate = 1500.0f;
    axle.Camber = camber;
    axle.TyreType = kDefaultTyreType;
    axle.WheelDamping = 0.1f;
    axle.WaterDamping = 0.1f;
    axle.SuspAppPointOffsetLat = 0.17f;
    axle.SuspAppPointOffsetLong = 0.17f;
    axle.SuspAppPointOffsetVert = 0.17f;
    return axle;
}

gaVehicleEngineParams defaultEngine()
{
    gaVehicleEngineParams engine;
    engine.DriveShaftInertia = 0.1f;
    engine.EngineInertia = 0.4f;
    engine.RevLimit = 7000.0f;
    engine.IdleRevs = 500.0f;
    engine.GearRatioDiff = 4.4f;
    engine.PeakTorque = 400.0f;
    engine.CentreLSDBias = 2.0f;
    engine.FrontLSDBias = 1.0f;
    engine.RearLSDBias = 1.0f;
    engine.BrakeBias = 0.5f;
    // Set before the curve is assigned, because the next line passes it as the entry count.
    engine.TorqueEntries = static_cast<std::int32_t>(kDefaultTorque.size());
    engine.torqueCurve.assign(kDefaultTorque, engine.TorqueEntries);
    // Seven ratios, of which five are forward gears.
    engine.Gears = static_cast<std::int32_t>(kDefaultGearRatios.size());
    engine.gearRatios.assign(kDefaultGearRatios.begin(), kDefaultGearRatios.end());
    engine.AutoGears = true;
    // One threshold for each ratio, reverse and neutral included, so the change lists can be
    // indexed like gearRatios.
    engine.changeDownRevs.assign(kDefaultGearRatios.size(), kDefaultChangeDownRevs);
    engine.changeUpRevs.assign(kDefaultGearRatios.size(), kDefaultChangeUpRevs);
    engine.EngineDamping = 0.15f;
    engine.LiftOffEngineDamping = 0.3f;
    engine.MaxClutchTorque = 1600.0f;
    engine.ClutchSwitchTime = 2;
    return engine;
}
} // namespace

gaVehicleDescription gaVehicleDescription::makeDefault(const char* modelFile)
{
    gaVehicleDescription d;
    // Filled by position, so reordering the struct's fields would silently shift these values:
    // length, width, height, wheelbase, front and rear track, front and rear wheel radius.
    d.dimensions = {4.5f, 2.0f, 1.5f, 2.77f, 2.06f, 2.06f, 0.38f, 0.38f};

    gaVehicleChassisParams& c = d.chassis;
    c.TotalMass = 1500.0f;
    c.MomentOfInertia = {1.0f, 1.1f, 0.7f};
    c.UseCuboidMOI = false;
    c.CentreOfGravity = {0.0f, 0.25f, 0.0f};
    c.HandBrakeTorque = 2000.0f;
    c.BrakeTorqueFront = 2300.0f;
    c.BrakeTorqueRear = 2200.0f;
    c.DragCoeff = 0.1f;
    c.Restitution = 0.15f;
    c.SlidingFriction = 0.85f;
    c.Gravity = 9.81f;

    // Also by position: MinSpeed 10, MaxSpeed 50, SteerScale 5, MaxSteer 0.6, SteerOffset 0.
    d.steering = {10.0f, 50.0f, 5.0f, 0.6f, 0.0f};
    d.engine = defaultEngine();
    d.frontAxle = defaultAxle(kDefaultFrontCamber);
    d.rearAxle = defaultAxle(0.0f);
    // A null name becomes empty text, as a std::string must not be assigned a null pointer.
    d.modelFile = modelFile != nullptr ? modelFile : "";
    return d;
}
