#pragma once

#include "framework/effects/enParticleSpawnRequest.h"

#include <cstdint>
#include <deque>

// An entity's pending particle spawns, oldest first: behaviours add during
// the entity tick and the particle pass takes them all once per step. The
// entity that holds the list deletes it, and the pending requests with it.
class enParticleSpawnList
{
public:
    struct Entry
    {
        enParticleSpawnRequest request;
        std::int32_t typeIndex = -1; // particle type; -1 is queued and ignored later
    };

    // Appends a copy.
    void add(const enParticleSpawnRequest& request, std::int32_t typeIndex) { m_entries.push_back({request, typeIndex}); }
    int getCount() const { return static_cast<int>(m_entries.size()); }
    // The oldest request, removed from the list; false when there is none.
    bool takeOldest(Entry& entry);

private:
    std::deque<Entry> m_entries;
};
