/*
 * Carries out an entity's changes and reports them to the entity manager, whose lists and name map
 * must match the entity. The constructor hands the entity over, and the destructor takes it off
 * every list while its members still exist.
 */
#include "framework/entities/enEntity.h"

#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntityManager.h"

enEntity::enEntity()
{
    enEntityManager::instance().onMade(*this);
}

enEntity::~enEntity()
{
    enEntityRef::releaseAll(m_firstRef);
    enEntityManager::instance().removeName(*this);
    // Behaviours go before the 2D and 3D parts, so their destructors can still reach those parts.
    for (std::unique_ptr<enAI>& behaviour : m_behaviours)
        behaviour.reset();
    m_ticker.reset();
    m_2d.reset();
    m_3d.reset();
    m_emitter.reset();
    m_emitterLink.unlink();
    m_tickLink.unlink();
    for (enEntityLink& link : m_sorterLinks)
        link.unlink();
    // A debug drawing in this entity's frame would be drawn after it is gone.
    enDebugPrimitives::instance().forgetEntity(this);
}

void enEntity::setEmitter(std::unique_ptr<enParticleSpawnList> emitter)
{
    // Stored first, because the manager looks at m_emitter to choose between linking and
    // unlinking.
    m_emitter = std::move(emitter);
    enEntityManager::instance().onEmitterChanged(*this);
}

void enEntity::kill()
{
    if (isKilled())
        return;
    setFlag(kKilled, true);
    enEntityManager::instance().onKilled(*this);
}

void enEntity::setAI(int slot, std::unique_ptr<enAI> behaviour)
{
    if (slot < 0 || slot >= kBehaviourSlots)
        return; // the offered behaviour dies with the argument
    std::unique_ptr<enAI>& stored = m_behaviours[slot];
    stored.reset();
    stored = std::move(behaviour);
    if (stored)
        stored->start(*this);
}

enAI* enEntity::getAI(int slot) const
{
    return slot >= 0 && slot < kBehaviourSlots ? m_behaviours[slot].get() : nullptr;
}

void enEntity::set3d(std::unique_ptr<en3d> part)
{
    // m_3d must never be null, since get3d() dereferences it unchecked.
    m_3d = part ? std::move(part) : std::make_unique<en3d>();
}

void enEntity::setName(enName name)
{
    enEntityManager& manager = enEntityManager::instance();
    // Must run before m_name changes, because the manager looks the entity up under its current
    // name.
    manager.removeName(*this);
    m_name = name;
    manager.addName(*this);
}

void enEntity::releaseGraphics()
{
    m_ticker.reset();
    if (m_2d)
        m_2d->setController(nullptr);
    m_3d->setModelInstance(nullptr);
}
