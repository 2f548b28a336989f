#pragma once

#include "core/graphics/enGeometryQuery.h"
#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityLink.h"
#include "framework/entities/enEntitySorter.h"

#include <cstdint>
#include <vector>

// Owner of every entity. New entities wait on the make list until the next
// tick, live entities sit on seven tick lists by tick priority, killed ones
// wait on the kill list for deletion; a name map finds them by name and the
// sorter keeps the draw order. One tick runs every live entity's parts and
// behaviours from priority 6 down to 0. Entities may be made and killed
// from inside the tick; deletion never happens during the walk. A name
// look-up is an array index. Main thread only.
class enEntityManager
{
public:
    static constexpr int kTickPriorityCount = enEntity::kHighestPriority + 1;

    // Made on first use, never destroyed.
    static enEntityManager& instance();

    // One fixed step: delete the killed, take in the made, run the live,
    // then re-sort the draw order.
    void tick();

    // The first entity that took the name; none for id 0 or an unknown name.
    enEntity* findEntity(enName name) const;
    // Counts the changes of the name map (an entity named, renamed or gone,
    // or all forgotten): every findEntity answer stands while it stays.
    std::uint64_t nameGeneration() const { return m_nameGeneration; }

    // Each acts on the live entities that are not killed.
    void killGroup(std::int32_t group);
    void killAllBut(std::int32_t group);
    void showGroup(std::int32_t group, bool visible2d, bool visible3d);

    // Offers the segment to the current geometry query for every entity on
    // the tick lists (killed ones too) whose hit mask shares a bit with the
    // mask; the query then holds the nearest hit.
    enGeometryQuery& hitTest(const geF3v& start, const geF3v& end, std::uint32_t mask);

    // enEntity::releaseGraphics for every live and killed entity.
    void releaseGraphics();

    // Deletes every entity and forgets every name; refused while ticking.
    void clear();

    bool isPaused() const { return (m_paused & kPausedBit) != 0; }
    // While paused, freezable entities are not ticked.
    void setPaused(bool paused) { m_paused = paused ? kPausedBit : 0; }
    bool isTicking() const { return m_ticking; }

    enEntitySorter& getSorter() { return m_sorter; }

    // For walks by other subsystems (particle pass, dumps): heads of the
    // lists, walked from getNext() until the head comes back.
    const enEntityLink& getTickList(int priority) const { return m_tickLists[priority]; }
    const enEntityLink& getMakeList() const { return m_makeList; }
    const enEntityLink& getKillList() const { return m_killList; }
    // The entities of the tick list that have a particle spawn list, in the
    // tick list's order: the particle pass takes their requests without
    // walking every entity.
    const enEntityLink& getEmitterList(int priority) const { return m_emitterLists[priority]; }

    // The kill, make and tick lists with one line per entity (and one per
    // behaviour) to the debug log.
    void dump() const;

    // The tick list an entity of that tick priority goes to.
    static int tickListIndex(std::int8_t priority);

private:
    friend class enEntity;

    static constexpr std::uint8_t kPausedBit = 1u << 0;

    enEntityManager() = default;

    void onMade(enEntity& entity) { entity.m_tickLink.insertBefore(m_makeList); }
    void onKilled(enEntity& entity) { entity.m_sorterLinks[0].insertBefore(m_killList); }
    // The entity's spawn list was set or taken away.
    void onEmitterChanged(enEntity& entity);
    void addName(enEntity& entity);
    void removeName(enEntity& entity);

    static void dumpEntity(const enEntity& entity);

    void deleteKilled();
    void takeInMade();
    void runLive();
    // Only hints to the processor, before the link's entity ticks: the next
    // entity's behaviours and 3D part, the one after it's own fields, and
    // the link after that. Each reads only lines asked for one entity
    // earlier, so the walk's cache misses overlap the ticks.
    static void warmAhead(const enEntityLink& link, const enEntityLink& head);
    void tickEntity(enEntity& entity);
    // Every entity on the tick lists, priority 6 down to 0, killed or not.
    template <class Visit>
    void forEachLive(Visit visit);
    static void deleteAll(enEntityLink& list);

    std::uint8_t m_paused = 0;
    enEntityLink m_killList;
    enEntityLink m_makeList;
    std::vector<std::vector<enEntity*>> m_names; // by name id; empty for none
    std::uint64_t m_nameGeneration = 0;
    enEntitySorter m_sorter;
    enEntityLink m_tickLists[kTickPriorityCount];
    enEntityLink m_emitterLists[kTickPriorityCount]; // by tick list
    bool m_ticking = false;
    bool m_deleting = false; // in clear() or the tick's deletion of killed entities
};
