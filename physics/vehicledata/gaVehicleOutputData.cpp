/*
 * Copies a car's simulation state into plain values that outside readers can use. reset clears the
 * contact and water results, writeContact then keeps the strongest contacts seen since, and write
 * replaces the other values it covers, calling writeContact and writeWheel on the way. Contacts
 * therefore build up over several calls, while the rest shows the latest write.
 */
#include "physics/vehicledata/gaVehicleOutputData.h"

#include "physics/vehicle/gaCar.h"
#include "physics/contacts/gaContactSummary.h"
#include "physics/vehicledata/gaVehicleSampleRegistry.h"

#include <cmath>

namespace
{
// The grip ratio uses this constant, not the Gravity of a vehicle description.
constexpr float kGravity = 9.81f; // m/s²

float length(const geF3v& v)
{
    return std::sqrt(dot(v, v));
}

void setRow(geF44m& m, int row, const geF3v& v, float w)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
    m.m[row][3] = w;
}
} // namespace

gaVehicleOutputData::gaVehicleOutputData() : enParams(enName(kClassName)) {}

std::unique_ptr<enParams> gaVehicleOutputData::create() const
{
    return std::make_unique<gaVehicleOutputData>();
}

std::unique_ptr<enParams> gaVehicleOutputData::clone() const
{
    return std::make_unique<gaVehicleOutputData>(*this);
}

// Speeds, pose and wheel values stay as last written; so does waterNormal, although inWater
// becomes false and the point lists are emptied.
void gaVehicleOutputData::reset(gaCar&, gaVehicleSampleRegistry&)
{
    values.hadContact = false;
    values.hardestImpact = gaVehiclePairRecordWithCount();
    values.largestImpulse = gaVehiclePairRecordWithVector();
    values.inWater = false;
    values.submergedPoints.clear();
    values.submergedVelocities.clear();
}

void gaVehicleOutputData::write(gaCar& car, gaVehicleSampleRegistry& samples)
{
    const gaRigidBody& body = car.body();
    values.steeringInput = car.controls().steering;
    values.gear = car.engine().gear;
    values.revFraction = car.revFraction();
    values.revLimit = car.engine().revLimit;
    // The body's z axis points forward and its x axis sideways, so reversing gives a negative
    // forward speed.
    values.forwardSpeed = dot(body.velocity, body.worldZAxis);
    values.lateralSpeed = dot(body.velocity, body.worldXAxis);
    values.velocity = body.velocity;
    writeContact(car);

    const gaVehicleBody& holder = car.bodyHolder();
    values.inWater = holder.inWater;
    values.submergedPoints = holder.waterlinePoints;
    values.submergedVelocities = holder.waterlineVelocities;
    values.waterNormal = holder.waterNormal;
    values.position = body.position;
    setRow(values.transform, 0, body.worldXAxis, 0.0f);
    setRow(values.transform, 1, body.worldYAxis, 0.0f);
    setRow(values.transform, 2, body.worldZAxis, 0.0f);
    setRow(values.transform, 3, body.position, 1.0f);
    values.clamped = body.disabled;
    values.entityName = car.entityName;

    // A car without a sample record keeps the averages it already had, for the body and the wheels
    // alike.
    const gaVehicleSampleRecord* record = samples.find(car);
    if (record != nullptr)
    {
        values.sampleAverage1 = record->window(0).value();
        values.sampleAverage2 = record->window(1).value();
        values.sampleAverage3 = record->window(2).value();
    }
    for (int w = 0; w < kWheelCount; ++w)
    {
        writeWheel(car, w);
        if (record != nullptr)
        {
            gaWheelOutputValues& out = wheels[static_cast<std::size_t>(w)];
            out.sampleAverage1 = record->wheelWindow(w, 0).value();
            out.sampleAverage2 = record->wheelWindow(w, 1).value();
        }
    }
}

void gaVehicleOutputData::writeContact(const gaCar& car)
{
    const gaContactSummary* contact = car.contact;
    // Returning here leaves hadContact alone, so a contact from an earlier sub-step still counts
    // until reset.
    if (contact == nullptr)
        return;
    values.hadContact = true;
    // Sizes are compared but the signed record is stored: after 4 m/s, a hit of -6 m/s replaces it
    // and a later 5 does not. An equal hit keeps the earlier one.
    if (std::fabs(values.hardestImpact.value) < std::fabs(contact->hardestHit.value))
        values.hardestImpact = contact->hardestHit;
    // Judged apart from the hardest hit, so the two records may come from different contacts.
    if (length(values.largestImpulse.c) < length(contact->strongestPush.c))
        values.largestImpulse = contact->strongestPush;
}

void gaVehicleOutputData::writeWheel(gaCar& car, int index)
{
    const gaVehicleWheel& wheel = car.wheel(index);
    gaWheelOutputValues& out = wheels[static_cast<std::size_t>(index)];
    const gaRigidBody& body = car.body();
    // The torque is shown against the spin: with a brake torque of 500, a wheel at 20 rad/s gives
    // -500, and one at rest or turning backwards gives 500.
    out.brakeTorque = wheel.spinRate > 0.0f ? -wheel.brakeTorque : wheel.brakeTorque;
    out.slopeTorque = wheel.slopeTorque;
    out.spinRate = wheel.spinRate;
    // Rim speed less the mount's forward speed: 100 rad/s at a radius of 0.38 m is 38 m/s, so at
    // 35 m/s forward the slip is 3 m/s. A locked wheel on a car moving forward gives a negative
    // slip.
    out.slipSpeed = wheel.spinRate * wheel.radius - dot(body.worldZAxis, wheel.mountVelocity());
    out.lateralForce = wheel.lateralForce;
    out.longitudinalForce = wheel.longitudinalForce;
    out.surface = wheel.surface;
    out.contactPoint = wheel.contactPoint;
    out.compression = wheel.compression;
    out.compressionRate = wheel.compressionRate;
    // The grip limit relative to the weight on the wheel: 100 kg unsprung and 300 kg sprung weigh
    // 3924 N, so a limit of 3924 gives 1. The two masses must not add up to zero.
    out.gripRatio = wheel.gripLimit / ((wheel.unsprungMass + wheel.sprungShare) * kGravity);
    out.waterDepth = wheel.waterDepth;
    car.findWheelEntity(index);
    out.wheelName = car.wheels[static_cast<std::size_t>(index)].entityName;
}
