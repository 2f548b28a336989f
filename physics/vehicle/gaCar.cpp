/*
 * Runs one car: the constructor wires wheels, engine, body holder and controls to the car's own
 * description, then places the car at its start. In a step, readInputs() and prepareStep() gather
 * controls and ground hits, forceStep() integrates body, wheels and engine through m_motion, and
 * impactResponse() takes off speed after a hard contact. isResting() only gives the verdict;
 * setClamped() does the freezing, through the disabled flags that m_motion follows. The contact
 * summary, which may be null, steers the resting test, the part count and the impact response.
 */
#include "physics/vehicle/gaCar.h"
#include "physics/contacts/gaContactSummary.h"

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/text/enLog.h"
#include "core/collision/enSegmentProbe.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaVehicleMath_local.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr const char* kManagerEntity = "gaPhysicsManager";
// Parts per sub-step fall by one for every 2 m/s of forward speed.
constexpr float kPartsPerSpeed = 0.1f; // 1/(m/s)
constexpr float kRestingPush = 0.1f;   // of the car's weight

struct WheelFlags
{
    bool front;
    bool side;
    bool drivesEngineSpeed;
};
// Indexed by wheel number: 0 and 1 are the front pair, and side is set for 1 and 3.
constexpr std::array<WheelFlags, gaVehicle::kWheelCount> kWheelFlags{{
    {true, false, true},
    {true, true, true},
    {false, false, true},
    {false, true, true},
}};
// The order in which the wheels take their axles' parameters.
constexpr std::array<int, gaVehicle::kWheelCount> kResetOrder{1, 0, 3, 2};
} // namespace

gaCar::gaCar(std::int32_t carIndex, enName entityName, const gaVehicleDescription& description)
    : gaVehicle(carIndex, entityName), m_description(description), m_bodyHolder(body()),
      m_controls(carIndex, entityName), m_motion(body(), m_wheels, m_engine)
{
    // Each wheel gets its owner, place and description before reset(). The pointers lead into this
    // very car, its m_description included, so they hold only while the car stays at its address.
    for (int w : kResetOrder)
    {
        gaVehicleWheel& wheel = this->wheel(w);
        const WheelFlags& flags = kWheelFlags[static_cast<std::size_t>(w)];
        wheel.vehicle = this;
        wheel.index = w;
        wheel.front = flags.front;
        wheel.side = flags.side;
        wheel.drivesEngineSpeed = flags.drivesEngineSpeed;
        wheel.description = &m_description;
        wheel.reset();
    }
    m_engine.vehicle = this;
    m_engine.description = &m_description;
    m_engine.reset();
    m_bodyHolder.vehicle = this;
    m_bodyHolder.description = &m_description;
    m_bodyHolder.init();
    m_controls.vehicle = this;
    m_controls.description = &m_description;
    m_controls.setUp();
    m_integrator.setMethod(2);
    // Comes after the wiring, since placing the car stops the engine, clears the wheel spin and
    // wakes the parts.
    placeAtStart();
    clearLinks();
}

gaCar::~gaCar() = default;

void gaCar::placeAtStart()
{
    const char* text = entityName.getText();
    // An entity named Car1 reads Race/Car1/Transform; a null name leaves the middle part empty.
    const std::string key = std::string("Race/") + (text != nullptr ? text : "") + "/Transform";
    const enName start(key.c_str());
    if (!enBroker::instance().isDefined(start))
    {
        findEntity();
        logPrintf("Warning : Car start transform not defined: %s \n", text != nullptr ? text : "");
    }
    setTransform(enBroker::instance().getMatrix(start));
}

void gaCar::setTransform(const geF44m& transform)
{
    m_bodyHolder.setTransform(transform);
    for (gaVehicleWheel& wheel : m_wheels)
        wheel.spinRate = 0.0f;
    m_engine.stop();
    setClamped(false);
    // Only the manager's own landscape collision knows how to lift the car.
    enEntity* holder = enEntityManager::instance().findEntity(enName(kManagerEntity));
    // Without that entity, or with another kind of AI in slot 0, the car is not lifted and stays
    // where it was put.
    auto* manager = holder != nullptr ? dynamic_cast<gaPhysicsManager*>(holder->getAI(0)) : nullptr;
    if (manager != nullptr)
        manager->landscapeCollision().liftVehicle(this);
}

void gaCar::setClamped(bool clamped)
{
    body().disabled = clamped;
    for (gaVehicleWheel& wheel : m_wheels)
        wheel.disabled = clamped;
    m_engine.disabled = clamped;
    if (!clamped)
        return;
    for (gaVehicleWheel& wheel : m_wheels)
        wheel.spinRate = 0.0f;
    m_engine.gear = gaVehicleEngine::kNeutral;
    m_engine.angularMomentum = 0.0f;
    // Velocity is momentum over inertia, so both end at zero together; a zero inertia would give
    // NaN here.
    m_engine.angularVelocity = m_engine.angularMomentum / m_engine.inertia;
}

int gaCar::wheelsOnGround() const
{
    return static_cast<int>(
        std::count_if(m_wheels.begin(), m_wheels.end(), [](const gaVehicleWheel& w) { return w.reachesGround(); }));
}

bool gaCar::isResting() const
{
    if (contact == nullptr)
        return false;
    // A car on its side or roof cannot drive away.
    if (wheelsOnGround() <= 2)
        return true;
    if (m_controls.throttle == 0.0f)
        return false;
    const gaRigidBody& chassis = body();
    float push = 0.0f;
    // Magnitudes are added so that wheels pushing against each other don't cancel. With 1000 kg
    // and gravity 9.81 the limit is 981 N.
    for (const gaVehicleWheel& wheel : m_wheels)
        push += std::fabs(dot(wheel.longitudinalForce, chassis.worldZAxis));
    return push < kRestingPush * chassis.mass * chassis.gravity;
}

void gaCar::readInputs()
{
    m_controls.update();
    for (gaVehicleWheel& wheel : m_wheels)
    {
        wheel.readBrakeInput();
        wheel.readHandbrakeInput();
        wheel.updateBrakeTorques();
        wheel.readSteerInput();
        wheel.updateTyreType();
    }
    m_engine.updateGears(m_controls.gearUp, m_controls.gearDown, m_controls.holdGear);
}

enEntity* gaCar::findLandscape()
{
    // A reference into the body, so a successful lookup is stored there and later calls skip it; a
    // failed one is tried again.
    enEntity*& link = body().landscapeLink;
    if (link == nullptr)
        link = enEntityManager::instance().findEntity(landscapeName);
    return link;
}

void gaCar::prepareStep()
{
    for (gaVehicleWheel& wheel : m_wheels)
        wheel.findSurface();
    // One batch for the car's four rays; reused by every car.
    static std::vector<enSegmentProbe> rays;
    rays.clear();
    // Rays go in by wheel number, so after the query rays[w] is the answer for wheel w.
    for (const gaVehicleWheel& wheel : m_wheels)
        rays.push_back(wheel.probeRay());
    enCollisionServices::instance().getRegistry().querySegments(rays, findLandscape());
    for (std::size_t w = 0; w < m_wheels.size(); ++w)
        m_wheels[w].readRayHit(rays[w]);
    m_bodyHolder.updateDrag();
    m_bodyHolder.updateWater();
}

int gaCar::integrationParts() const
{
    if (m_controls.singlePart || contact != nullptr)
        return 1;
    // Forward speed v gives 5 - 0.5v parts: 2 m/s gives 4, 8 m/s or more gives 1, and standing or
    // reversing gives 5. The negated test below also sends a NaN speed to one part.
    const float v = dot(body().worldZAxis, body().velocity);
    const float parts = (1.0f - kPartsPerSpeed * v) * static_cast<float>(kMaxParts);
    if (!(parts >= 1.0f))
        return 1;
    if (parts >= static_cast<float>(kMaxParts))
        return kMaxParts;
    return static_cast<int>(std::nearbyint(parts));
}

void gaCar::forceStep(float dt)
{
    const int parts = integrationParts();
    // The object's own flag is refreshed first because clamping or waking the car sets only the
    // parts' flags.
    m_motion.followParts();
    // Nothing starts a car's step again from saved states, so none are kept.
    for (int i = 0; i < parts; ++i)
        m_integrator.integrate(0.0f, dt / static_cast<float>(parts), gaIntegrator::kNeither);
}

void gaCar::impactResponse()
{
    if (contact == nullptr || !(std::fabs(contact->hardestHit.value) > 2.0f))
        return;
    const geF3v& before = body().savedVelocity;
    const geF3v heading = gaUnitOrZero(before);
    // Maps the cosine from [-1, 1] to [0, 1]. A cosine of -1 gives factor 0.85, 0 gives 0.925 and
    // 1 leaves the speeds unchanged.
    const float headOn = std::clamp((dot(heading, contact->hardestHit.b) + 1.0f) * 0.5f, 0.0f, 1.0f);
    const float factor = 1.0f - (1.0f - headOn) * 0.15f;
    m_engine.scaleMomentum(factor);
    for (gaVehicleWheel& wheel : m_wheels)
        wheel.spinRate *= factor;
    m_bodyHolder.scaleVelocity(factor);
}

void gaCar::writeBack()
{
    body().writeBack();
    for (gaVehicleWheel& wheel : m_wheels)
        wheel.writePose();
}

float gaCar::revFraction() const
{
    const float limit = m_engine.revLimit;
    // A zero, negative or NaN limit gives 0 instead of a meaningless quotient.
    if (!(limit > 0.0f))
        return 0.0f;
    return std::clamp(m_engine.angularVelocity / limit, 0.0f, 1.0f);
}
