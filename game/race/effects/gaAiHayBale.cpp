/*
 * Sets its entity up as a simulated hay bale, all in start. It finds the physics manager through
 * the entity of that name, renames and models the bale, then has the manager make a rigid body and
 * fills it in. The body takes its position from the entity's own transform, so the bale begins
 * where it was placed. The one state shared between bales is the running count behind their names.
 */
#include "game/race/effects/gaAiHayBale.h"

#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/simulation/gaRigidBody.h"

#include <string>

namespace
{
constexpr std::int32_t kNameCycle = 256;
constexpr std::int8_t kAiHayBaleTickPriority = 2;
constexpr std::int8_t kDrawPriority = 3;
constexpr int kAiHayBaleFollowSlot = 1;
constexpr float kMass = 350.0f;                                    // kg
constexpr float kInertiaX = 800.0f, kInertiaY = 2200.0f, kInertiaZ = 2200.0f; // kg·m²
constexpr const char* kHaySurface = "$surfacetype(hay)";

void shapeBody(gaRigidBody& body, const geF3v& position)
{
    body.position = position;
    body.mass = kMass;
    body.inverseMass = 1.0f / kMass;
    body.bodyInertia.setDiagonal(kInertiaX, kInertiaY, kInertiaZ);
    body.bodyInertia.inverse(body.inverseBodyInertia);
    body.velocity = geF3v();
    body.linearMomentum = geF3v();
    body.setAngularVelocity(geF3v());
    body.updateDerived();
    body.gravity = gaRigidBody::kDefaultGravity;
    if (const enSurfaceTypeParser* parser = enSurfaceTypeParser::instance())
    {
        // Bounce and friction come from the surface entry for hay; without a parser the body keeps
        // the values it was made with.
        const std::int32_t surface = enSurfaceCache::instance().lookup(enName(kHaySurface).getId());
        body.restitution = parser->getRestitution(surface);
        body.slidingFriction = parser->getFriction(surface);
    }
}
}

void gaAiHayBale::start(enEntity& entity)
{
    const enEntity* host = enEntityManager::instance().findEntity(enName(gaPhysicsManager::kClassName));
    // The manager has to sit in slot 0 of its host. A missing host and an AI of another type both
    // end as null here, and the bale is killed.
    auto* manager = host != nullptr ? dynamic_cast<gaPhysicsManager*>(host->getAI(0)) : nullptr;
    if (manager == nullptr)
    {
        entity.kill();
        return;
    }
    // Bale 0 and bale 256 are both called HayBale0, so a name is unique only within 256 bales
    // started in a row.
    entity.setName(enName(("HayBale" + std::to_string(s_count % kNameCycle)).c_str()));
    ++s_count;
    entity.setTickPriority(kAiHayBaleTickPriority);
    entity.setDrawPriority(kDrawPriority);
    en3d& part = entity.get3d();
    enName model;
    model.setFromPath(kModel);
    part.setModelName(model);
    part.flags |= en3d::kVisible;

    // The body takes the entity's name, so it is made after the renaming.
    shapeBody(*manager->addRigidBody(entity), part.transform.position());
    // Last: the bale may stand in that slot itself, and is then gone.
    entity.setAI(kAiHayBaleFollowSlot, std::make_unique<AISimulateeTransform>());
}
