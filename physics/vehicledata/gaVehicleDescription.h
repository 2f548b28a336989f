#pragma once
// One car's physical description as the broker's parameter sets hold it:
// dimensions, chassis, steering, engine with gears and torque curve, the two
// axles, damage limits and the player's set-up overrides. Each field bears
// the name of its broker key. A new description is all zeros (AutoGears
// true, tyre types "Null"); makeDefault gives the set the default
// registration writes. Copies are deep.

#include "core/geometry/geF3v.h"
#include "physics/vehicle/gaTorqueCurve.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct gaVehicleDimensions
{
    float Length = 0.0f; // m
    float Width = 0.0f;
    float Height = 0.0f;
    float WheelBase = 0.0f;
    float TrackWidthFront = 0.0f;
    float TrackWidthRear = 0.0f;
    float WheelRadiusFront = 0.0f;
    float WheelRadiusRear = 0.0f;

    friend bool operator==(const gaVehicleDimensions&, const gaVehicleDimensions&) = default;
};

struct gaVehicleChassisParams
{
    float TotalMass = 0.0f; // kg
    geF3v MomentOfInertia;
    bool UseCuboidMOI = false;
    geF3v CentreOfGravity; // m, body axes
    float HandBrakeTorque = 0.0f;
    float BrakeTorqueFront = 0.0f;
    float BrakeTorqueRear = 0.0f;
    float RollingDrag = 0.0f;
    float DragCoeff = 0.0f;
    float AerodynamicDragCoeff = 0.0f;
    float MinAerodynamicDownForceSpeed = 0.0f;
    float MaxAerodynamicDownForceSpeed = 0.0f;
    float AerodynamicDownForceCoeff = 0.0f;
    float Restitution = 0.0f;
    float SlidingFriction = 0.0f;
    float Gravity = 0.0f; // m/s²

    friend bool operator==(const gaVehicleChassisParams&, const gaVehicleChassisParams&) = default;
};

struct gaVehicleSteeringParams
{
    float MinSpeed = 0.0f;
    float MaxSpeed = 0.0f;
    float SteerScale = 0.0f;
    float MaxSteer = 0.0f;
    float SteerOffset = 0.0f;

    friend bool operator==(const gaVehicleSteeringParams&, const gaVehicleSteeringParams&) = default;
};

struct gaVehicleEngineParams
{
    float DriveShaftInertia = 0.0f;
    float EngineInertia = 0.0f;
    float RevLimit = 0.0f; // rpm
    float IdleRevs = 0.0f; // rpm
    float GearRatioDiff = 0.0f;
    float PeakTorque = 0.0f;
    float CentreLSDBias = 0.0f;
    float FrontLSDBias = 0.0f;
    float RearLSDBias = 0.0f;
    float BrakeBias = 0.0f;
    std::int32_t DriveType = 0;
    // Kept apart from the curve's own count: the writer writes this many.
    std::int32_t TorqueEntries = 0;
    gaTorqueCurve torqueCurve;
    std::int32_t Gears = 0; // reverse and neutral included
    std::vector<float> gearRatios;
    bool AutoGears = true;
    std::vector<float> changeDownRevs; // % of RevLimit, per gear
    std::vector<float> changeUpRevs;   // % of RevLimit, per gear
    float EngineDamping = 0.0f;
    float LiftOffEngineDamping = 0.0f;
    float MaxClutchTorque = 0.0f;
    std::int32_t ClutchSwitchTime = 0;

    friend bool operator==(const gaVehicleEngineParams&, const gaVehicleEngineParams&) = default;
};

struct gaVehicleAxleParams
{
    float UnsprungMass = 0.0f;
    float WheelMOI = 0.0f;
    float AntiDiveCoeff = 0.0f;
    float MaxBounce = 0.0f;
    float MaxDroop = 0.0f;
    float SpringArmRatio = 0.0f;
    float DamperArmRatio = 0.0f;
    float ToeVsLong = 0.0f;
    float SteerVsLat = 0.0f;
    float SteerVsMoment = 0.0f;
    float ToeVsJounce = 0.0f;
    float CamverVsJounce = 0.0f;
    float RideHeight = 0.0f;
    float SpringRate = 0.0f;
    float DamperRate = 0.0f;
    float AuxRollStiffness = 0.0f;
    float ToeIn = 0.0f;  // degrees
    float Camber = 0.0f; // degrees
    std::string TyreType = "Null";
    float WheelDamping = 0.0f;
    float WaterDamping = 0.0f;
    float SuspAppPointOffsetLat = 0.0f;
    float SuspAppPointOffsetLong = 0.0f;
    float SuspAppPointOffsetVert = 0.0f;

    friend bool operator==(const gaVehicleAxleParams&, const gaVehicleAxleParams&) = default;
};

// Five values for each damageable part.
struct gaVehicleDamagePart
{
    float ThresholdDamageSpeed = 0.0f;
    float ThresholdDamageScore = 0.0f;
    float DamageResetScore = 0.0f;
    float DamageStrength = 0.0f;
    float MaxDamage = 0.0f;

    friend bool operator==(const gaVehicleDamagePart&, const gaVehicleDamagePart&) = default;
};

struct gaVehicleDamageParams
{
    enum Part
    {
        kEngine,
        kSteering,
        kTyre,
        kSuspension,
        kGear,
        kPartCount
    };
    std::array<gaVehicleDamagePart, kPartCount> parts{};

    friend bool operator==(const gaVehicleDamageParams&, const gaVehicleDamageParams&) = default;
};

// The set-up overrides, in key order; each names the base value it replaces.
struct gaVehicleSetupParams
{
    static constexpr int kCount = 13;
    std::array<float, kCount> values{};

    friend bool operator==(const gaVehicleSetupParams&, const gaVehicleSetupParams&) = default;
};

struct gaVehicleDescription
{
    gaVehicleDimensions dimensions;
    gaVehicleChassisParams chassis;
    gaVehicleSteeringParams steering;
    gaVehicleEngineParams engine;
    gaVehicleAxleParams frontAxle;
    gaVehicleAxleParams rearAxle;
    gaVehicleDamageParams damage;
    gaVehicleSetupParams setup;
    std::string modelFile; // only the default registration fills it

    // The default set, with modelFile the set's name.
    static gaVehicleDescription makeDefault(const char* modelFile);

    friend bool operator==(const gaVehicleDescription&, const gaVehicleDescription&) = default;
};
