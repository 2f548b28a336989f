#pragma once
// The entries of one resource manager by handle, with a least-recently-used
// ring through them: slot 0 is the ring's sentinel, its next the front (used
// last), its previous the back (used longest ago). A slot not in the ring has
// previous = next = -1. Looking up, touching and unlinking cost O(1).
#include <cstdint>
#include <memory>
#include <vector>

#include "resources/managers/enHandleTable.h"

template <class Entry>
class enResourceTable
{
public:
    static constexpr std::size_t kReservedSlots = 1000;

    enResourceTable()
    {
        m_slots.reserve(kReservedSlots);
        m_slots.push_back(Slot{nullptr, 0, 0});
    }

    // Stores the entry under a new handle at the front of the ring.
    std::uint32_t add(std::unique_ptr<Entry> entry)
    {
        const std::uint32_t handle = m_handles.allocate();
        if (m_slots.size() <= handle)
            m_slots.resize(std::size_t(handle) + 1);
        m_slots[handle].entry = std::move(entry);
        pushFront(handle);
        return handle;
    }

    // Empties the slot and frees the handle; the entry goes to the caller.
    std::unique_ptr<Entry> remove(std::uint32_t handle)
    {
        if (!holds(handle))
            return nullptr;
        std::unique_ptr<Entry> entry = std::move(m_slots[handle].entry);
        unlink(handle);
        m_handles.free(handle);
        return entry;
    }

    // The entry, or null for handle 0, a handle beyond the slots or an empty slot.
    Entry* entry(std::uint32_t handle) const { return holds(handle) ? m_slots[handle].entry.get() : nullptr; }
    bool inRange(std::uint32_t handle) const { return handle != 0 && handle < m_slots.size(); }
    std::uint32_t slotCount() const { return static_cast<std::uint32_t>(m_slots.size()); }

    // Moves the handle to the front of the ring.
    void touch(std::uint32_t handle)
    {
        if (!inRange(handle))
            return;
        unlink(handle);
        pushFront(handle);
    }
    // The handle used longest ago; 0 when the ring is empty.
    std::uint32_t back() const { return static_cast<std::uint32_t>(m_slots[0].previous); }

    // While over() holds, takes the handle used longest ago, lets unload
    // have its entry and moves it to the front; stops at the handle being
    // loaded (never unloaded for its own sake) or an empty ring. Each round
    // moves one handle, so the loop ends once the loading handle is the back.
    template <class Over, class Unload>
    void evictOldest(std::uint32_t loading, Over over, Unload unload)
    {
        while (over())
        {
            const std::uint32_t oldest = back();
            if (oldest == loading || oldest == 0)
                return;
            if (Entry* oldestEntry = entry(oldest))
                unload(*oldestEntry);
            touch(oldest);
        }
    }

private:
    struct Slot
    {
        std::unique_ptr<Entry> entry;
        std::int32_t previous = -1;
        std::int32_t next = -1;
    };

    bool holds(std::uint32_t handle) const { return inRange(handle) && m_slots[handle].entry != nullptr; }

    void unlink(std::uint32_t handle)
    {
        Slot& slot = m_slots[handle];
        if (slot.previous < 0 || slot.next < 0)
            return;
        m_slots[std::size_t(slot.previous)].next = slot.next;
        m_slots[std::size_t(slot.next)].previous = slot.previous;
        slot.previous = -1;
        slot.next = -1;
    }

    void pushFront(std::uint32_t handle)
    {
        Slot& slot = m_slots[handle];
        slot.previous = 0;
        slot.next = m_slots[0].next;
        m_slots[std::size_t(m_slots[0].next)].previous = static_cast<std::int32_t>(handle);
        m_slots[0].next = static_cast<std::int32_t>(handle);
    }

    enHandleTable m_handles;
    std::vector<Slot> m_slots;
};
