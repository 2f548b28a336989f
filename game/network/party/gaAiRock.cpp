/*
 * Carries a thrown rock from release to removal. Start gives the entity a model, a following AI
 * and a rigid body that leaves with the thrower's velocity plus the throw. Each update then ages
 * the rock, kills its entity when it is old, slow or without its body, and otherwise searches the
 * contacts for a car. A car that is hit is reported to its rotator, which is found by entity name.
 */
#include "game/network/party/gaAiRock.h"

#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/network/party/gaAiRockRotator.h"
#include "game/network/party/gaPartyPhysics.h"
#include "physics/contacts/gaContactRecord.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaVehicle.h"

#include <string>

namespace
{
constexpr std::int8_t kAiRockTickPriority = 4;
constexpr int kFollowSlot = 1;
constexpr float kStep = 1.0f / 30.0f; // s
constexpr float kRaise = 1.0f;        // m above the throw position
// Applied in the constructor and taken out again in create.
constexpr float kSpinFactor = 2.0f;
constexpr const char* kRockSurface = "$surfacetype(rock)";

// Without a parser the body keeps the restitution and friction it already has.
void takeSurface(gaRigidBody& body)
{
    const enSurfaceTypeParser* parser = enSurfaceTypeParser::instance();
    if (parser == nullptr)
        return;
    const std::int32_t surface = enSurfaceCache::instance().lookup(enName(kRockSurface).getId());
    body.restitution = parser->getRestitution(surface);
    body.slidingFriction = parser->getFriction(surface);
}
} // namespace

gaAiRock::gaAiRock(enName thrower, const geF3v& direction, const geF3v& angles, const geF3v& spinRates,
    const geF3v& position)
    : enAI(enName(kClassName)), m_angles(angles), m_spin(spinRates * kSpinFactor), m_direction(direction),
      m_position(position), m_thrower(thrower)
{
}

// The constructor multiplies the spin by kSpinFactor, so the stored value is divided first. A rate
// of 3 is stored as 6, handed on as 3 and stored as 6 again; passing m_spin itself would double it
// with every copy.
std::unique_ptr<enAI> gaAiRock::create() const
{
    return std::make_unique<gaAiRock>(m_thrower, m_direction, m_angles, m_spin * (1.0f / kSpinFactor), m_position);
}

void gaAiRock::start(enEntity& entity)
{
    gaPhysicsManager* physics = gaPartyPhysics::find();
    if (physics == nullptr)
    {
        entity.kill();
        return;
    }
    // The counter is shared by all rocks, and names repeat after kNameCycle throws.
    entity.setName(enName(("Rock" + std::to_string(s_throws % kNameCycle)).c_str()));
    ++s_throws;
    entity.setTickPriority(kAiRockTickPriority);
    en3d& model = entity.get3d();
    enName modelName;
    modelName.setFromPath(gaAiRockRotator::kRockModel);
    model.setModelName(modelName);
    model.transform = geF44m::identity;
    model.transform.setPosition(m_position);
    model.flags |= en3d::kVisible;
    entity.setAI(kFollowSlot, std::make_unique<AISimulateeTransform>());

    // The body takes the entity's name, so it is made after the renaming.
    gaRigidBody& body = *physics->addRigidBody(entity);
    m_body = &body;
    body.position = m_position + geF3v(0.0f, kRaise, 0.0f);
    body.mass = kMass;
    body.inverseMass = 1.0f / kMass;
    body.bodyInertia.setDiagonal(kInertia, kInertia, kInertia);
    body.bodyInertia.inverse(body.inverseBodyInertia);
    const gaVehicle* thrower = gaPartyPhysics::findCar(*physics, m_thrower);
    // A thrower that is no longer among the cars adds no velocity, and the rock flies with the
    // throw alone.
    const geF3v carVelocity = thrower != nullptr ? thrower->body().velocity : geF3v();
    // Only x and z are scaled by the throw speed; the y part is added as it is to the lift. From a
    // standing car, direction (1, 0, 0) gives (kThrowSpeed, kThrowLift, 0).
    body.velocity = carVelocity + geF3v(kThrowSpeed * m_direction.x, m_direction.y + kThrowLift,
        kThrowSpeed * m_direction.z);
    // Momentum is set from the same velocity so that the two agree when the derived values are
    // computed.
    body.linearMomentum = body.velocity * kMass;
    body.updateDerived();
    body.setAngularVelocity(m_spin);
    body.gravity = gaRigidBody::kDefaultGravity;
    takeSurface(body);
    m_age = 0.0f;
}

void gaAiRock::update(enEntity& entity)
{
    // A fixed step is added per call, so the lifetime counts updates and not measured time.
    m_age += kStep;
    gaPhysicsManager* physics = gaPartyPhysics::find();
    // The order matters: the manager is checked before it is used, and m_body is read only after
    // the manager confirms that it still holds that body.
    if (m_age > kLifetime || physics == nullptr || !gaPartyPhysics::holdsBody(*physics, m_body) ||
        m_body->velocity.length() < kRestingSpeed)
    {
        entity.kill();
        return;
    }
    const auto& vehicles = physics->vehicles();
    for (const gaContactRecord* record : physics->contactSet().contacts().entries())
    {
        if (record == nullptr || (record->bodyA != m_body && record->bodyB != m_body))
            continue;
        // The rock may stand on either side of the record, so the other side is the body it
        // touched.
        const gaRigidBody* other = record->bodyA == m_body ? record->bodyB : record->bodyA;
        // A body that belongs to no car, such as another rock, falls through this loop and the
        // search goes on with the next record.
        for (std::size_t j = 0; j < vehicles.size(); ++j)
        {
            if (&vehicles[j]->body() != other)
                continue;
            const std::string name = gaAiRockRotator::entityName(static_cast<int>(j));
            const enEntity* holder = enEntityManager::instance().findEntity(enName(name.c_str()));
            if (auto* rotator = holder != nullptr ? dynamic_cast<gaAiRockRotator*>(holder->getAI(0)) : nullptr)
                rotator->hit();
            // The first car found ends the search, with or without a rotator, so one update
            // reports at most one hit. The rock itself lives on until one of the conditions above
            // removes it.
            return;
        }
    }
}
