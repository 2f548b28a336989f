/*
 * Simulates a car's four wheels, from the ground under them to the force each passes to the body.
 * Inputs, surface and ray hit are read into fields first; each force evaluation then goes through
 * mount offsets, ground geometry, spring rates and loads, suspension forces, steer and camber, and
 * tyre forces with the new spin, every stage reading what the one before wrote. Many stages exist
 * twice, for one wheel and for four wheels in lanes, and the two forms must keep the same
 * operations in the same order. Wheels w and w ^ 1 share an axle and affect each other through
 * roll stiffness and the limited-slip torque.
 */
#include "physics/vehicle/gaVehicleWheel.h"

#include "collision/primitives/moPlaneThickness.h"
#include "core/broker/enBroker.h"
#include "core/collision/enSegmentProbe.h"
#include "core/collision/enSurfaceCache.h"
#include "core/geometry/geAlgorithms.h"
#include "core/geometry/geF44m.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntity.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaLanes_local.h"
#include "physics/contacts/gaContactKinematics_local.h"
#include "physics/contacts/gaContactSummary.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicle/gaVehicleMath_local.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace
{
constexpr float kQuarterPi = 0.7853975f;
constexpr float kHalfPi = 1.570795f;
constexpr float kPi = 3.14159f;
constexpr float kTwoPi = 6.28318f;
constexpr float kInverseTwoPi = 0.15915507f;
constexpr float kVehicleWheelGameStep = 0.033333335f; // s
// Keeps the slip divisions away from zero when the wheel stands still.
constexpr float kSlipEpsilon = 0.00001f;
constexpr float kMinimumLoadRatio = 0.01f;
// Body up.y from which the load counts in full. Below it the load factor drops by 8 per unit,
// reaching kMinimumTilt at 0.95 - 0.75 / 8 = 0.85625.
constexpr float kFullTiltUp = 0.95f;
constexpr float kMinimumTilt = 0.25f;


float sign(float v)
{
    // Zero counts as negative. The one use, water drag, is itself zero at zero spin, so that
    // choice has no effect there.
    return v > 0.0f ? 1.0f : -1.0f;
}

// Turns rows 0-2 of the matrix about the world axis, each as
// geF44m::mul would. Row 3 is left as it was: the pose takes its centre
// there afterwards.
void rotateRows(geF44m& matrix, const geF3v& axis, float angle)
{
    geF44m rotation;
    rotation.setRotation(axis, angle);
    for (auto& row : std::span(matrix.m).first<3>())
    {
        // Copied first, because row is overwritten while its later columns still need the old
        // values.
        const float a[4] = {row[0], row[1], row[2], row[3]};
        for (int j = 0; j < 4; ++j)
            row[j] = a[0] * rotation.m[0][j] + a[1] * rotation.m[1][j] + a[2] * rotation.m[2][j] + a[3] * rotation.m[3][j];
    }
}

// Each lane's axle partner: the lanes of wheels 1, 0, 3, 2.
template <typename Lanes> Lanes partnerLanes(Lanes v)
{
    return __builtin_shufflevector(v, v, 1, 0, 3, 2);
}

// The compression rate from the contact's move (d) over the step h and the
// mount's velocity (v), both along the body's up axis (u): for a float, or
// for four wheels in lanes with the same operations.
template <typename V> V compressionRateOf(V dx, V dy, V dz, V vx, V vy, V vz, V ux, V uy, V uz, V h)
{
    // Positive while the spring is being pressed together. A contact that rises 0.01 in a step of
    // 0.01 gives 1, and a mount sinking at 0.5 adds to it: 1 - (-0.5) = 1.5. h must not be 0.
    return (dx * ux + dy * uy + dz * uz) / h - (vx * ux + vy * uy + vz * uz);
}

// A field of each of a car's four wheels, a wheel a lane.
template <typename Lanes = gaLanes, typename Field>
Lanes lanesOf(const std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, Field field)
{
    return Lanes{field(wheels[0]), field(wheels[1]), field(wheels[2]), field(wheels[3])};
}

// A vector's three components, a wheel a lane.
struct VectorLanes
{
    gaLanes x;
    gaLanes y;
    gaLanes z;
};

// gaUnitOrZero, a vector a lane.
VectorLanes unitOrZeroLanes(gaLanes x, gaLanes y, gaLanes z)
{
    const gaLanes s = (x * x + y * y) + z * z;
    const gaLanes length = gaLaneRoots(s);
    // Both tests are needed to match the scalar helper; a NaN length passes the first but fails
    // the second, and so ends as the zero vector.
    const gaLaneFlags unit = ~(length < gaEveryLane(gaMinimumUnitLength)) & (s > gaEveryLane(geEpsilon));
    // A lane of zero length divides by zero here; the picks below throw that result away.
    const gaLanes f = gaEveryLane(1.0f) / length;
    const gaLanes zero = gaEveryLane(0.0f);
    return {gaPick(unit, x * f, zero), gaPick(unit, y * f, zero), gaPick(unit, z * f, zero)};
}

// The wheels' contact normals, a wheel a lane.
VectorLanes contactNormalLanes(const std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels)
{
    return {lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactNormal.x; }),
            lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactNormal.y; }),
            lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactNormal.z; })};
}

// The library's asin a lane at a time; a lane that holds its left
// neighbour's bits takes its answer, as the wheels of an axle mostly stand
// on the same ground.
gaLanes asinLanes(gaLanes v)
{
    alignas(16) float in[gaLaneCount];
    alignas(16) float out[gaLaneCount];
    gaPutLanes(in, v);
    // The first lane has no left neighbour and is worked out. Comparing bits rather than values
    // keeps -0 and +0 apart, so the answer equals a call per lane.
    for (std::size_t i = 0; i < gaLaneCount; ++i)
        out[i] = i > 0 && gaSameBits(in[i], in[i - 1]) ? out[i - 1] : std::asin(in[i]);
    return gaLanesAt(out);
}

// A wheel's rolling and sideways directions on the ground, a wheel a lane.
struct DirectionLanes
{
    VectorLanes heading;
    VectorLanes lateral;
};

// groundDirections a wheel a lane: the ground axes of the body's x axis and
// each contact normal n as gaGroundAxes takes them, turned by the steer.
[[gnu::always_inline]] inline DirectionLanes groundDirectionLanes(const geF3v& x, const VectorLanes& n, gaLanes turnCos,
                                                                   gaLanes turnSin)
{
    const gaLanes xx = gaEveryLane(x.x), xy = gaEveryLane(x.y), xz = gaEveryLane(x.z);
    // c is cross(x, n), the direction along the ground at right angles to the axle. With x = (1,
    // 0, 0) and flat ground n = (0, 1, 0) it is (0, 0, 1), and cross(n, c) below gives (1, 0, 0)
    // for the sideways axis.
    const gaLanes cx = xy * n.z - xz * n.y, cy = xz * n.x - xx * n.z, cz = xx * n.y - xy * n.x;
    const VectorLanes t1 = unitOrZeroLanes(cx, cy, cz);
    const VectorLanes t2 = unitOrZeroLanes(n.y * cz - n.z * cy, n.z * cx - n.x * cz, n.x * cy - n.y * cx);
    // Turns both axes by the same angle within the ground plane, so heading and lateral stay at
    // right angles. A positive angle swings the heading towards the sideways axis.
    return {{t1.x * turnCos + t2.x * turnSin, t1.y * turnCos + t2.y * turnSin, t1.z * turnCos + t2.z * turnSin},
            {t2.x * turnCos - t1.x * turnSin, t2.y * turnCos - t1.y * turnSin, t2.z * turnCos - t1.z * turnSin}};
}

// slopeTorqueAt(u), a wheel a lane, for the body's z axis.
[[gnu::always_inline]] inline gaLanes slopeTorqueLanes(const VectorLanes& n, const geF3v& z, gaLanes load, gaLanes radius,
                                                       gaLanes u)
{
    // Negative when the body's forward axis points into the ground plane; otherwise the torque is
    // zero.
    const gaLanes slope = (n.x * gaEveryLane(z.x) + n.y * gaEveryLane(z.y)) + n.z * gaEveryLane(z.z);
    const gaLanes zero = gaEveryLane(0.0f);
    return gaPick(slope < zero, -(load * radius * slope * slope * u), zero);
}
} // namespace

// ---- state ----------------------------------------------------------------

const gaVehicleAxleParams& gaVehicleWheel::axle() const
{
    return front ? description->frontAxle : description->rearAxle;
}

void gaVehicleWheel::reset()
{
    gaSimObject::reset();
    stateCount = kStateCount;
    const gaVehicleDescription& d = *description;
    const gaVehicleAxleParams& a = axle();
    // Mirrors the left-right quantities below: track offset, toe and camber take opposite signs on
    // the two sides of an axle.
    const float s = side ? 1.0f : -1.0f;
    // The part of the corner's mass that rests on the spring: a corner of 300 with an unsprung
    // mass of 30 leaves 270.
    sprungShare = cornerMassOf(d, front) - a.UnsprungMass;
    if (front)
    {
        maxBrakeTorque = d.chassis.BrakeTorqueFront;
        // Only the rear wheels get a handbrake torque; readHandbrakeInput zeroes the front input
        // to match.
        maxHandbrakeTorque = 0.0f;
        // Front wheels sit half a wheelbase ahead of the mount origin and rear wheels half behind:
        // 2.6 gives 1.3 and -1.3.
        mount.z = d.dimensions.WheelBase * 0.5f;
        radius = d.dimensions.WheelRadiusFront;
        mount.x = s * d.dimensions.TrackWidthFront * 0.5f;
    }
    else
    {
        maxBrakeTorque = d.chassis.BrakeTorqueRear;
        maxHandbrakeTorque = d.chassis.HandBrakeTorque;
        mount.z = -d.dimensions.WheelBase * 0.5f;
        radius = d.dimensions.WheelRadiusRear;
        mount.x = s * d.dimensions.TrackWidthRear * 0.5f;
    }
    unsprungMass = a.UnsprungMass;
    inertia = a.WheelMOI;
    // The plain value is kept apart because takeSlips raises inertia near standstill and the end
    // of the tyre term puts this one back.
    baseInertia = a.WheelMOI;
    mount.y = -a.RideHeight;

    staticToe = -s * a.ToeIn * kDegreesToRadians;
    toePerCompression = -s * a.ToeVsJounce * kDegreesToRadians;
    staticCamber = -s * a.Camber * kDegreesToRadians;
    camberPerCompression = -s * a.CamverVsJounce * kDegreesToRadians;

    springRate = a.SpringRate;
    damperRate = a.DamperRate;
    auxRollStiffness = a.AuxRollStiffness;
    rollDamping = 0.2f * a.AuxRollStiffness;
    springArmRatio = a.SpringArmRatio;
    damperArmRatio = a.DamperArmRatio;
    maxBounce = a.MaxBounce;
    maxDroop = a.MaxDroop;
    appPointOffset = a.SuspAppPointOffsetLat;

    steerOffset = front ? d.steering.SteerOffset * kSteerOffsetScale : 0.0f;
    tyreType = 0;
    // Starts on type 0; updateTyreType changes it once the controls ask for another.
    takeTyreType(tyreType);
}

void gaVehicleWheel::takeTyreType(std::int32_t index)
{
    tyreType = index;
    // tyres must belong to tyreType, as updateTyreType compares only the index to decide whether
    // to fetch the table again.
    tyres = gaTyreTable::instance().type(index);
}

// ---- inputs ---------------------------------------------------------------

void gaVehicleWheel::readBrakeInput()
{
    brakeInput = vehicle->controls().brake;
}

void gaVehicleWheel::readHandbrakeInput()
{
    handbrakeInput = front ? 0.0f : vehicle->controls().handbrake;
}

void gaVehicleWheel::updateBrakeTorques()
{
    // Uses the inputs last read, so both read methods have to run first. An input of 0.5 on a
    // maximum of 3000 gives 1500.
    brakeTorque = brakeInput * maxBrakeTorque;
    handbrakeTorque = handbrakeInput * maxHandbrakeTorque;
}

void gaVehicleWheel::readSteerInput()
{
    steeringInput = front ? vehicle->controls().steering : 0.0f;
}

void gaVehicleWheel::updateTyreType()
{
    const std::int32_t wanted = vehicle->controls().tyreType;
    // The parameters switch at once, but gripCoefficient keeps the old tyre's value until the next
    // readRayHit.
    if (wanted != tyreType)
        takeTyreType(wanted);
}

const gaTyreParams& gaVehicleWheel::surfaceParams() const
{
    // No surface (-1), an index past the table and water all fall back to entry 0, so the lookup
    // stays inside the table and a wheel in water uses that entry's grip.
    const bool listed = surface >= 0 && surface < gaTyreTable::kSurfaceCount && surface != gaSurfaceTypes::water();
    return tyres[listed ? static_cast<std::size_t>(surface) : 0];
}

// ---- ground ---------------------------------------------------------------

void gaVehicleWheel::findSurface()
{
    // Cleared before the search, so a car without a landscape ends with no surface and no water
    // instead of the last step's.
    surface = -1;
    waterDepth = 0.0f;
    enEntity* landscape = vehicle->findLandscape();
    if (landscape == nullptr)
        return;
    // The wheel's lowest point, taken straight down in the world and not along the body's up axis.
    const geF3v probe = mountPoint() - geF3v(0.0f, 1.0f, 0.0f) * radius;
    // Reused: the search runs for every wheel of every car each step.
    static std::vector<enGroundTriangle> triangles;
    // Empties the list but keeps its storage. Being static, it is shared by all wheels, so two
    // searches must not run at the same time.
    triangles.clear();
    enSurfaceCache::instance().resolveAll(landscape, probe, triangles);
    const float thickness = moPlaneThickness::get();
    float nearest = std::numeric_limits<float>::max();
    // A loaded wheel stands with its lowest point on the ground, no deeper:
    // the static weight needs no spring travel. So when no plane lies above
    // that point, the surface is that of the nearest plane below it that
    // the wheel still reaches, else it would flicker to none at rest.
    float nearestBelow = maxDroop + thickness;
    std::int32_t below = -1;
    for (const enGroundTriangle& t : triangles)
    {
        const geF3v& a = t.vertices[0];
        const geF3v& b = t.vertices[1];
        const geF3v& c = t.vertices[2];
        const geF3v n = gaUnitOrZero(cross(a - c, a - b));
        // Signed distance of the probe from the triangle's plane along its normal: positive above,
        // negative once the probe has sunk below it.
        const float e = dot(n, probe) - dot(n, c);
        // kNone is ruled out first, so a triangle without a surface cannot pass for water even if
        // water() returned that same value.
        const bool water = t.surface != gaSurfaceTypes::kNone && t.surface == gaSurfaceTypes::water();
        // Within the plane thickness the probe still counts as above the plane. Such a plane is
        // only a fallback, and water is no candidate for it.
        if (e > -thickness)
        {
            if (!water && e < nearestBelow)
            {
                nearestBelow = e;
                below = t.surface;
            }
            continue;
        }
        const float depth = -e;
        // Water sets the depth but not the surface, so the ground beneath it still decides the
        // tyre parameters.
        if (water)
            waterDepth = depth;
        else if (depth < nearest)
        {
            nearest = depth;
            surface = t.surface;
        }
    }
    // nearest is untouched when no solid plane lay above the probe. The fallback may itself be -1,
    // when none was within reach below.
    if (nearest == std::numeric_limits<float>::max())
        surface = below;
}

enSegmentProbe gaVehicleWheel::probeRay() const
{
    const geF3v m = mountPoint();
    const geF3v& up = vehicle->body().worldYAxis;
    enSegmentProbe probe;
    // The ray runs along the body's up axis from 2 radii above the mount to 3 below: with a radius
    // of 0.3, from +0.6 to -0.9. Starting high lets it find ground that has risen above the mount.
    probe.start = m + up * (2.0f * radius);
    probe.end = m - up * (3.0f * radius);
    return probe;
}

void gaVehicleWheel::readRayHit(const enSegmentProbe& probe)
{
    if (probe.hit)
    {
        probePoint = probe.hitPoint;
        probeNormal = probe.hitNormal;
    }
    else
    {
        // A miss acts as a plane across the ray's end, 3 radii below the mount. The rim reaches
        // one radius down, so with the body unmoved the compression comes out as -2 radii, a wheel
        // hanging free.
        probePoint = probe.end;
        probeNormal = vehicle->body().worldYAxis;
    }
    // Reads surface, so findSurface has to run earlier in the step for the grip to match the
    // ground now under the wheel.
    gripCoefficient = surfaceParams().PeakMu;
}

// ---- queries --------------------------------------------------------------

geF3v gaVehicleWheel::offsetOfMount() const
{
    const gaRigidBody& body = vehicle->body();
    geF3v offset;
    // The mount is measured from the description's origin while the body's position marks its
    // centre of mass, so the difference is taken before rotating.
    body.orientationMatrix.transform(offset, mount - body.centreOfMassOffset);
    return offset;
}

geF3v gaVehicleWheel::mountPoint() const
{
    return vehicle->body().position + offsetOfMount();
}

geF3v gaVehicleWheel::mountVelocity() const
{
    const gaRigidBody& body = vehicle->body();
    // Velocity of a point fixed to the body: the centre's own plus the spin crossed with the lever
    // to the point.
    return body.velocity + cross(body.angularVelocity, offsetOfMount());
}

geF3v gaVehicleWheel::evaluationMountPoint() const
{
    // Unlike mountPoint, this uses the offset stored by the evaluation, and is valid only once
    // updateMountOffset or its lane form has run for the present pose.
    return vehicle->body().position + mountOffset;
}

geF3v gaVehicleWheel::evaluationMountVelocity() const
{
    return mountOffsetVelocity;
}

float gaVehicleWheel::loadRatio(float g) const
{
    // Static weight on this corner. A load equal to it gives ratio 1; with a mass of 300 and g =
    // 9.81 a load of 4414.5 gives 1.5.
    const float weight = (unsprungMass + sprungShare) * g;
    return weight != 0.0f ? load / weight : 0.0f;
}

float gaVehicleWheel::cornerMassOf(const gaVehicleDescription& description, bool front)
{
    const float balance = description.chassis.CentreOfGravity.z / description.dimensions.Length;
    // A total of 1200 with the centre of gravity 0.2 forward on a length of 4 gives a balance of
    // 0.05: 315 per front wheel, 285 per rear, and the four add up to 1200 again.
    return description.chassis.TotalMass * (1.0f + (front ? balance : -balance)) * 0.25f;
}

// ---- force terms ----------------------------------------------------------

void gaVehicleWheel::updateMountOffset()
{
    const gaRigidBody& body = vehicle->body();
    mountOffset = offsetOfMount();
    mountOffsetVelocity = body.velocity + cross(body.angularVelocity, mountOffset);
}

void gaVehicleWheel::updateMountOffsets(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, std::uint32_t which)
{
    // updateMountOffset a wheel a lane: offsetOfMount as geF33m::transform
    // takes it, then the velocity plus cross(ω, offset) as geF3v's.
    const gaRigidBody& body = wheels[0].vehicle->body();
    const auto& r = body.orientationMatrix.m;
    const geF3v& com = body.centreOfMassOffset;
    const gaLanes ix = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mount.x; }) - gaEveryLane(com.x);
    const gaLanes iy = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mount.y; }) - gaEveryLane(com.y);
    const gaLanes iz = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mount.z; }) - gaEveryLane(com.z);
    const auto row = [&](int i) {
        return gaEveryLane(r[i][0]) * ix + gaEveryLane(r[i][1]) * iy + gaEveryLane(r[i][2]) * iz;
    };
    const gaLanes ox = row(0), oy = row(1), oz = row(2);
    const geF3v& omega = body.angularVelocity;
    const gaLanes wx = gaEveryLane(omega.x), wy = gaEveryLane(omega.y), wz = gaEveryLane(omega.z);
    alignas(16) float offset[3][gaTyreCurve::kLanes];
    alignas(16) float velocity[3][gaTyreCurve::kLanes];
    gaPutLanes(offset[0], ox);
    gaPutLanes(offset[1], oy);
    gaPutLanes(offset[2], oz);
    gaPutLanes(velocity[0], gaEveryLane(body.velocity.x) + (wy * oz - wz * oy));
    gaPutLanes(velocity[1], gaEveryLane(body.velocity.y) + (wz * ox - wx * oz));
    gaPutLanes(velocity[2], gaEveryLane(body.velocity.z) + (wx * oy - wy * ox));
    for (std::size_t i = 0; i < wheels.size(); ++i)
    {
        // Bit i stands for wheel i, so a mask of 5 writes wheels 0 and 2. The others keep what
        // they have, which may be the offsets just taken from the primed evaluation.
        if ((which >> i & 1U) == 0)
            continue;
        wheels[i].mountOffset = {offset[0][i], offset[1][i], offset[2][i]};
        wheels[i].mountOffsetVelocity = {velocity[0][i], velocity[1][i], velocity[2][i]};
    }
}

void gaVehicleWheel::updateGeometries(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, std::uint32_t which)
{
    // Every lane is worked out; a wheel not asked for is not written.
    GroundDepth depth;
    // Reads each wheel's mountOffset, so updateMountOffsets must have run for the wheels in the
    // mask.
    solveGroundDepth(wheels, depth);
    for (std::size_t w = 0; w < wheels.size(); ++w)
        if ((which >> w & 1U) != 0)
            wheels[w].takeGeometry(depth, w);
}

void gaVehicleWheel::solveGroundDepth(const std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, GroundDepth& out)
{
    // Each lane takes one wheel's operations in the order of the scalar
    // forms: dot, cross, planeIntersectionLine and gaUnitOrZero.
    const gaRigidBody& body = wheels[0].vehicle->body();
    const geF3v& x = body.worldXAxis;
    const geF3v& up = body.worldYAxis;
    // The mount point: the body's position plus the evaluation's offset.
    const gaLanes mx = gaEveryLane(body.position.x) + lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffset.x; });
    const gaLanes my = gaEveryLane(body.position.y) + lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffset.y; });
    const gaLanes mz = gaEveryLane(body.position.z) + lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffset.z; });
    const gaLanes nx = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.probeNormal.x; });
    const gaLanes ny = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.probeNormal.y; });
    const gaLanes nz = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.probeNormal.z; });
    const gaLanes px = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.probePoint.x; });
    const gaLanes py = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.probePoint.y; });
    const gaLanes pz = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.probePoint.z; });
    const gaLanes xx = gaEveryLane(x.x), xy = gaEveryLane(x.y), xz = gaEveryLane(x.z);
    const gaLanes zero = gaEveryLane(0.0f);
    // Chosen so that dot(n, p) + d is 0 on the plane and positive above it.
    const gaLanes d = -((nx * px + ny * py) + nz * pz);

    // The rim point nearest the ground lies in the wheel's plane, towards the
    // line where that plane meets the ground: the plane (n, d) against the
    // wheel's plane (x, db).
    const gaLanes db = -((xx * mx + xy * my) + xz * mz);
    // (ex, ey, ez) is cross(n, x), the direction of the line both planes share. It vanishes when
    // the wheel lies flat on the ground and the planes are parallel.
    const gaLanes ex = ny * xz - nz * xy;
    const gaLanes ey = nz * xx - nx * xz;
    const gaLanes ez = nx * xy - ny * xx;
    const gaLanes ex2 = ex * ex, ey2 = ey * ey, ez2 = ez * ez;
    // Zero the coordinate along which the line runs most steeply.
    const gaLaneFlags alongZ = (ez2 > ey2) & (ez2 > ex2) & (ez2 > zero);
    // At most one of the three flags is set per lane, in the order z, y, x; with parallel planes
    // none is.
    const gaLaneFlags alongY = ~alongZ & (ey2 > ex2) & (ey2 > zero);
    const gaLaneFlags alongX = ~alongZ & ~alongY & (ex2 > zero);
    // With one coordinate set to zero, the two plane equations are solved for the other two. The
    // chosen component of e is the divisor, and picking the largest keeps it away from zero. Lanes
    // whose branch is not picked may divide by zero; those values are dropped.
    const gaLanes pointX = gaPick(alongZ, (db * ny - d * xy) / ez, gaPick(alongY, (d * xz - db * nz) / ey, zero));
    const gaLanes pointY = gaPick(alongZ, (d * xx - db * nx) / ez, gaPick(alongY, zero, (db * nz - d * xz) / ex));
    const gaLanes pointZ = gaPick(alongZ, zero, gaPick(alongY, (db * nx - d * xx) / ey, (d * xy - db * ny) / ex));
    const gaLanes length = gaLaneRoots((ex2 + ey2) + ez2);
    const gaLanes dirX = ex / length, dirY = ey / length, dirZ = ez / length;
    // Distance along the line from that point to the foot of the perpendicular from the mount; v
    // then runs from the mount to this foot.
    const gaLanes along = ((mx - pointX) * dirX + (my - pointY) * dirY) + (mz - pointZ) * dirZ;
    const gaLanes vx = (pointX + dirX * along) - mx;
    const gaLanes vy = (pointY + dirY * along) - my;
    const gaLanes vz = (pointZ + dirZ * along) - mz;
    const gaLanes s = (vx * vx + vy * vy) + vz * vz;
    const gaLanes vLength = gaLaneRoots(s);
    // Without a line, or with the mount practically on it, there is no direction: towards becomes
    // zero and the rim point falls on the mount itself.
    const gaLaneFlags unit = (alongZ | alongY | alongX) & ~(vLength < gaEveryLane(gaMinimumUnitLength)) &
                             (s > gaEveryLane(geEpsilon));
    const gaLanes f = gaEveryLane(1.0f) / vLength;
    const gaLanes towardsX = gaPick(unit, vx * f, zero);
    const gaLanes towardsY = gaPick(unit, vy * f, zero);
    const gaLanes towardsZ = gaPick(unit, vz * f, zero);

    const gaLanes r = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.radius; });
    // Once the mount has sunk below the ground, the way to the line leads upwards. The sign is
    // turned then, so the rim point still lies on the side facing into the ground.
    const gaLaneFlags above = ((nx * mx + ny * my) + nz * mz) + d > zero;
    const gaLanes rimX = gaPick(above, mx + towardsX * r, mx - towardsX * r);
    const gaLanes rimY = gaPick(above, my + towardsY * r, my - towardsY * r);
    const gaLanes rimZ = gaPick(above, mz + towardsZ * r, mz - towardsZ * r);
    const gaLanes h = ((nx * rimX + ny * rimY) + nz * rimZ) + d;
    const gaLanes across = (nx * gaEveryLane(up.x) + ny * gaEveryLane(up.y)) + nz * gaEveryLane(up.z);
    // Height along the normal turned into travel along the body's up axis: -0.05 with across = 0.5
    // is a depth of 0.1. The sign is dropped here and read from height instead. When the up axis
    // runs parallel to the plane the plain height is used.
    const gaLanes depth = gaLaneMagnitude(gaPick(across != zero, h / across, h));
    gaPutLanes(out.rimX, rimX);
    gaPutLanes(out.rimY, rimY);
    gaPutLanes(out.rimZ, rimZ);
    gaPutLanes(out.height, h);
    gaPutLanes(out.depth, depth);
    gaPutLanes(out.planeOffset, d);
}

void gaVehicleWheel::takeGeometry(const GroundDepth& from, std::size_t lane)
{
    const gaRigidBody& body = vehicle->body();
    const geF3v& up = body.worldYAxis;
    const geF3v& n = probeNormal;
    const geF3v rim(from.rimX[lane], from.rimY[lane], from.rimZ[lane]);
    const float h = from.height[lane];
    const float depth = from.depth[lane];
    const float d = from.planeOffset[lane];

    // Done before the early return below, so the contact points also move on for a wheel in the
    // air.
    moveContact();
    bumpExcess = 0.0f;
    bumpSpeed = 0.0f;
    if (h > 0.0f)
    {
        // A gap is stored as negative compression; the spring terms compare it with maxDroop to
        // see whether the wheel still reaches the ground.
        compression = -depth;
        return;
    }
    // Spring travel ends at maxBounce; what is left over goes into the bump fields, which the
    // body's force sum turns into a stiff push along the normal.
    compression = std::min(depth, maxBounce);
    if (depth > maxBounce)
    {
        // Height left after lifting the rim by the full travel. On flat ground a depth of 0.15
        // with maxBounce 0.1 leaves 0.05, and the excess is itself capped at maxBounce.
        bumpExcess = std::min(std::fabs(dot(n, rim + up * maxBounce) + d), maxBounce);
        // Negative while the rim moves into the ground; the force sum subtracts it, so sinking
        // adds to the push.
        bumpSpeed = dot(pointVelocity(body, rim).rounded(), n);
    }
}

void gaVehicleWheel::moveContact()
{
    // The old point must be saved before it is overwritten, as the compression rate is worked out
    // from the difference. A second evaluation on the same probe point leaves both equal, and the
    // rate then comes from the mount's velocity alone.
    previousContactPoint = contactPoint;
    contactPoint = probePoint;
    contactNormal = probeNormal;
}

void gaVehicleWheel::keepPrimedGeometry()
{
    // The first five entries are the inputs takePrimedGeometry compares; the rest are the results
    // it hands back. The body's own state is compared by the caller.
    m_primed = {mount, probePoint, probeNormal, radius, maxBounce, mountOffset, mountOffsetVelocity, compression,
        bumpExcess, bumpSpeed, true};
}

bool gaVehicleWheel::takePrimedGeometry()
{
    const PrimedGeometry& p = m_primed;
    // One differing bit in an input sends the wheel back to the full computation. A field newly
    // read by the geometry terms has to be added to the kept inputs and to this test.
    if (!p.kept || !gaSameBits(p.probePoint, probePoint) || !gaSameBits(p.probeNormal, probeNormal) ||
        !gaSameBits(p.mount, mount) || !gaSameBits(p.radius, radius) || !gaSameBits(p.maxBounce, maxBounce))
        return false;
    mountOffset = p.mountOffset;
    mountOffsetVelocity = p.mountOffsetVelocity;
    // The contact points are not among the kept results, so they are moved on here just as
    // takeGeometry does.
    moveContact();
    compression = p.compression;
    bumpExcess = p.bumpExcess;
    bumpSpeed = p.bumpSpeed;
    return true;
}

void gaVehicleWheel::updateCompressionRate(float h)
{
    const geF3v& up = vehicle->body().worldYAxis;
    const geF3v v = evaluationMountVelocity();
    const geF3v moved = contactPoint - previousContactPoint;
    // Needs the contact points already moved and the mount velocity stored for this evaluation.
    compressionRate = compressionRateOf(moved.x, moved.y, moved.z, v.x, v.y, v.z, up.x, up.y, up.z, h);
}

gaVehicleWheel::SpringTerms<float> gaVehicleWheel::springTerms(const gaVehicleWheel& partner) const
{
    // springLanes fills the same aggregate by position, so the order of the entries must stay
    // alike in both.
    return {compression, partner.compression, compressionRate, partner.compressionRate, rollDamping, auxRollStiffness,
        springRate, springArmRatio, damperRate, damperArmRatio, sprungShare, unsprungMass};
}

void gaVehicleWheel::updateLoad(const gaVehicleWheel& partner)
{
    const gaRigidBody& body = vehicle->body();
    const float y = body.worldYAxis.y;
    float w = 0.0f;
    // One wheel on the ground is enough, because the terms join both wheels of the axle. The
    // partner's compression and rate must be up to date too, so rates for both come before either
    // load.
    if (reachesGround() || partner.reachesGround())
        w = loadOf(springTerms(partner), body.gravity, y);
    // Reduces the load as the car leans: up.y = 0.9 gives 1 - 8 * 0.05 = 0.6, and from 0.85625
    // down it stays at 0.25.
    const float tilt = std::max(1.0f - 8.0f * std::max(kFullTiltUp - y, 0.0f), kMinimumTilt);
    // The floor at zero keeps a wheel from pulling on the ground, as when the contact normal faces
    // away from the body's up axis.
    load = std::max(w * dot(contactNormal, body.worldYAxis) * tilt, 0.0f);
}

template <typename Lanes>
gaVehicleWheel::SpringTerms<Lanes> gaVehicleWheel::springLanes(const std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels,
                                                               Lanes rate)
{
    const Lanes compression = lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.compression; });
    // The rate comes in as an argument because takeSprings has not yet written it to the wheels;
    // the partner's values are the same lanes swapped within each axle.
    return {compression, partnerLanes(compression), rate, partnerLanes(rate),
        lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.rollDamping; }),
        lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.auxRollStiffness; }),
        lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.springRate; }),
        lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.springArmRatio; }),
        lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.damperRate; }),
        lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.damperArmRatio; }),
        lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.sprungShare; }),
        lanesOf<Lanes>(wheels, [](const gaVehicleWheel& w) { return w.unsprungMass; })};
}

template <typename Lanes, typename Flags>
gaVehicleWheel::SpringPass<Lanes, Flags> gaVehicleWheel::takeSprings(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels,
                                                                     float h)
{
    // updateCompressionRate for every wheel, then updateLoad, a wheel a lane,
    // each lane with the scalar operations in their order; the partner's
    // lane is the neighbour's (index ^ 1).
    const gaRigidBody& body = wheels[0].vehicle->body();
    const geF3v& up = body.worldYAxis;
    const gaLanes ux = gaEveryLane(up.x), uy = gaEveryLane(up.y), uz = gaEveryLane(up.z);
    const gaLanes rate = compressionRateOf(
        lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactPoint.x - w.previousContactPoint.x; }),
        lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactPoint.y - w.previousContactPoint.y; }),
        lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactPoint.z - w.previousContactPoint.z; }),
        lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.x; }),
        lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.y; }),
        lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.z; }), ux, uy, uz, gaEveryLane(h));

    const SpringTerms<gaLanes> terms = springLanes(wheels, rate);
    const gaLaneFlags reaches = terms.compression > -lanesOf(wheels, [](const gaVehicleWheel& w) { return w.maxDroop; });
    // Set for both lanes of an axle as soon as one of its wheels is within droop reach.
    const gaLaneFlags carried = reaches | partnerLanes(reaches);
    const gaLanes zero = gaEveryLane(0.0f);
    const float y = up.y;
    const gaLanes w = gaPick(carried, loadOf(terms, gaEveryLane(body.gravity), gaEveryLane(y)), zero);
    const float tilt = std::max(1.0f - 8.0f * std::max(kFullTiltUp - y, 0.0f), kMinimumTilt);
    const gaLanes across = (lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactNormal.x; }) * ux +
                            lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactNormal.y; }) * uy) +
                           lanesOf(wheels, [](const gaVehicleWheel& w) { return w.contactNormal.z; }) * uz;
    const gaLanes tilted = w * across * gaEveryLane(tilt);
    alignas(16) float rates[gaTyreCurve::kLanes];
    alignas(16) float loads[gaTyreCurve::kLanes];
    gaPutLanes(rates, rate);
    // Negative loads become zero, as in updateLoad.
    gaPutLanes(loads, gaPick(tilted < zero, zero, tilted));
    for (std::size_t i = 0; i < wheels.size(); ++i)
    {
        wheels[i].compressionRate = rates[i];
        wheels[i].load = loads[i];
    }
    // The terms are handed on with this evaluation's rates, which spares putSuspensionForces
    // gathering them again. They hold only while no spring field or compression changes.
    return {terms, carried};
}

void gaVehicleWheel::updateSprings(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, float h)
{
    // The returned terms are dropped: a primed evaluation needs the loads but no suspension
    // forces.
    takeSprings<gaLanes, gaLaneFlags>(wheels, h);
}

void gaVehicleWheel::updateSpringsAndSuspensionForces(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, float h)
{
    // The suspension forces read what updateSprings read and wrote, so the
    // spring terms it gathered serve both.
    putSuspensionForces(wheels, takeSprings<gaLanes, gaLaneFlags>(wheels, h));
}

void gaVehicleWheel::updateSuspensionForce(const gaVehicleWheel& partner)
{
    // The same test as in updateLoad, so load and force drop to zero together when the whole axle
    // hangs free.
    if (!reachesGround() && !partner.reachesGround())
    {
        suspensionForce = 0.0f;
        return;
    }
    const gaRigidBody& body = vehicle->body();
    suspensionForce = suspensionForceOf(springTerms(partner), body.worldYAxis.y, body.gravity);
}

template <typename Lanes, typename Flags>
void gaVehicleWheel::putSuspensionForces(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels,
                                         const SpringPass<Lanes, Flags>& springs)
{
    const gaRigidBody& body = wheels[0].vehicle->body();
    alignas(16) float forces[gaTyreCurve::kLanes];
    // Every lane is worked out, then the lanes of an axle that reaches no ground are set to zero.
    gaPutLanes(forces, gaPick(springs.carried,
                              suspensionForceOf(springs.terms, gaEveryLane(body.worldYAxis.y), gaEveryLane(body.gravity)),
                              gaEveryLane(0.0f)));
    for (std::size_t i = 0; i < wheels.size(); ++i)
        wheels[i].suspensionForce = forces[i];
}

void gaVehicleWheel::updateSteerAngle()
{
    // A wheel hanging free stops at its droop, so a compression of -0.5 with maxDroop 0.1 counts
    // as -0.1. The upper end is already limited by takeGeometry. Rear wheels have no steer or toe
    // angle here.
    steerAngle = front ? steeringInput + staticToe + std::max(compression, -maxDroop) * toePerCompression : 0.0f;
}

void gaVehicleWheel::updateCamber()
{
    // Limited at the droop like the toe, but applied to rear wheels as well.
    camberAngle = staticCamber + std::max(compression, -maxDroop) * camberPerCompression;
}

void gaVehicleWheel::updateTyreForces(const gaVehicleWheel& partner)
{
    gaTyreCurve::Inputs inputs{};
    const GroundDirections directions = takeSlips(inputs, 0);
    PartnerTorque partnerTorque;
    // Only lane 0 carries this wheel, the others being zero-filled. The last argument is false, so
    // just this wheel's own limited-slip torque is worked out.
    takeTyreForces(partner, directions, gaTyreCurve::solve(inputs), 0, partnerTorque, false);
}

void gaVehicleWheel::updateTyreForces(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels)
{
    // A wheel's slips read only itself and its body, and its curve only its
    // own lane, so taking them for all four wheels first changes nothing;
    // the spins stay in wheel order, as a wheel's limited-slip share reads
    // the spins the wheels before it left.
    gaTyreCurve::Inputs inputs;
    std::array<GroundDirections, gaTyreCurve::kLanes> directions;
    takeSlips(wheels, inputs, directions);
    const gaTyreCurve::Forces forces = gaTyreCurve::solve(inputs);
    // The first wheel of an axle that spins free takes both wheels'
    // limited-slip torques: nothing they read changes before its partner's
    // turn, as only a wheel its brakes hold changes its spin, and that one
    // asks for no such torque.
    PartnerTorque partnerTorque;
    for (std::size_t w = 0; w < wheels.size(); ++w)
    {
        // Forgets the kept torque at the start of each axle, so wheel 2 cannot receive what was
        // worked out for wheel 1.
        if ((w & 1U) == 0)
            partnerTorque = {};
        // If the brakes hold the even wheel, it never asks for the torque and nothing is kept; the
        // odd wheel then works out its own.
        wheels[w].takeTyreForces(wheels[w ^ 1], directions[w], forces, w, partnerTorque, (w & 1U) == 0);
    }
}

gaVehicleWheel::GroundDirections gaVehicleWheel::takeSlips(gaTyreCurve::Inputs& inputs, std::size_t lane)
{
    const gaRigidBody& body = vehicle->body();
    const float g = body.gravity;
    const gaTyreParams& p = surfaceParams();

    const GroundDirections directions = groundDirections();
    const geF3v v = evaluationMountVelocity();
    // u is the mount's speed along the wheel's heading and side its speed across it; both slips
    // are built from these two.
    const float u = dot(directions.heading, v);
    const float side = dot(directions.lateral, v);

    // With u = 10 and side = 1 this is about 0.1 rad. The divisor's magnitude makes the sign
    // follow side alone, whichever way the wheel rolls.
    float alpha = std::atan(side / std::fabs(u + kSlipEpsilon));
    slipAngle = alpha;
    // The directions above asked the car's ground axes for the body's x axis
    // and the contact normal: the tilt is that of the wheel on the ground.
    const float gamma = vehicle->groundAxes().lastTilt() + camberAngle;

    float kappa = 0.0f;
    // Above 1 the slip ratio is rim speed against ground speed: a rim at 11 over ground at 10
    // gives 0.1, and a locked wheel moving forwards gives about -1.
    if (std::fabs(u) > 1.0f)
        kappa = (spinRate * radius - u) / (std::fabs(u) + kSlipEpsilon);
    else
    {
        // Near standstill the slip is faded in and the wheel made heavier,
        // so the stiff tyre does not make the spin oscillate.
        if (std::fabs(side) > std::fabs(u))
        {
            // When the wheel slides mostly sideways the curve gets a fixed 45 degrees, while the
            // stored slipAngle becomes plus or minus 1, so the two differ on purpose of this
            // branch.
            alpha = alpha > 0.0f ? kQuarterPi : -kQuarterPi;
            slipAngle = alpha > 0.0f ? 1.0f : -1.0f;
        }
        // Only for a rim no faster than the ground. The factor is 11 at u = 0, about 8.1 at 0.5
        // and back to 1 at 1, so there is no step on leaving this range. It lasts until the tyre
        // term restores baseInertia.
        if (std::fabs(spinRate * radius) <= std::fabs(u))
            inertia = baseInertia * (1.0f + 10.0f * std::cos(std::fabs(u) * kHalfPi));
        // The fade factor (1 - cos(pi * |u|)) / 2 is 0 at rest, 0.5 at 0.5 and 1 at 1, where it
        // meets the plain formula above.
        kappa = (spinRate * radius - u) / (std::fabs(u) + kSlipEpsilon) * (1.0f - std::cos(std::fabs(u) * kPi)) * 0.5f;
    }
    slipRatio = kappa;

    slopeTorque = slopeTorqueAt(u);

    const float ratio = loadRatio(g);
    inputs.slipAngle[lane] = alpha;
    inputs.tilt[lane] = gamma;
    inputs.slipRatio[lane] = kappa;
    inputs.loadRatio[lane] = ratio;
    // Stiffness per load changes with the load ratio: a ratio of 1.5 and a gradient of -0.4 give
    // 0.8. The 0.2 floor keeps an overloaded tyre from losing its cornering force altogether.
    inputs.cornering[lane] =
        std::max(load * p.CorneringCoeff * kSteerOffsetScale * std::max(0.2f, 1.0f + (ratio - 1.0f) * p.CorneringCoeffGradient), 0.0f);
    inputs.longitudinal[lane] = p.LongitudinalStiffness;
    inputs.maxForce[lane] = gripCoefficient * load;
    inputs.scale[lane] = std::fabs(u) >= 1.0f ? p.ScaleFactor : 1.0f;
    inputs.camberStiffness[lane] = p.CamberStiffness;
    inputs.trailCoeff[lane] = p.PneumaticTrailCoeff;
    return directions;
}

void gaVehicleWheel::takeSlips(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels, gaTyreCurve::Inputs& inputs,
                               std::array<GroundDirections, gaTyreCurve::kLanes>& directions)
{
    // takeSlips a wheel a lane: each lane takes the scalar operations in
    // their order, the branches picked, and the library's atan, asin and cos
    // a lane at a time.
    std::array<const gaTyreParams*, gaTyreCurve::kLanes> params{};
    // The parameters depend on each wheel's own surface and tyre type, so the four lanes may come
    // from four different entries.
    for (std::size_t w = 0; w < wheels.size(); ++w)
        params[w] = &wheels[w].surfaceParams();
    alignas(16) float cosines[gaTyreCurve::kLanes];
    alignas(16) float sines[gaTyreCurve::kLanes];
    // Uses the steer angles already set in this evaluation, so updateSteerAngle has to come first.
    steerTurns(wheels, cosines, sines);
    const auto paramLanes = [&params](auto field) {
        return gaLanes{field(*params[0]), field(*params[1]), field(*params[2]), field(*params[3])};
    };
    const gaRigidBody& body = wheels[0].vehicle->body();
    const gaLanes zero = gaEveryLane(0.0f);
    const gaLanes one = gaEveryLane(1.0f);
    const gaLanes epsilon = gaEveryLane(kSlipEpsilon);

    const VectorLanes n = contactNormalLanes(wheels);
    const geF3v& bodyX = body.worldXAxis;
    const DirectionLanes ground = groundDirectionLanes(bodyX, n, gaLanesAt(cosines), gaLanesAt(sines));
    const VectorLanes& heading = ground.heading;
    const VectorLanes& lateral = ground.lateral;
    alignas(16) float out[6][gaTyreCurve::kLanes];
    gaPutLanes(out[0], heading.x);
    gaPutLanes(out[1], heading.y);
    gaPutLanes(out[2], heading.z);
    gaPutLanes(out[3], lateral.x);
    gaPutLanes(out[4], lateral.y);
    gaPutLanes(out[5], lateral.z);
    for (std::size_t w = 0; w < wheels.size(); ++w)
        directions[w] = {{out[0][w], out[1][w], out[2][w]}, {out[3][w], out[4][w], out[5][w]}};
    // gaGroundAxes::lastTilt: asin of n·x clamped to a sine.
    const gaLanes sine = (n.x * gaEveryLane(bodyX.x) + n.y * gaEveryLane(bodyX.y)) + n.z * gaEveryLane(bodyX.z);
    // Rounding can push the dot product of two unit vectors slightly past 1 in magnitude, where
    // asin gives NaN, hence the limits on both sides.
    const gaLanes tilt = asinLanes(gaCapLanes(gaPick(sine < -one, -one, sine), 1.0f));

    const gaLanes vx = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.x; });
    const gaLanes vy = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.y; });
    const gaLanes vz = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.z; });
    const gaLanes u = (heading.x * vx + heading.y * vy) + heading.z * vz;
    const gaLanes side = (lateral.x * vx + lateral.y * vy) + lateral.z * vz;
    // An integer lane of -1 has all its bits set, which is how a true flag looks to the picks.
    const gaLaneFlags every = {-1, -1, -1, -1};
    const gaLanes angle = gaPerLane(side / gaLaneMagnitude(u + epsilon), every, zero, [](float x) { return std::atan(x); });
    const gaLanes gamma = tilt + lanesOf(wheels, [](const gaVehicleWheel& w) { return w.camberAngle; });

    // Near standstill (|u| <= 1) the slip is faded in and the wheel made
    // heavier.
    const gaLanes speed = gaLaneMagnitude(u);
    // Exactly 1 counts as near standstill here, as in the scalar form; the scale further down uses
    // >= and already takes the tyre's factor at that speed.
    const gaLaneFlags rolling = speed > one;
    const gaLanes rim = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.spinRate; }) *
                        lanesOf(wheels, [](const gaVehicleWheel& w) { return w.radius; });
    const gaLanes slip = (rim - u) / (speed + epsilon);
    const gaLaneFlags sideways = ~rolling & (gaLaneMagnitude(side) > speed);
    const gaLaneFlags positive = angle > zero;
    const gaLanes alpha = gaPick(sideways, gaPick(positive, gaEveryLane(kQuarterPi), gaEveryLane(-kQuarterPi)), angle);
    const gaLanes slipAngle = gaPick(sideways, gaPick(positive, one, -one), angle);
    const gaLaneFlags heavier = ~rolling & (gaLaneMagnitude(rim) <= speed);
    const gaLanes heavierCosine = gaPerLane(speed * kHalfPi, heavier, zero, [](float x) { return std::cos(x); });
    const gaLanes inertia =
        gaPick(heavier, lanesOf(wheels, [](const gaVehicleWheel& w) { return w.baseInertia; }) * (one + 10.0f * heavierCosine),
               lanesOf(wheels, [](const gaVehicleWheel& w) { return w.inertia; }));
    const gaLanes fadeCosine = gaPerLane(speed * kPi, ~rolling, zero, [](float x) { return std::cos(x); });
    // Both forms are worked out and one is picked, so the fade has no effect on a rolling lane.
    const gaLanes kappa = gaPick(rolling, slip, slip * (one - fadeCosine) * 0.5f);

    const gaLanes load = lanesOf(wheels, [](const gaVehicleWheel& w) { return w.load; });
    const gaLanes slopeTorque =
        slopeTorqueLanes(n, body.worldZAxis, load, lanesOf(wheels, [](const gaVehicleWheel& w) { return w.radius; }), u);

    // loadRatio(g).
    const gaLanes weight = (lanesOf(wheels, [](const gaVehicleWheel& w) { return w.unsprungMass; }) +
                            lanesOf(wheels, [](const gaVehicleWheel& w) { return w.sprungShare; })) *
                           gaEveryLane(body.gravity);
    // A corner without weight gets ratio 0; its division result is dropped.
    const gaLanes ratio = gaPick(weight != zero, load / weight, zero);
    const gaLanes gradient = one + (ratio - one) * paramLanes([](const gaTyreParams& p) { return p.CorneringCoeffGradient; });
    const gaLanes stiffness = load * paramLanes([](const gaTyreParams& p) { return p.CorneringCoeff; }) * kSteerOffsetScale *
                              gaPick(gaEveryLane(0.2f) < gradient, gradient, gaEveryLane(0.2f));
    gaPutLanes(inputs.slipAngle, alpha);
    gaPutLanes(inputs.tilt, gamma);
    gaPutLanes(inputs.slipRatio, kappa);
    gaPutLanes(inputs.loadRatio, ratio);
    gaPutLanes(inputs.cornering, gaPick(stiffness < zero, zero, stiffness));
    gaPutLanes(inputs.longitudinal, paramLanes([](const gaTyreParams& p) { return p.LongitudinalStiffness; }));
    gaPutLanes(inputs.maxForce, lanesOf(wheels, [](const gaVehicleWheel& w) { return w.gripCoefficient; }) * load);
    gaPutLanes(inputs.scale, gaPick(speed >= one, paramLanes([](const gaTyreParams& p) { return p.ScaleFactor; }), one));
    gaPutLanes(inputs.camberStiffness, paramLanes([](const gaTyreParams& p) { return p.CamberStiffness; }));
    gaPutLanes(inputs.trailCoeff, paramLanes([](const gaTyreParams& p) { return p.PneumaticTrailCoeff; }));

    alignas(16) float slipAngles[gaTyreCurve::kLanes];
    alignas(16) float slipRatios[gaTyreCurve::kLanes];
    alignas(16) float slopeTorques[gaTyreCurve::kLanes];
    alignas(16) float inertias[gaTyreCurve::kLanes];
    gaPutLanes(slipAngles, slipAngle);
    gaPutLanes(slipRatios, kappa);
    gaPutLanes(slopeTorques, slopeTorque);
    gaPutLanes(inertias, inertia);
    // Written back only now, after the lanes have been read, so no lane sees a neighbour's new
    // values.
    for (std::size_t w = 0; w < wheels.size(); ++w)
    {
        wheels[w].slipAngle = slipAngles[w];
        wheels[w].slipRatio = slipRatios[w];
        wheels[w].slopeTorque = slopeTorques[w];
        wheels[w].inertia = inertias[w];
    }
}

void gaVehicleWheel::takeTyreForces(const gaVehicleWheel& partner, const GroundDirections& directions,
                                    const gaTyreCurve::Forces& forces, std::size_t lane,
                                    PartnerTorque& partnerTorque, bool forPartnerToo)
{
    const float fx = forces.along[lane];
    // Highest force the tyre can pass to the ground at this load; the curve was given the same
    // product as its limit.
    gripLimit = gripCoefficient * load;
    lateralForce = directions.lateral * forces.across[lane];
    longitudinalForce = directions.heading * fx;
    aligningMoment = forces.moment[lane];

    if (brakesHold())
    {
        // The brakes hold the wheel.
        spinRate = 0.0f;
        // Zeroed together with the spin, so a held wheel is not set turning again by an
        // acceleration left from an earlier evaluation.
        angularAcceleration = 0.0f;
    }
    else
    {
        // Grows with the square of the spin and with the depth up to the wheel's diameter: radius
        // 0.3, spin 50 and depth 0.1 give 75. The cap at the brake torque limits it at high spin.
        const float waterDrag = std::min(radius * spinRate * spinRate * std::min(waterDepth, 2.0f * radius), maxBrakeTorque);
        limitedSlipTorque = limitedSlipAgainst(partner, partnerTorque, forPartnerToo);
        // The ground's reaction to the driving force, radius * fx, slows the wheel. inertia may
        // still be the raised value from takeSlips, which softens this result near standstill.
        angularAcceleration = ((wheelTorque - radius * fx) - sign(spinRate) * waterDrag + limitedSlipTorque) / inertia;
    }
    // Undoes the increase from takeSlips; it must follow the division above.
    inertia = baseInertia;
}

float gaVehicleWheel::limitedSlipAgainst(const gaVehicleWheel& partner, PartnerTorque& partnerTorque,
                                         bool forPartnerToo) const
{
    if (vehicle == nullptr)
        return 0.0f;
    const gaVehicleDrivetrain& drivetrain = vehicle->engine().drivetrain();
    // Set by the even wheel of this axle earlier in the same pass, and holds the partner's share
    // of that calculation.
    if (partnerTorque.kept)
        return partnerTorque.torque;
    if (!forPartnerToo)
        return drivetrain.lsdTorque(*this, partner);
    const auto [own, partners] = drivetrain.lsdTorques(*this, partner);
    partnerTorque = {true, partners};
    return own;
}

gaVehicleWheel::GroundDirections gaVehicleWheel::groundDirections()
{
    // The call also leaves the tilt for lastTilt, which takeSlips reads right after, so no other
    // wheel's query may come in between.
    const auto& [t1, t2] = vehicle->groundAxes().of(vehicle->body().worldXAxis, contactNormal);
    const Turn& turn = steerTurn(steerOffset + steerAngle);
    return {t1 * turn.cosine + t2 * turn.sine, t2 * turn.cosine - t1 * turn.sine};
}

const gaVehicleWheel::Turn& gaVehicleWheel::steerTurn(float theta)
{
    // Compared by bits: -0 and +0 have sines of their own sign.
    const auto bits = std::bit_cast<std::uint32_t>(theta);
    // The taken flag makes the first call compute, even for an angle whose bits equal the initial
    // ones. Later calls with an unchanged angle skip both library calls.
    if (!m_steerTurn.taken || bits != m_steerTurn.angleBits)
        m_steerTurn = {bits, std::cos(theta), std::sin(theta), true};
    return m_steerTurn;
}

void gaVehicleWheel::steerTurns(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels,
                                float (&cosines)[gaTyreCurve::kLanes], float (&sines)[gaTyreCurve::kLanes])
{
    for (std::size_t w = 0; w < wheels.size(); ++w)
    {
        gaVehicleWheel& wheel = wheels[w];
        const Turn& turn = wheel.steerTurn(wheel.steerOffset + wheel.steerAngle);
        cosines[w] = turn.cosine;
        sines[w] = turn.sine;
    }
}

float gaVehicleWheel::slopeTorqueAt(float u) const
{
    const float slope = dot(contactNormal, vehicle->body().worldZAxis);
    // Acts against the rolling direction: load 4000, radius 0.3, slope -0.1 and u = 2 give -(4000
    // * 0.3 * 0.01 * 2) = -24.
    return slope < 0.0f ? -(load * radius * slope * slope * u) : 0.0f;
}

bool gaVehicleWheel::brakesHold() const
{
    // The limit grows with the brake torque: 2000 holds the wheel below a spin of 20. Without
    // brake torque the strict comparison fails even at zero spin, so a free wheel is not held.
    return std::fabs(spinRate) < 0.01f * std::fabs(brakeOnlyTorque);
}

void gaVehicleWheel::primeTyre()
{
    // Uses load and steerAngle, so the springs and the steer term have to run before it.
    slopeTorque = slopeTorqueAt(dot(groundDirections().heading, evaluationMountVelocity()));
    gripLimit = gripCoefficient * load;
    if (brakesHold())
        spinRate = 0.0f;
    inertia = baseInertia;
}

void gaVehicleWheel::primeTyres(std::array<gaVehicleWheel, gaTyreCurve::kLanes>& wheels)
{
    // primeTyre's slope torque a wheel a lane, with takeSlips' directions;
    // the rest a wheel at a time.
    alignas(16) float cosines[gaTyreCurve::kLanes];
    alignas(16) float sines[gaTyreCurve::kLanes];
    steerTurns(wheels, cosines, sines);
    const gaRigidBody& body = wheels[0].vehicle->body();
    const VectorLanes n = contactNormalLanes(wheels);
    // Only the heading is needed here, because slopeTorqueLanes takes just the forward speed.
    const VectorLanes heading = groundDirectionLanes(body.worldXAxis, n, gaLanesAt(cosines), gaLanesAt(sines)).heading;
    const gaLanes u = (heading.x * lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.x; }) +
                       heading.y * lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.y; })) +
                      heading.z * lanesOf(wheels, [](const gaVehicleWheel& w) { return w.mountOffsetVelocity.z; });
    alignas(16) float torques[gaTyreCurve::kLanes];
    gaPutLanes(torques, slopeTorqueLanes(n, body.worldZAxis, lanesOf(wheels, [](const gaVehicleWheel& w) { return w.load; }),
                                         lanesOf(wheels, [](const gaVehicleWheel& w) { return w.radius; }), u));
    for (std::size_t w = 0; w < wheels.size(); ++w)
    {
        gaVehicleWheel& wheel = wheels[w];
        wheel.slopeTorque = torques[w];
        wheel.gripLimit = wheel.gripCoefficient * wheel.load;
        // A held wheel is stopped already in the primed evaluation, so the next evaluation starts
        // from zero spin.
        if (wheel.brakesHold())
            wheel.spinRate = 0.0f;
        wheel.inertia = wheel.baseInertia;
    }
}

// ---- pose -----------------------------------------------------------------

void gaVehicleWheel::writePose()
{
    const gaRigidBody& body = vehicle->body();
    // The drawn wheel follows the ground only within its travel; with the car on its side up.y is
    // near 0 and the wheel goes back to its mount height.
    const float lift = std::clamp(compression * body.worldYAxis.y, -maxDroop, maxBounce);
    const geF3v centre = mountPoint() + body.worldYAxis * lift;

    previousDisplayAngle = displayAngle;
    const float turn = spinRate * kVehicleWheelGameStep;
    // The two sides count in opposite directions, in keeping with the half turn one of them gets
    // in the pose below.
    displayAngle += side ? turn : -turn;
    if (std::fabs(displayAngle) > kTwoPi)
        displayAngle -= std::round(displayAngle * kInverseTwoPi) * kTwoPi;

    geF44m pose = geF44m::identity;
    pose.setRow(0, body.worldXAxis);
    pose.setRow(1, body.worldYAxis);
    pose.setRow(2, body.worldZAxis);
    float steer = -(steerOffset + steerAngle);
    if (const gaContactSummary* touch = vehicle->contact)
        steer *= 1.0f - std::fabs(dot(touch->hardestHit.b, body.worldXAxis));
    // The order matters: steer turns the rows about the body's up, then camber tilts them about
    // the forward row already steered. The half turn for one side comes last, about the tilted up
    // row.
    rotateRows(pose, pose.row(1), steer);
    rotateRows(pose, pose.row(2), camberAngle);
    if (side)
        rotateRows(pose, pose.row(1), kPi);
    pose.setPosition(centre);

    // Without a wheel entity the pose is dropped, but the display angle has still moved on.
    if (enEntity* wheelEntity = vehicle->findWheelEntity(index))
        enBroker::instance().setMatrix(poseKey(*wheelEntity), pose);
}

enName gaVehicleWheel::poseKey(const enEntity& wheelEntity)
{
    // The key is text made from the entity's name; names are never forgotten,
    // so the same name always makes the same key.
    const enName owner = wheelEntity.getName();
    // The flag covers the first call, when the stored owner does not yet stand for a real key.
    // After that the text is built again only if the wheel gets an entity of another name.
    if (!m_poseKeyMade || owner != m_poseKeyOwner)
    {
        m_poseKey = AISimulateeTransform::physicsTransformKey(wheelEntity);
        m_poseKeyOwner = owner;
        m_poseKeyMade = true;
    }
    return m_poseKey;
}
