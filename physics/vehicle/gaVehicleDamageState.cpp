/*
 * Works in two passes over shared Part records: accumulate only adds to scores, apply spends them
 * through Part::take and changes the car. A score grows by the excess over a part's threshold
 * speed, or by whole thresholds in a crash. The car's own wheels and engine hold the effects, so
 * each dealing builds on the last and nothing here undoes it. writeOutput only reads the damage
 * totals.
 */
#include "physics/vehicle/gaVehicleDamageState.h"

#include "core/sim/enRandom.h"
#include "physics/contacts/gaContactSummary.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicle/gaVehicleEngine.h"
#include "physics/vehicle/gaVehicleWheel.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kImpactSquare = 882.9f;
constexpr float kWheelLoadGravity = 9.84f;
// Floors for the damaged values, so repeated damage cannot bring a spring, damper or torque factor
// down to zero.
constexpr float kMinSpringRate = 5000.0f;
constexpr float kMinDamperRate = 1000.0f;
constexpr float kMinTorqueFactor = 50.0f;
constexpr std::int32_t kFirstDamagedGearCheck = 3; // past reverse, neutral and first
constexpr std::int32_t kRandomSpan = 32768;
constexpr float kRandomMax = 32767.0f;
// Multiples of the threshold taken at once; a tiny threshold or a huge score
// from a car's data is held to it.
constexpr double kMostDamageSteps = 1000000.0;

// Surfaces on which slip wears the tyre; elsewhere accumulateWheel scores the suspension alone.
bool gripsHard(std::int32_t surface)
{
    return gaSurfaceTypes::matches(surface, gaSurfaceTypes::kTarmac) ||
           gaSurfaceTypes::matches(surface, gaSurfaceTypes::kHardDirt) ||
           gaSurfaceTypes::matches(surface, gaSurfaceTypes::kGravel);
}
} // namespace

// About 29.7. Set during static initialisation, so another file's static initialisers cannot count
// on it.
const float gaVehicleDamageState::kImpactThreshold = std::sqrt(kImpactSquare);

gaVehicleDamageState::Part::Part(const gaVehicleDamagePart& tuning)
    : thresholdSpeed(tuning.ThresholdDamageSpeed), thresholdScore(tuning.ThresholdDamageScore),
      resetScore(tuning.DamageResetScore), strength(tuning.DamageStrength), maximum(tuning.MaxDamage)
{
}

// The score must exceed the threshold, and the fraction is dropped: threshold 100 and score 250
// give 2, and the 50 left over is lost to the reset. The maximum is tested before the caller adds
// its damage, so it stops further dealings but does not clamp the last one.
int gaVehicleDamageState::Part::take()
{
    // A threshold of 0 or below would divide by it: such a part takes none.
    if (thresholdScore <= 0.0f || score <= thresholdScore || damage >= maximum)
        return 0;
    const double multiples = static_cast<double>(score) / thresholdScore;
    score = resetScore;
    // A NaN score passes the comparisons above; it is cleared by the reset and deals nothing, as
    // casting it to int would be undefined.
    if (std::isnan(multiples))
        return 0;
    return static_cast<int>(std::min(multiples, kMostDamageSteps));
}

float gaVehicleDamageState::Part::fraction() const
{
    return maximum > 0.0f ? damage / maximum : 0.0f;
}

// Keeps pointers to the car's wheels, so the car must outlive this object. The tuning is copied:
// later changes to the description do not reach the parts.
gaVehicleDamageState::gaVehicleDamageState(gaCar& vehicle) : m_vehicle(vehicle)
{
    const auto& parts = vehicle.description().damage.parts;
    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
    {
        WheelState& state = wheelState(w);
        state.wheel = &vehicle.wheel(w);
        state.suspension = Part(parts[gaVehicleDamageParams::kSuspension]);
        state.tyre = Part(parts[gaVehicleDamageParams::kTyre]);
    }
    m_body.engine = Part(parts[gaVehicleDamageParams::kEngine]);
    m_body.steering = Part(parts[gaVehicleDamageParams::kSteering]);
    m_body.gear = Part(parts[gaVehicleDamageParams::kGear]);
}

// The -1 tells no contact from a contact of value 0; accumulateBody reads the contact only when
// the value is not negative.
float gaVehicleDamageState::impact() const
{
    return m_vehicle.contact != nullptr ? std::fabs(m_vehicle.contact->hardestHit.value) : -1.0f;
}

void gaVehicleDamageState::accumulate()
{
    const float a = impact();
    for (WheelState& state : m_wheels)
        accumulateWheel(state, a);
    accumulateBody(a);
}

// No time step enters these sums, so how fast scores grow depends on how often accumulate runs.
void gaVehicleDamageState::accumulateWheel(WheelState& state, float a)
{
    if (a > kImpactThreshold)
    {
        // The ratio is above 1 here, so one crash carries a score of zero past a positive
        // threshold. The tyre gathers nothing in that step.
        state.suspension.score += a / kImpactThreshold * state.suspension.thresholdScore;
        return;
    }
    const gaVehicleWheel& wheel = *state.wheel;
    if (wheel.compression <= 0.0f)
        return;
    if (gripsHard(wheel.surface))
    {
        const gaRigidBody& body = m_vehicle.body();
        const float s = wheel.spinRate * wheel.radius - dot(body.velocity, body.worldZAxis);
        const float l = dot(body.velocity, body.worldXAxis);
        const float masses = wheel.sprungShare + wheel.unsprungMass;
        // Load relative to the weight of the corner's masses: 4920 N on 250 kg gives 2. Slips of 3
        // and 1 then count as 8, and a threshold speed of 5 leaves a score of 3.
        const float k = masses > 0.0f ? wheel.load / (kWheelLoadGravity * masses) : 0.0f;
        state.tyre.score += std::max(0.0f, k * (std::fabs(s) + std::fabs(l)) - state.tyre.thresholdSpeed);
    }
    state.suspension.score += std::max(0.0f, wheel.compressionRate - state.suspension.thresholdSpeed);
}

void gaVehicleDamageState::accumulateBody(float a)
{
    bool crashed = false;
    if (a >= 0.0f)
    {
        if (a > kImpactThreshold)
        {
            for (Part* part : {&m_body.engine, &m_body.steering, &m_body.gear})
                part->score += a / kImpactThreshold * part->thresholdScore;
            crashed = true;
        }
        else
        {
            const gaRigidBody& body = m_vehicle.body();
            const gaVehiclePairRecordWithCount& hit = m_vehicle.contact->hardestHit;
            // The engine scores only when hit.a lies ahead of the body's position along its z
            // axis; the steering scores wherever it lies.
            if (dot(hit.a - body.position, body.worldZAxis) > 0.0f)
                m_body.engine.score +=
                    std::max(0.0f, std::fabs(dot(hit.b, body.worldZAxis) * a) - m_body.engine.thresholdSpeed);
            m_body.steering.score +=
                std::max(0.0f, std::fabs(dot(hit.b, body.worldXAxis) * a) - m_body.steering.thresholdSpeed);
        }
    }
    const gaVehicleEngine& engine = m_vehicle.engine();
    // After a crash the gear already has its score, so clutch slip is left out.
    if (!crashed && engine.gear >= kFirstDamagedGearCheck)
        m_body.gear.score += std::max(0.0f, engine.clutchSlip - m_body.gear.thresholdSpeed);
}

// Steering and gear both draw from the shared random generator, so changing their order changes
// the results of a seeded run.
void gaVehicleDamageState::apply()
{
    for (WheelState& state : m_wheels)
        applyWheel(state);
    applyEngine();
    applySteering();
    applyGear();
}

void gaVehicleDamageState::writeOutput(gaVehicleOutputData& record) const
{
    record.values.engineDamage = m_body.engine.fraction();
    record.values.steeringDamage = m_body.steering.fraction();
    record.values.gearDamage = m_body.gear.fraction();
    for (std::size_t i = 0; i < m_wheels.size(); ++i)
    {
        record.wheels[i].suspensionDamage = m_wheels[i].suspension.fraction();
        record.wheels[i].tyreDamage = m_wheels[i].tyre.fraction();
    }
}

void gaVehicleDamageState::applyWheel(WheelState& state)
{
    gaVehicleWheel& wheel = *state.wheel;
    if (const int n = state.tyre.take(); n > 0)
    {
        const float loss = static_cast<float>(n) * state.tyre.strength;
        state.tyre.damage += loss;
        for (gaTyreParams& tyre : wheel.tyres)
            tyre.ScaleFactor -= loss;
    }
    if (const int n = state.suspension.take(); n > 0)
    {
        const float d = static_cast<float>(n) * state.suspension.strength;
        state.suspension.damage += d;
        const float spring = wheel.springRate;
        // The damper loses the same proportion as the spring: 4000 off a rate of 40000 is 0.1,
        // taking a damper of 3000 to 2700. A share above 1 turns negative and ends at the floor.
        const float damper = wheel.damperRate;
        // Without a spring rate to scale by, the damper falls to its floor.
        const float share = spring > 0.0f ? d / spring : 1.0f;
        wheel.springRate = std::max(spring - d, kMinSpringRate);
        wheel.damperRate = std::max(damper * (1.0f - share), kMinDamperRate);
    }
}

void gaVehicleDamageState::applyEngine()
{
    if (const int n = m_body.engine.take(); n > 0)
    {
        const float d = static_cast<float>(n) * m_body.engine.strength;
        m_body.engine.damage += d;
        gaVehicleEngine& engine = m_vehicle.engine();
        engine.torqueFactor = std::max(engine.torqueFactor - d, kMinTorqueFactor);
    }
}

void gaVehicleDamageState::applySteering()
{
    const int n = m_body.steering.take();
    if (n <= 0)
        return;
    m_body.steering.damage += static_cast<float>(n) * m_body.steering.strength;
    // Uses the damage total just raised, so later dealings misalign more. With strength 0.01, n =
    // 2 gives 0.04; a following n = 1 gives 0.03, not 0.01. Each front wheel draws its own offset,
    // added to what it has.
    const float g = static_cast<float>(n) * m_body.steering.damage;
    for (gaVehicleWheel& wheel : m_vehicle.wheelSet())
    {
        if (wheel.front)
            wheel.steerOffset += enRandom::instance().getFloatRange(-g, g);
    }
}

void gaVehicleDamageState::applyGear()
{
    if (m_body.gear.take() <= 0)
        return;
    // One strength and at most one gear per dealing, however many thresholds were passed.
    m_body.gear.damage += m_body.gear.strength;
    if (m_body.gear.damage <= 0.0f)
        return;
    gaVehicleEngine& engine = m_vehicle.engine();
    std::vector<std::size_t> candidates;
    for (std::size_t g = 0; g < engine.gearAvailable.size() && g < engine.gearDamageable.size(); ++g)
    {
        if (engine.gearAvailable[g] && engine.gearDamageable[g])
            candidates.push_back(g);
    }
    if (candidates.empty())
        return;
    std::size_t pick = 0;
    if (candidates.size() > 1)
    {
        const auto c = static_cast<float>(candidates.size());
        const float r = static_cast<float>(enRandom::instance().getIntRange(0, kRandomSpan));
        // Rounding can give an index one past the end, which keeps pick at 0. With 4 candidates, r
        // below 4096 gives 0 and r from 28672 gives 4, so the two half-width ends together give
        // the first candidate the same share as the others.
        const long index = std::lround(r * c / kRandomMax);
        if (index >= 0 && static_cast<std::size_t>(index) < candidates.size())
            pick = static_cast<std::size_t>(index);
    }
    engine.gearAvailable[candidates[pick]] = false;
}
