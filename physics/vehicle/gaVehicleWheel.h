#pragma once
// One wheel of a car: suspension, ground contact, tyre and spin. Once per
// game step it finds the surface and the ground under it (a triangle search
// and one ray); inside each evaluation of the car's force callback it works
// out, term by term, its compression, compression rate, load, suspension
// force, steer and camber angles, tyre forces and angular acceleration. Its
// spin angle and rate are integrated with the car. Allocates nothing in the
// force terms.

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "physics/simulation/gaSimObject.h"
#include "physics/vehicle/gaTyreCurve.h"
#include "physics/vehicle/gaTyreTable.h"

#include <array>
#include <cstddef>
#include <cstdint>

class enEntity;
class gaCar;
struct enSegmentProbe;
struct gaVehicleDescription;
struct gaVehicleAxleParams;

class gaVehicleWheel : public gaSimObject
{
public:
    static constexpr std::int32_t kStateCount = 2; // spin angle, spin rate
    static constexpr float kDegreesToRadians = 0.01745328f;
    // The steering offset is taken this way round, as the data expects.
    static constexpr float kSteerOffsetScale = 57.295826f;

    // (spin rate, angular acceleration). Inline, as are the two below: the
    // car's motion calls them for each wheel at every pass of a step.
    void computeRates(std::span<float> rates) override
    {
        rates[0] = spinRate;
        rates[1] = angularAcceleration;
    }
    // (spin angle, spin rate).
    void getState(std::span<float> state) const override
    {
        state[0] = spinAngle;
        state[1] = spinRate;
    }
    void setState(std::span<const float> state) override
    {
        spinAngle = state[0];
        spinRate = state[1];
    }
    // The axle's parameters and the tyre type's sets; vehicle, description
    // and the placement flags must be set first.
    void reset() override;

    // The input pass, in this order.
    void readBrakeInput();
    void readHandbrakeInput();
    void updateBrakeTorques();
    void readSteerInput();
    void updateTyreType();

    // Once per game step: the surface and water depth under the wheel.
    void findSurface();
    // The ground ray: from two radii above the mount to three below.
    enSegmentProbe probeRay() const;
    void readRayHit(const enSegmentProbe& probe);

    // The force terms; updateMountOffset first, at each evaluation.
    void updateMountOffset();
    // updateMountOffset for the wheels whose bit is set in which, taken
    // together.
    static void updateMountOffsets(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, std::uint32_t which);
    // The ground geometry (compression, bump) of the wheels whose bit is set
    // in which, their arithmetic taken together, a wheel a lane.
    static void updateGeometries(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, std::uint32_t which);
    // After updateMountOffset and updateGeometries in the primed evaluation:
    // keeps the wheel's own inputs to them and what they gave.
    void keepPrimedGeometry();
    // Only in an evaluation whose body the car found to be the primed one,
    // bit for bit: when the wheel's own inputs are the same too, takes what
    // those two terms gave then, moves the contact on as updateGeometry
    // does, and says so.
    bool takePrimedGeometry();
    void updateCompressionRate(float h);
    void updateLoad(const gaVehicleWheel& partner);
    // updateCompressionRate(h) for a car's four wheels, then updateLoad
    // against each one's axle partner (index ^ 1), taken together.
    static void updateSprings(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, float h);
    // updateSprings, then each wheel's updateSuspensionForce against its
    // axle partner, taken together with the spring terms gathered once.
    static void updateSpringsAndSuspensionForces(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, float h);
    void updateSuspensionForce(const gaVehicleWheel& partner);
    void updateSteerAngle();
    void updateCamber();
    void updateTyreForces(const gaVehicleWheel& partner);
    // The same for a car's four wheels in turn, each with its axle partner
    // (index ^ 1), their force curves taken together.
    static void updateTyreForces(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels);
    // What updateTyreForces leaves that a later evaluation reads: the slope
    // torque, the grip limit, a wheel the brakes hold stopped, the inertia.
    void primeTyre();
    // primeTyre for a car's four wheels, their slope torques taken together.
    static void primeTyres(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels);

    // World position of the mount and its velocity, from the body as it is.
    geF3v mountPoint() const;
    geF3v mountVelocity() const;
    // The same from the offset updateMountOffset took: the body stands still
    // through an evaluation, so its terms turn the offset once, not four times,
    // and take the velocity once, not three times.
    geF3v evaluationMountPoint() const;
    geF3v evaluationMountVelocity() const;
    // Tyre load over the corner's static weight.
    float loadRatio(float g) const;
    // The share of TotalMass a corner of the axle carries at rest (kg):
    // sprung share plus unsprung mass.
    static float cornerMassOf(const gaVehicleDescription& description, bool front);
    bool reachesGround() const { return compression > -maxDroop; }
    // The set of the surface under the wheel, or the first.
    const gaTyreParams& surfaceParams() const;
    // The wheel entity's matrix, to the broker.
    void writePose();

    // Links and placement.
    gaCar* vehicle = nullptr;
    const gaVehicleDescription* description = nullptr;
    int index = 0; // its entity is the car's wheel entity of this index
    bool front = false;
    bool side = false; // on the +x side
    bool drivesEngineSpeed = true;

    // Masses and geometry.
    float sprungShare = 0.0f;    // kg
    float unsprungMass = 0.0f;   // kg
    float inertia = 0.0f;        // kg·m², in use
    float baseInertia = 0.0f;    // kg·m², the axle's WheelMOI
    geF3v mount;                 // body space
    geF3v mountOffset;           // world axes, from the centre of mass, at this evaluation
    geF3v mountOffsetVelocity;   // m/s, world, of the mount at that offset
    float radius = 0.0f;         // m
    float maxBounce = 0.0f;      // m
    float maxDroop = 0.0f;       // m
    float appPointOffset = 0.0f; // m
    float springRate = 0.0f;
    float springArmRatio = 0.0f;
    float damperRate = 0.0f;
    float damperArmRatio = 0.0f;
    float auxRollStiffness = 0.0f;
    float rollDamping = 0.0f;

    // Steering and camber (rad).
    float staticToe = 0.0f;
    float toePerCompression = 0.0f;
    float steeringInput = 0.0f;
    float steerOffset = 0.0f;
    float steerAngle = 0.0f;
    float staticCamber = 0.0f;
    float camberPerCompression = 0.0f;
    float camberAngle = 0.0f;

    // Brakes (N·m).
    float maxBrakeTorque = 0.0f;
    float maxHandbrakeTorque = 0.0f;
    float brakeInput = 0.0f;     // [0, 1]
    float handbrakeInput = 0.0f; // [0, 1]
    float brakeTorque = 0.0f;
    float handbrakeTorque = 0.0f;

    // The ground probe and the contact taken from it.
    geF3v probePoint;
    geF3v probeNormal;
    geF3v contactPoint;
    geF3v previousContactPoint;
    geF3v contactNormal;
    std::int32_t surface = -1; // under the wheel, -1 for none
    float waterDepth = 0.0f;   // m

    // Suspension.
    float compression = 0.0f;     // m, positive pushed in
    float compressionRate = 0.0f; // m/s
    float bumpExcess = 0.0f;      // m past MaxBounce
    float bumpSpeed = 0.0f;       // m/s
    float load = 0.0f;            // N
    float suspensionForce = 0.0f; // N

    // Tyre.
    float slipAngle = 0.0f;
    float slipRatio = 0.0f;
    geF3v lateralForce;      // N, world
    geF3v longitudinalForce; // N, world
    float aligningMoment = 0.0f;
    float gripCoefficient = 0.0f;
    float gripLimit = 0.0f; // N

    // Torques (N·m): the slope's, and the drivetrain's total and brake-only.
    float slopeTorque = 0.0f;
    float wheelTorque = 0.0f;
    float brakeOnlyTorque = 0.0f;
    float limitedSlipTorque = 0.0f;

    // Spin.
    float spinAngle = 0.0f;    // rad
    float spinRate = 0.0f;     // rad/s
    float angularAcceleration = 0.0f;
    float displayAngle = 0.0f; // rad, within ±2π
    float previousDisplayAngle = 0.0f;

    std::int32_t tyreType = 0;
    gaTyreTable::TyreType tyres{};

private:
    // The wheel's rolling and sideways directions on the ground.
    struct GroundDirections
    {
        geF3v heading;
        geF3v lateral;
    };

    // A wheel's spring and damper values beside its axle partner's: floats
    // for one wheel, or the four wheels' lanes.
    template <typename V> struct SpringTerms
    {
        V compression;
        V partnerCompression;
        V rate;
        V partnerRate;
        V rollDamping;
        V auxRollStiffness;
        V springRate;
        V springArmRatio;
        V damperRate;
        V damperArmRatio;
        V sprungShare;
        V unsprungMass;
    };

    // The load before the tilt, and the suspension force, from the same
    // terms in the same order for a float and for lanes.
    template <typename V> static V loadOf(const SpringTerms<V>& t, V gravity, V y)
    {
        return gravity * (t.sprungShare * t.springArmRatio + t.unsprungMass) * y +
               (t.rate - t.partnerRate) * t.rollDamping + (t.compression - t.partnerCompression) * t.auxRollStiffness +
               t.springRate * t.compression * t.springArmRatio * t.springArmRatio +
               t.damperRate * t.rate * t.damperArmRatio * t.damperArmRatio;
    }
    template <typename V> static V suspensionForceOf(const SpringTerms<V>& t, V y, V gravity)
    {
        return (t.rate - t.partnerRate) * t.rollDamping + (t.compression - t.partnerCompression) * t.auxRollStiffness +
               t.damperArmRatio * t.damperRate * t.rate + t.springArmRatio * t.springRate * t.compression +
               t.sprungShare * y * gravity;
    }
    SpringTerms<float> springTerms(const gaVehicleWheel& partner) const;
    template <typename Lanes>
    static SpringTerms<Lanes> springLanes(const std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, Lanes rate);
    // The four wheels' spring terms in lanes, and the lanes whose axle
    // reaches the ground.
    template <typename Lanes, typename Flags> struct SpringPass
    {
        SpringTerms<Lanes> terms;
        Flags carried;
    };
    // updateSprings, giving the terms it took.
    template <typename Lanes, typename Flags>
    static SpringPass<Lanes, Flags> takeSprings(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, float h);
    template <typename Lanes, typename Flags>
    static void putSuspensionForces(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels,
                                    const SpringPass<Lanes, Flags>& springs);

    // The ground geometry's results, a wheel a lane.
    struct GroundDepth
    {
        alignas(16) float rimX[gaTyreCurve::kLanes];
        alignas(16) float rimY[gaTyreCurve::kLanes];
        alignas(16) float rimZ[gaTyreCurve::kLanes];
        alignas(16) float height[gaTyreCurve::kLanes]; // of the rim over the ground plane
        alignas(16) float depth[gaTyreCurve::kLanes];  // that height along the body's up axis
        alignas(16) float planeOffset[gaTyreCurve::kLanes]; // the ground plane's d
    };

    // The limited-slip torque the first wheel of an axle worked out for its
    // partner, while kept.
    struct PartnerTorque
    {
        bool kept = false;
        float torque = 0.0f;
    };

    // The cosine and sine of an angle, kept for the last angle asked.
    struct Turn
    {
        std::uint32_t angleBits = 0;
        float cosine = 1.0f;
        float sine = 0.0f;
        bool taken = false;
    };

    // What updateMountOffset and updateGeometry gave in the primed
    // evaluation, with the wheel's own inputs to them.
    struct PrimedGeometry
    {
        geF3v mount;
        geF3v probePoint;
        geF3v probeNormal;
        float radius = 0.0f;
        float maxBounce = 0.0f;
        geF3v mountOffset;
        geF3v mountOffsetVelocity;
        float compression = 0.0f;
        float bumpExcess = 0.0f;
        float bumpSpeed = 0.0f;
        bool kept = false;
    };

    const gaVehicleAxleParams& axle() const;
    // The new probe becomes the contact.
    void moveContact();
    static void solveGroundDepth(const std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, GroundDepth& out);
    // The lane's rim depth becomes the wheel's compression and bump.
    void takeGeometry(const GroundDepth& from, std::size_t lane);
    // The mount's offset from the centre of mass in world axes, now.
    geF3v offsetOfMount() const;
    GroundDirections groundDirections();
    // The tyre terms up to the force curve: the slips, the slope torque and
    // the near-standstill inertia, and the curve's inputs in the lane.
    GroundDirections takeSlips(gaTyreCurve::Inputs& inputs, std::size_t lane);
    // takeSlips for a car's four wheels, their arithmetic taken together.
    static void takeSlips(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, gaTyreCurve::Inputs& inputs,
                          std::array<GroundDirections, gaTyreCurve::kLanes>& directions);
    // The lane's forces onto the ground directions, and the spin. The
    // limited-slip torque is partnerTorque when that holds one; otherwise
    // worked out, and with forPartnerToo the partner's is left there too.
    void takeTyreForces(const gaVehicleWheel& partner, const GroundDirections& directions,
                        const gaTyreCurve::Forces& forces, std::size_t lane, PartnerTorque& partnerTorque,
                        bool forPartnerToo);
    float limitedSlipAgainst(const gaVehicleWheel& partner, PartnerTorque& partnerTorque,
                             bool forPartnerToo) const;
    // The steer turn of the ground directions; worked out again only when
    // the angle's bits differ from the last one's.
    const Turn& steerTurn(float theta);
    // The four wheels' steer turns.
    static void steerTurns(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels,
                           float (&cosines)[gaTyreCurve::kLanes], float (&sines)[gaTyreCurve::kLanes]);
    // The torque of the slope against the wheel rolling at u (m/s).
    float slopeTorqueAt(float u) const;
    // The spin is slower than the brakes' torque lets it turn.
    bool brakesHold() const;
    void takeTyreType(std::int32_t index);
    // The broker key of the wheel entity's pose, made again only when the
    // entity's name is not the one it was made from.
    enName poseKey(const enEntity& wheelEntity);

    // The steer angle changes with the steering input (and the toe with the
    // compression), mostly once a game step, while the directions are taken
    // in every evaluation of every sub-step.
    Turn m_steerTurn;
    PrimedGeometry m_primed;
    bool m_poseKeyMade = false;
    enName m_poseKeyOwner;
    enName m_poseKey;
};
