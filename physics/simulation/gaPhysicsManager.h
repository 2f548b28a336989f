#pragma once
// The behaviour that owns and advances a race scene's simulation: the cars,
// the free bodies other game code adds, the contact set and the three
// contact solvers, the landscape collision and the vehicles' sample
// records. Each update (one game step) runs a pre-step, two sub-steps of
// 1/60 s and a post-step at extended precision, and leaves the caller's
// floating-point state as it was. Found by other code as the first
// behaviour of the entity "gaPhysicsManager". Main thread only.

#include "framework/entities/enAI.h"
#include "physics/contacts/gaCollisionSolver.h"
#include "physics/contacts/gaContactFilter.h"
#include "physics/contacts/gaContactSet.h"
#include "physics/contacts/gaFrictionSolver.h"
#include "physics/simulation/gaLandscapeCollision.h"
#include "physics/contacts/gaPenetrationSolver.h"
#include "physics/vehicle/gaVehicleDamageState.h"
#include "physics/vehicledata/gaVehicleSampleRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class gaRigidBody;
class gaVehicle;

class gaPhysicsManager : public enAI
{
public:
    static constexpr const char* kClassName = "gaPhysicsManager";
    // Half a game step, rounded to single precision: 0.016666668 s.
    static constexpr float kSubStep = (1.0f / 30.0f) * 0.5f;
    static constexpr int kSubSteps = 2;

    gaPhysicsManager();
    ~gaPhysicsManager() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // A free body for an existing entity, reset, with its own fourth-order
    // integrator, registered and lifted out of the ground. The manager owns
    // it; the caller sets its position, mass and the rest.
    gaRigidBody* addRigidBody(enEntity& entity);
    // Builds car i from its description, or kills its entity.
    void createCar(std::int32_t carIndex);
    // The car of an entity named "Car" + i; null when the name is not such,
    // the description is incomplete or no car could be made.
    gaVehicle* buildVehicle(enEntity& entity);
    void attachWheel(enName carName, int wheel, enEntity& wheelEntity);

    // The update's parts, public for the tests that drive them.
    void preStep();
    void step();
    // Every car whose body had a pose pinned takes it, its output record
    // rewritten to match (gaRigidBody::pinPose).
    void takePinnedPoses();
    void postStep();
    // Clamps what has rested longer than the limit; lets go of what moves.
    void clampBodies(float subStep);

    float getMaxClampTime() const { return m_maxClampTime; }
    enName getLandscapeName() const { return m_landscapeName; }
    const std::vector<std::unique_ptr<gaVehicle>>& vehicles() const { return m_vehicles; }
    const std::vector<std::unique_ptr<gaRigidBody>>& freeBodies() const { return m_freeBodies; }
    gaContactSet& contactSet() { return m_contactSet; }
    gaLandscapeCollision& landscapeCollision() { return m_landscapeCollision; }
    gaVehicleSampleRegistry& sampleRegistry() { return m_sampleRegistry; }
    // The damage state of a car the damage pass has met; null otherwise.
    gaVehicleDamageState* damageState(const gaVehicle& vehicle);
    std::size_t damageStateCount() const { return m_damage.size(); }

private:
    void refreshLandscape();
    // Every entity link of the cars, bodies and collision registry is
    // forgotten, unless the entities' names have not changed since the
    // last time and no link was set otherwise.
    void forgetLinksIfRenamed();
    void removeVanished();
    // The output records are written whole only after the step's last.
    void subStep(float dt, bool last);
    void saveState();
    void applyForces(float dt);
    void collide(float dt);
    void solveContacts(float dt);
    void bindContacts();
    // Every car's damage from this sub-step's impacts and loads.
    void damagePass();
    // The car's damage shown in its output record.
    void writeDamage(gaVehicle& vehicle);
    void sample();

    float m_maxClampTime = 1.0f; // s
    enName m_landscapeName;
    // The entity manager's name generation when the links were last forgotten.
    std::uint64_t m_linkGeneration = 0;
    bool m_linksHeld = false;
    std::vector<std::unique_ptr<gaVehicle>> m_vehicles;
    std::vector<std::unique_ptr<gaRigidBody>> m_freeBodies;
    gaContactSet m_contactSet;
    gaContactFilter m_filter; // the solvers' shared work list
    gaLandscapeCollision m_landscapeCollision;
    gaFrictionSolver m_frictionSolver;
    gaCollisionSolver m_collisionSolver;
    gaPenetrationSolver m_penetrationSolver;
    gaVehicleSampleRegistry m_sampleRegistry;
    std::map<const gaVehicle*, std::unique_ptr<gaVehicleDamageState>> m_damage;
};
