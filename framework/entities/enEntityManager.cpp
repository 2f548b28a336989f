/*
 * Takes entities from the make list through the tick lists to their deletion, once round per
 * tick(). Tick and emitter lists share one index, taken from the tick priority, and keep the same
 * relative order. The flags m_ticking and m_deleting mark the walks during which clear() must do
 * nothing. Names are kept apart, in a table indexed by name id.
 */
#include "framework/entities/enEntityManager.h"

#include "core/collision/enCollisionServices.h"

#include <algorithm>

enEntityManager& enEntityManager::instance()
{
    // Never destroyed: entities may outlive every other static.
    static enEntityManager* manager = new enEntityManager;
    return *manager;
}

// Priority 9 gives list 6 and priority -5 gives list 0.
int enEntityManager::tickListIndex(std::int8_t priority)
{
    // Code may set any byte; an index outside the seven lists would walk
    // into memory that is no list.
    return std::clamp<int>(priority, enEntity::kLowestPriority, enEntity::kHighestPriority);
}

// The order matters: old kills go before new entities come in, and the sorter runs last, on the
// state that the behaviours have just left.
void enEntityManager::tick()
{
    deleteKilled();
    takeInMade();
    m_ticking = true;
    runLive();
    m_ticking = false;
    m_sorter.sort();
}

void enEntityManager::deleteKilled()
{
    if (m_killList.isEmpty())
        return;
    m_deleting = true;
    // Only those killed before this tick: a destructor that kills another
    // entity leaves it for the next one.
    enEntityLink* last = m_killList.getPrevious();
    enEntityLink* link = m_killList.getNext();
    for (;;)
    {
        // Read before the delete, which unlinks and frees the node that link points to.
        enEntityLink* next = link->getNext();
        const bool wasLast = link == last;
        enEntity* entity = link->getOwner();
        // With a delay of 2, the first two ticks after the kill count it down to 0 and the third
        // deletes the entity.
        if (entity->m_killDelay > 0)
            --entity->m_killDelay;
        else
            delete entity;
        if (wasLast || next == &m_killList)
            break;
        link = next;
    }
    m_deleting = false;
}

void enEntityManager::takeInMade()
{
    if (m_makeList.isEmpty())
        return;
    m_sorter.beginAdding();
    while (!m_makeList.isEmpty())
    {
        enEntity& entity = *m_makeList.getNext()->getOwner();
        const int list = tickListIndex(entity.m_tickPriority);
        // The same link serves both lists, so this also takes the entity off the make list, which
        // is what ends the loop. Joining at the tail keeps entities of equal priority in the order
        // they had there.
        entity.m_tickLink.insertBefore(m_tickLists[list]);
        if (entity.m_emitter)
            entity.m_emitterLink.insertBefore(m_emitterLists[list]);
        m_sorter.add(entity);
    }
    m_sorter.endAdding();
}

void enEntityManager::onEmitterChanged(enEntity& entity)
{
    if (!entity.m_emitter)
    {
        entity.m_emitterLink.unlink();
        return;
    }
    // An entity that swaps one emitter for another keeps its place in the emitter list.
    if (entity.m_emitterLink.isLinked() || !entity.m_tickLink.isLinked())
        return;
    // In front of the next emitter of its tick list, found along the tick
    // list; at the end when none follows. On the make list it joins when
    // taken in.
    const enEntityLink* link = entity.m_tickLink.getNext();
    // If A, B and C are on a tick list and A and C have emitters, giving B one links it in front
    // of C, so the emitter order is again A, B, C.
    for (; link->getOwner() != nullptr; link = link->getNext())
    {
        enEntity& next = *link->getOwner();
        if (next.m_emitterLink.isLinked())
        {
            entity.m_emitterLink.insertBefore(next.m_emitterLink);
            return;
        }
    }
    // The walk ended at a list head, and the matching tick list gives the emitter list. The make
    // list's head matches none, so nothing is linked.
    for (int list = 0; list < kTickPriorityCount; ++list)
    {
        if (link == &m_tickLists[list])
            entity.m_emitterLink.insertBefore(m_emitterLists[list]);
    }
}

// Requests memory for the next two entities while the current one is ticked. These are hints only:
// dropping them changes speed, not results. Each entity is requested as the farther one first, so
// that its fields are likely at hand when it becomes the nearer one.
void enEntityManager::warmAhead(const enEntityLink& link, const enEntityLink& head)
{
    const enEntityLink* first = link.getNext();
    if (first == &head)
        return;
    const enEntity& next = *first->getOwner();
    // An empty slot passes a null address, which a prefetch tolerates.
    for (const std::unique_ptr<enAI>& behaviour : next.m_behaviours)
        __builtin_prefetch(behaviour.get());
    next.m_3d->prefetchTickParts();
    const enEntityLink* second = first->getNext();
    if (second == &head)
        return;
    const enEntity* afterNext = second->getOwner();
    __builtin_prefetch(afterNext);
    __builtin_prefetch(&afterNext->m_3d);
    __builtin_prefetch(second->getNext());
}

void enEntityManager::runLive()
{
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        const enEntityLink& head = m_tickLists[priority];
        // Nothing a behaviour may do unlinks a live entity's tick link, so
        // the walk can follow the links while the behaviours run.
        for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
        {
            warmAhead(*link, head);
            enEntity& entity = *link->getOwner();
            // The pause is asked for at each freezable entity, not once per pass.
            if (entity.isKilled() || (entity.isFreezable() && isPaused()))
                continue;
            tickEntity(entity);
        }
    }
}

void enEntityManager::tickEntity(enEntity& entity)
{
    // Poses are remembered before the animation and behaviours run, so they hold what the previous
    // step left.
    if (enPoseKeeper* ticker = entity.getTicker())
        ticker->rememberPose(entity);
    en3d& part3d = entity.get3d();
    if (enPoseKeeper* instance = part3d.getModelInstance())
        instance->rememberPose(entity);
    if (en2d* part2d = entity.get2d())
    {
        if (enPoseKeeper* controller = part2d->getController())
            controller->rememberPose(entity);
    }
    // Steps before the behaviours, so they see this step's animation state.
    if (enAnimState* animation = part3d.getAnimation())
        animation->step();
    // Read each slot afresh: a behaviour may replace a later one.
    for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
    {
        if (enAI* behaviour = entity.getAI(slot))
            behaviour->update(entity);
    }
}

// Visits tick lists only, from priority 6 down to 0, so entities still on the make list are left
// out. Killed entities can still turn up here; a visitor that must skip them tests isKilled()
// itself, as showGroup() does.
template <class Visit>
void enEntityManager::forEachLive(Visit visit)
{
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        const enEntityLink& head = m_tickLists[priority];
        for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
            visit(*link->getOwner());
    }
}

enEntity* enEntityManager::findEntity(enName name) const
{
    const std::int32_t id = name.getId();
    if (id <= 0 || static_cast<std::size_t>(id) >= m_names.size())
        return nullptr;
    const std::vector<enEntity*>& entities = m_names[static_cast<std::size_t>(id)];
    // Of several entities with one name, the one named earliest is returned, because addName()
    // appends.
    return entities.empty() ? nullptr : entities.front();
}

void enEntityManager::killGroup(std::int32_t group)
{
    // Killing during the walk is possible because the kill list uses a sorter link, not the tick
    // link being followed.
    forEachLive([group](enEntity& entity) {
        if (entity.getGroup() == group)
            entity.kill();
    });
}

void enEntityManager::killAllBut(std::int32_t group)
{
    forEachLive([group](enEntity& entity) {
        if (entity.getGroup() != group)
            entity.kill();
    });
}

// Both parts are set on each call: false hides a part, it does not leave it unchanged.
void enEntityManager::showGroup(std::int32_t group, bool visible2d, bool visible3d)
{
    forEachLive([=](enEntity& entity) {
        if (entity.isKilled() || entity.getGroup() != group)
            return;
        if (en2d* part2d = entity.get2d())
            part2d->flags = static_cast<std::uint8_t>(visible2d ? part2d->flags | en2d::kVisible : part2d->flags & ~en2d::kVisible);
        en3d& part3d = entity.get3d();
        part3d.flags = visible3d ? part3d.flags | en3d::kVisible : part3d.flags & ~en3d::kVisible;
    });
}

// The returned query belongs to the collision services and is reset by each call, so read the
// result before testing again. One shared bit is enough: mask 6 tests an entity with hit mask 2
// but not one with 1.
enGeometryQuery& enEntityManager::hitTest(const geF3v& start, const geF3v& end, std::uint32_t mask)
{
    enGeometryQuery& query = enCollisionServices::instance().getGeometryQuery();
    query.reset();
    forEachLive([&](enEntity& entity) {
        if ((entity.getHitMask() & mask) != 0)
            query.testSegment(start, end, &entity);
    });
    return query;
}

void enEntityManager::releaseGraphics()
{
    forEachLive([](enEntity& entity) { entity.releaseGraphics(); });
    for (enEntityLink* link = m_killList.getNext(); link != &m_killList; link = link->getNext())
        link->getOwner()->releaseGraphics();
}

void enEntityManager::clear()
{
    // A behaviour's destructor that clears would delete entities that a
    // deletion walk is still holding.
    if (m_ticking || m_deleting)
        return;
    m_deleting = true;
    // With the table emptied first, removeName() in each destructor returns at once instead of
    // searching. It then leaves the generation alone, so that is raised here.
    m_names.clear();
    ++m_nameGeneration;
    m_paused = 0;
    // Kill delays are ignored here. An entity on both the kill list and a tick list is deleted
    // once, since its destructor unlinks it from both.
    deleteAll(m_killList);
    deleteAll(m_makeList);
    for (enEntityLink& list : m_tickLists)
        deleteAll(list);
    m_deleting = false;
}

void enEntityManager::deleteAll(enEntityLink& list)
{
    // Each destructor unlinks its entity, whatever it adds elsewhere.
    while (!list.isEmpty())
        delete list.getNext()->getOwner();
}

void enEntityManager::addName(enEntity& entity)
{
    const std::int32_t id = entity.getName().getId();
    if (id <= 0)
        return;
    ++m_nameGeneration;
    const auto index = static_cast<std::size_t>(id);
    // The table grows to fit the id: with 4 entries, id 9 makes it 10.
    if (index >= m_names.size())
        m_names.resize(index + 1);
    m_names[index].push_back(&entity);
}

void enEntityManager::removeName(enEntity& entity)
{
    const std::int32_t id = entity.getName().getId();
    if (id <= 0 || static_cast<std::size_t>(id) >= m_names.size())
        return;
    std::vector<enEntity*>& entities = m_names[static_cast<std::size_t>(id)];
    const auto found = std::find(entities.begin(), entities.end(), &entity);
    // An entity that is not in the table leaves the generation as it was.
    if (found == entities.end())
        return;
    // Erasing keeps the order of the rest, so the next earliest becomes the one findEntity()
    // returns.
    entities.erase(found);
    ++m_nameGeneration;
}
