/*
 * Advances cars and free bodies through a game step and hands the results to the output records,
 * the network and the entities. Preparation drops stale links and vanished objects, then reads
 * inputs; the sub-steps that follow integrate, collect contacts, solve them, apply damage and
 * clamp what has rested long enough. The manager owns the vehicles, free bodies and damage states,
 * while the landscape collision keeps plain pointers to vehicles and bodies, so an object has to
 * leave the collision lists before it is freed here. Entity links are cached between steps and
 * stand only while the entity manager's name generation is unchanged.
 */
#include "physics/simulation/gaPhysicsManager.h"

#include "collision/primitives/moPrecisionGuard.h"
#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "core/geometry/geWide.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaIntegrator.h"
#include "physics/simulation/gaPhysicsNetwork.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaVehicle.h"
#include "physics/vehicle/gaWheelSpinModifier.h"
#include "physics/vehicle/gaVehicleModel.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kMaxClampTimeKey = "Physics/RigidBody/MaxClampTime";
constexpr const char* kNumCarsKey = "Race/NumCars";
constexpr const char* kLandscapeEntity = "landscape";
constexpr const char* kCarPrefix = "Car";
// Contacts found later than this many sub-steps into the move are dropped.
constexpr geWide kLateContactSteps = 10;

enEntityManager& entities()
{
    return enEntityManager::instance();
}

gaVehicleModel& model()
{
    return gaVehicleModel::instance();
}

// i for a name "Car" + i in decimal without leading zeros; -1 otherwise.
std::int32_t carIndexOf(enName name)
{
    const char* text = name.getText();
    const std::size_t prefix = std::strlen(kCarPrefix);
    if (text == nullptr || std::strncmp(text, kCarPrefix, prefix) != 0)
        return -1;
    const char* digits = text + prefix;
    const char* end = digits + std::strlen(digits);
    // "Car0" passes and gives 0, while "Car" has no digits and "Car07" has a leading zero, so both
    // give -1. This keeps one spelling for each index, the same that createCar builds with
    // to_string.
    if (digits == end || (digits[0] == '0' && end - digits > 1))
        return -1;
    std::int32_t index = -1;
    const auto [rest, error] = std::from_chars(digits, end, index);
    // All the text must be consumed and fit 32 bits: "Car3x" stops before the end, a number too
    // large sets the error, and "Car-1" parses but is negative.
    if (error != std::errc() || rest != end || index < 0)
        return -1;
    return index;
}

enEntity* physicsManagerEntityOf(gaRigidBody& body)
{
    // A failed search leaves the link null, so the next call searches again; a found link is
    // reused without a check until forgetLinksIfRenamed clears it.
    if (body.landscapeLink == nullptr)
        body.landscapeLink = entities().findEntity(body.entityName);
    return body.landscapeLink;
}

void saveBody(gaRigidBody& body)
{
    body.savedPosition = body.position;
    body.savedOrientation = body.orientation;
    body.savedOrientationMatrix = body.orientationMatrix;
    body.savedVelocity = body.velocity;
    body.savedAngularVelocity = body.angularVelocity;
}

void zeroContactForces(gaRigidBody& body)
{
    body.contactForce = geF3v::zero;
    body.contactTorque = geF3v::zero;
}

// The car's spin modifiers leave its wheel entities before its wheels are
// freed: an entity may outlive its car and is drawn after it. Entities are
// found by name, never through a link that may be stale.
void detachWheels(gaVehicle& vehicle)
{
    auto* car = dynamic_cast<gaCar*>(&vehicle);
    if (car == nullptr)
        return;
    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
    {
        enEntity* entity = entities().findEntity(vehicle.wheels[static_cast<std::size_t>(w)].entityName);
        if (entity == nullptr)
            continue;
        en3d& part = entity->get3d();
        const auto* spin = dynamic_cast<const gaWheelSpinModifier*>(part.getInterpolationCallback());
        // The entity may carry some other callback, or a modifier for another car's wheel, by now.
        // Only the one following this very wheel is removed.
        if (spin != nullptr && spin->follows(car->wheel(w)))
            part.setInterpolationCallback(nullptr);
    }
}

// Strictly longer than the limit: R × dt equal to it does not clamp.
bool restedTooLong(const gaRigidBody& body, float subStep, float limit)
{
    // With a sub-step of 0.25 and a limit of 1, a counter of 4 gives exactly 1 and does not clamp;
    // 5 gives 1.25 and does.
    return static_cast<geWide>(body.restCounter) * subStep > limit;
}
} // namespace

gaPhysicsManager::gaPhysicsManager() : enAI(enName(kClassName)), m_landscapeName(kLandscapeEntity) {}

gaPhysicsManager::~gaPhysicsManager()
{
    // Members are destroyed only after this body has run, so the cars and their wheels still exist
    // while the entities let go of them.
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        detachWheels(*vehicle);
}

std::unique_ptr<enAI> gaPhysicsManager::create() const
{
    return std::make_unique<gaPhysicsManager>();
}

void gaPhysicsManager::start(enEntity&)
{
    // The landscape's name may change here.
    m_linksHeld = false;
    enBroker& broker = enBroker::instance();
    m_maxClampTime = broker.getFloat(enName(kMaxClampTimeKey));
    const std::int32_t carCount = broker.getInt(enName(kNumCarsKey));

    // A scene without a landscape still runs its cars and bodies together.
    if (const enEntity* landscape = entities().findEntity(enName(kLandscapeEntity)))
    {
        // The landscape is set before any car is created, because adding a car to the collision
        // lifts it out of the ground at once.
        m_landscapeName = landscape->getName();
        m_landscapeCollision.setLandscape(m_landscapeName);
        for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
            vehicle->landscapeName = m_landscapeName;
    }
    for (std::int32_t i = 0; i < carCount; ++i)
        createCar(i);
    refreshLandscape();
    // A full step is run already here, so the output records are filled when start returns.
    // postStep is left out: nothing is sent or written back before the first update.
    preStep();
    step();
}

void gaPhysicsManager::update(enEntity&)
{
    // The guard is a local object, so it stays in force until update returns and covers every call
    // below.
    const moPrecisionGuard precision;
    preStep();
    step();
    takePinnedPoses();
    postStep();
}

void gaPhysicsManager::takePinnedPoses()
{
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
    {
        // The last sub-step has already written this car's record, so a pose taken now needs a
        // second write. Doing it before postStep lets the network and the write-back see the
        // pinned pose too.
        if (vehicle->body().takePinnedPose())
            model().writeOutput(*vehicle, m_sampleRegistry);
    }
}

gaRigidBody* gaPhysicsManager::addRigidBody(enEntity& entity)
{
    m_freeBodies.push_back(std::make_unique<gaRigidBody>(entity.getName()));
    gaRigidBody* body = m_freeBodies.back().get();
    // The body needs its state and integrator before it is registered, since registration may move
    // it straight away. The returned pointer is borrowed: m_freeBodies owns the body and
    // removeVanished frees it once its entity is gone.
    body->reset();
    body->createIntegrator(gaIntegrator::kRungeKutta);
    m_landscapeCollision.addRigidBody(body);
    return body;
}

void gaPhysicsManager::createCar(std::int32_t carIndex)
{
    const std::string name = kCarPrefix + std::to_string(carIndex);
    enEntity* car = entities().findEntity(enName(name.c_str()));
    if (car == nullptr)
        return;
    gaVehicle* vehicle = buildVehicle(*car);
    if (vehicle == nullptr)
    {
        // An entity named as a car but without usable parameters or a model is killed, not left in
        // the scene without a vehicle.
        car->kill();
        return;
    }

    const std::string key = "Race/Car" + std::to_string(carIndex) + "/PlayerType";
    const enName playerType(key.c_str());
    // A missing player type only warns; the car is kept and takes whatever getInt gives for an
    // undefined key.
    if (!enBroker::instance().isDefined(playerType))
        logPrintf("Warning : Player type not defined  :  %s \n", key.c_str());
    vehicle->playerType = enBroker::instance().getInt(playerType);

    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
    {
        if (enEntity* wheel = entities().findEntity(gaVehicle::wheelEntityName(car->getName(), w)))
            attachWheel(car->getName(), w, *wheel);
    }
    model().createOutput(*vehicle);
}

gaVehicle* gaPhysicsManager::buildVehicle(enEntity& entity)
{
    // The index comes from the entity's name and selects the parameters to read. Each of the three
    // failures returns null before anything is stored or registered, so there is nothing to undo.
    const std::int32_t carIndex = carIndexOf(entity.getName());
    if (carIndex < 0)
        return nullptr;
    gaVehicleDescription description;
    if (!gaVehicleParamBroker().readCar(carIndex, description))
        return nullptr;
    std::unique_ptr<gaVehicle> made = model().makeVehicle(carIndex, entity.getName(), description);
    if (made == nullptr)
        return nullptr;
    m_vehicles.push_back(std::move(made));
    gaVehicle* vehicle = m_vehicles.back().get();
    model().addForces(*vehicle);
    m_landscapeCollision.addVehicle(vehicle);
    return vehicle;
}

void gaPhysicsManager::attachWheel(enName carName, int wheel, enEntity& wheelEntity)
{
    if (wheel < 0 || wheel >= gaVehicle::kWheelCount)
        return;
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
    {
        // The car is matched by its entity's current name, so a vehicle whose entity cannot be
        // found is passed over.
        const enEntity* car = vehicle->findEntity();
        if (car == nullptr || car->getName() != carName)
            continue;
        gaVehicle::Wheel& slot = vehicle->wheels[static_cast<std::size_t>(wheel)];
        slot.entityName = wheelEntity.getName();
        slot.entityLink = &wheelEntity;
        m_linksHeld = false; // a link not found by name
        if (auto* car = dynamic_cast<gaCar*>(vehicle.get()))
            wheelEntity.get3d().setInterpolationCallback(std::make_unique<gaWheelSpinModifier>(car->wheel(wheel)));
    }
}

void gaPhysicsManager::refreshLandscape()
{
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
    {
        // A landscape link found under the old name is forgotten next time.
        if (vehicle->landscapeName != m_landscapeName)
            m_linksHeld = false;
        vehicle->landscapeName = m_landscapeName;
    }
    m_landscapeCollision.refresh();
}

void gaPhysicsManager::preStep()
{
    // This comes before removeVanished, which judges a car by its entity link: a stale link would
    // make a deleted entity look present.
    forgetLinksIfRenamed();

    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        model().resetOutput(*vehicle, m_sampleRegistry);
    removeVanished();
    refreshLandscape();
    gaPhysicsNetwork::instance().driveRemoteCars(m_vehicles);
    // Inputs are read after the network has driven the remote cars, and for all cars before the
    // first one is prepared.
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        model().readInputs(*vehicle);
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        model().prepareStep(*vehicle);
}

void gaPhysicsManager::forgetLinksIfRenamed()
{
    // Entities may have died, or names moved, since the links were found:
    // every link is then found again by name from here on. While no entity
    // was named, renamed or deleted since they were forgotten, every link
    // found since is what finding it again would give.
    const std::uint64_t names = entities().nameGeneration();
    // If the links were held at generation 7 and an entity is renamed, making it 8, this step
    // clears every link once and stores 8; later steps return here until the number moves again. A
    // newly installed collision registry also forces the clearing, even with unchanged names.
    if (m_linksHeld && names == m_linkGeneration && m_landscapeCollision.registryForgotten())
        return;
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        vehicle->clearLinks();
    for (const std::unique_ptr<gaRigidBody>& body : m_freeBodies)
        body->landscapeLink = nullptr;
    m_landscapeCollision.clearRegistry();
    m_linkGeneration = names;
    m_linksHeld = true;
}

void gaPhysicsManager::removeVanished()
{
    // The collision lists must drop their pointers first, as the erasures below free the vehicles
    // and bodies they point to.
    m_landscapeCollision.removeVanished();
    m_sampleRegistry.removeVanished();
    std::erase_if(m_vehicles, [this](const std::unique_ptr<gaVehicle>& vehicle) {
        if (vehicle->findEntity() != nullptr)
            return false;
        model().removeForces(*vehicle);
        detachWheels(*vehicle);
        // The damage state was built on this car and is keyed by its address. It has to go before
        // the car is freed, or a later car at the same address would find the old state.
        m_damage.erase(vehicle.get());
        return true;
    });
    std::erase_if(m_freeBodies, [](const std::unique_ptr<gaRigidBody>& body) { return physicsManagerEntityOf(*body) == nullptr; });
}

void gaPhysicsManager::step()
{
    m_landscapeCollision.beginStep();
    for (int i = 0; i < kSubSteps; ++i)
        subStep(kSubStep, i == kSubSteps - 1);
    m_landscapeCollision.endStep();
}

void gaPhysicsManager::subStep(float dt, bool last)
{
    // The state is saved before the integration, so it is the one this sub-step starts from.
    saveState();
    applyForces(dt);
    collide(dt);
    solveContacts(dt);
    // This has to follow the collision pass and precede the impact response, so that each car's
    // contact comes from this sub-step.
    bindContacts();
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        model().impactResponse(*vehicle);
    damagePass();
    clampBodies(dt);
    sample();
    // Nothing reads the records within a step, and the last sub-step's
    // write replaces every value but the contacts, which gather.
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
    {
        if (!last)
        {
            model().writeContactOutput(*vehicle);
            continue;
        }
        model().writeOutput(*vehicle, m_sampleRegistry);
        writeDamage(*vehicle);
    }
}

void gaPhysicsManager::saveState()
{
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        saveBody(vehicle->body());
    for (const std::unique_ptr<gaRigidBody>& body : m_freeBodies)
        saveBody(*body);
}

void gaPhysicsManager::applyForces(float dt)
{
    for (const std::unique_ptr<gaRigidBody>& body : m_freeBodies)
    {
        // Nothing starts a body's step again from saved states.
        if (gaIntegrator* integrator = body->getIntegrator())
            integrator->integrate(0.0f, dt, gaIntegrator::kNeither);
    }
    // Cars are moved by their model, not by an integrator called here as the free bodies are.
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        model().forceStep(*vehicle, dt);
}

void gaPhysicsManager::collide(float dt)
{
    m_landscapeCollision.contactThreshold = 0.0f;
    m_contactSet.update(dt);
    m_landscapeCollision.collide(m_contactSet);
}

void gaPhysicsManager::solveContacts(float dt)
{
    const float threshold = m_landscapeCollision.contactThreshold;
    // Late contacts are dropped before classify, so the classification and the three solvers work
    // on what remains. The limit scales with the sub-step: for a dt of 0.002 s it is 10 × 0.002 =
    // 0.02 s.
    m_filter.dropLate(m_contactSet, static_cast<float>(kLateContactSteps * dt));
    m_filter.classify(m_contactSet, threshold);
    // Every body is cleared, with or without a contact, so none enters the solvers with the force
    // and torque of the previous sub-step.
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        zeroContactForces(vehicle->body());
    for (const std::unique_ptr<gaRigidBody>& body : m_freeBodies)
        zeroContactForces(*body);
    m_frictionSolver.solve(m_contactSet, m_filter, threshold, dt);
    m_collisionSolver.solve(m_contactSet, m_filter, threshold, dt);
    m_penetrationSolver.solve(m_contactSet, m_filter, threshold, dt);
}

void gaPhysicsManager::bindContacts()
{
    // Cars without a summary are assigned null, so a car that has left the ground does not keep
    // its earlier contact.
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        vehicle->contact = m_contactSet.findSummary(&vehicle->body());
}

void gaPhysicsManager::damagePass()
{
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
    {
        gaCar* car = vehicle->asCar();
        if (car == nullptr)
            continue; // only the car model has parts to damage
        // The lookup inserts an empty slot for a new car, which is filled on its first pass; later
        // passes go on with the same state, so damage can build up.
        std::unique_ptr<gaVehicleDamageState>& state = m_damage[vehicle.get()];
        if (!state)
            state = std::make_unique<gaVehicleDamageState>(*car);
        state->accumulate();
        state->apply();
    }
}

void gaPhysicsManager::writeDamage(gaVehicle& vehicle)
{
    gaVehicleDamageState* state = damageState(vehicle); // only cars have one
    if (state == nullptr)
        return;
    if (gaVehicleOutputData* record = gaVehicleOutputBroker::recordOf(state->vehicle()))
        state->writeOutput(*record);
}

gaVehicleDamageState* gaPhysicsManager::damageState(const gaVehicle& vehicle)
{
    // Uses find and not the index operator, so that asking never adds an entry. The result is null
    // for a vehicle that is not a car and for a car before its first damage pass.
    const auto found = m_damage.find(&vehicle);
    return found != m_damage.end() ? found->second.get() : nullptr;
}

void gaPhysicsManager::clampBodies(float subStep)
{
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
    {
        gaRigidBody& body = vehicle->body();
        if (model().isResting(*vehicle))
        {
            if (restedTooLong(body, subStep, m_maxClampTime))
                model().setClamped(*vehicle, true);
            else
                body.settle();
        }
        else if (!body.disabled)
        {
            // Reached only by a car that is neither resting nor disabled, so its rest must start
            // again from zero. A disabled car that does not count as resting is left untouched:
            // clamped objects meet no landscape, and releasing it for that would undo the clamp.
            body.restCounter = 0;
            model().setClamped(*vehicle, false);
        }
    }
    for (const std::unique_ptr<gaRigidBody>& body : m_freeBodies)
    {
        // For a free body, having a contact summary in this sub-step stands in for the resting
        // test. Once disabled it usually has none, and then both its flag and its counter stay as
        // they are.
        if (m_contactSet.findSummary(body.get()) != nullptr)
        {
            if (restedTooLong(*body, subStep, m_maxClampTime))
                body->disabled = true;
            else
                body->settle();
        }
        else if (!body->disabled)
        {
            body->restCounter = 0;
        }
    }
}

void gaPhysicsManager::sample()
{
    // Called once per sub-step, not per game step. Sampling follows clampBodies and precedes
    // writeOutput, which is handed this registry.
    m_sampleRegistry.beginStep();
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
    {
        m_sampleRegistry.sampleFirst(*vehicle);
        m_sampleRegistry.sampleSecond(*vehicle);
        m_sampleRegistry.sampleThird(*vehicle);
    }
}

void gaPhysicsManager::postStep()
{
    gaPhysicsNetwork::instance().sendLocalCars(*this);
    for (const std::unique_ptr<gaVehicle>& vehicle : m_vehicles)
        model().writeBack(*vehicle);
    for (const std::unique_ptr<gaRigidBody>& body : m_freeBodies)
        body->writeBack();
}
