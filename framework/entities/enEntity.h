#pragma once

#include "core/graphics/enAnimState.h"
#include "core/graphics/enCameraManager.h"
#include "core/text/enName.h"
#include "framework/entities/en2d.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntityLink.h"
#include "framework/entities/enEntityRef.h"
#include "framework/effects/enParticleSpawnList.h"
#include "framework/entities/enPoseKeeper.h"

#include <cstdint>
#include <memory>

class enEntityManager;
class enEntitySorter;

// One object of a scene: a car, a camera holder, a HUD text, the race
// starter. It owns a 3D part, an optional 2D part, up to four behaviours
// and an optional particle spawn list. Made with new, it belongs to the
// entity manager at once (first ticked in the next step); only the manager
// deletes it, one step after kill(). Every list it is on is a link inside
// it, so making, ticking, killing and sorting allocate nothing.
class enEntity
{
public:
    static constexpr int kBehaviourSlots = 4;
    static constexpr int kSorterLinks = enCameraManager::kCameraCount;
    static constexpr std::int8_t kDefaultPriority = 3;
    static constexpr std::int8_t kLowestPriority = 0;
    static constexpr std::int8_t kHighestPriority = 6;

    // Flag bits.
    static constexpr std::uint8_t kFreezable = 1u << 0; // not ticked while the manager is paused
    static constexpr std::uint8_t kKilled = 1u << 1;
    static constexpr std::uint8_t kShownS = 1u << 2; // shown as "S" by the entity dump

    enEntity();

    enEntity(const enEntity&) = delete;
    enEntity& operator=(const enEntity&) = delete;

    // Skipped by the tick and the drawing from now on, still offered to
    // hit tests, deleted at the start of the next tick. Twice is once.
    void kill();
    bool isKilled() const { return (m_flags & kKilled) != 0; }

    std::uint8_t getFlags() const { return m_flags; }
    bool isFreezable() const { return (m_flags & kFreezable) != 0; }
    void setFreezable(bool freezable) { setFlag(kFreezable, freezable); }
    void setShownS(bool shown) { setFlag(kShownS, shown); }

    // Destroys the slot's behaviour, stores the new one (none allowed) and
    // starts it. A slot outside 0 to 3 only destroys the offered behaviour.
    void setAI(int slot, std::unique_ptr<enAI> behaviour);
    // None for an empty slot or one outside 0 to 3.
    enAI* getAI(int slot) const;

    en2d* get2d() const { return m_2d.get(); }
    void set2d(std::unique_ptr<en2d> part) { m_2d = std::move(part); }
    // Always present.
    en3d& get3d() const { return *m_3d; }
    // None gives a fresh default part.
    void set3d(std::unique_ptr<en3d> part);
    enParticleSpawnList* getEmitter() const { return m_emitter.get(); }
    // The entity joins its tick list's emitters (or leaves them, for none).
    void setEmitter(std::unique_ptr<enParticleSpawnList> emitter);
    enPoseKeeper* getTicker() const { return m_ticker.get(); }
    void setTicker(std::unique_ptr<enPoseKeeper> ticker) { m_ticker = std::move(ticker); }
    void setAnimation(std::unique_ptr<enAnimState> state) { m_3d->setAnimation(std::move(state)); }

    std::int8_t getDrawPriority() const { return m_drawPriority; }
    // Stored as given; higher is drawn earlier.
    void setDrawPriority(std::int8_t priority) { m_drawPriority = priority; }
    std::int8_t getTickPriority() const { return m_tickPriority; }
    // Read when the entity leaves the make list; a value outside 0 to 6 is
    // taken as the nearest of them.
    void setTickPriority(std::int8_t priority) { m_tickPriority = priority; }

    enName getName() const { return m_name; }
    // Moves the entity in the manager's name map to the end of the new
    // name's entities. Name id 0 is never found by name.
    void setName(enName name);

    std::uint32_t getHitMask() const { return m_hitMask; }
    void setHitMask(std::uint32_t mask) { m_hitMask = mask; }
    std::int32_t getGroup() const { return m_group; }
    void setGroup(std::int32_t group) { m_group = group; }
    // Further steps a killed entity waits before it is deleted.
    std::int32_t getKillDelay() const { return m_killDelay; }
    void setKillDelay(std::int32_t steps) { m_killDelay = steps; }

    // Drops the renderer's objects (ticker, 2D controller, model instance);
    // the renderer makes them again when it next draws. For device resets.
    void releaseGraphics();

private:
    friend class enEntityManager;
    friend class enEntityRef;
    friend class enEntitySorter;

    ~enEntity();

    void setFlag(std::uint8_t bit, bool on) { m_flags = static_cast<std::uint8_t>(on ? m_flags | bit : m_flags & ~bit); }

    std::uint8_t m_flags = kFreezable;
    std::unique_ptr<enAI> m_behaviours[kBehaviourSlots];
    std::unique_ptr<enPoseKeeper> m_ticker;
    // One per camera slot; link 0 doubles as the kill-list link.
    enEntityLink m_sorterLinks[kSorterLinks] = {enEntityLink(this), enEntityLink(this), enEntityLink(this), enEntityLink(this)};
    std::int8_t m_drawPriority = kDefaultPriority;
    std::unique_ptr<en2d> m_2d;
    std::unique_ptr<en3d> m_3d = std::make_unique<en3d>();
    std::unique_ptr<enParticleSpawnList> m_emitter;
    std::uint32_t m_hitMask = 0;
    enName m_name;
    enEntityLink m_tickLink{this}; // the make list, later the tick list
    enEntityLink m_emitterLink{this}; // its tick list's emitters, while it has one there
    std::int8_t m_tickPriority = kDefaultPriority;
    std::int32_t m_killDelay = 0;
    std::int32_t m_group = -1;
    enEntityRef* m_firstRef = nullptr; // weak references, cleared when the entity dies
};

static_assert(enEntity::kSorterLinks == 4, "one sorter link initialiser per camera slot");
