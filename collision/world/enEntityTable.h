#pragma once
// A value per entity, found by the entity's address in a flat table: every
// pair test asks it for both sides, and a node-based map's chain and its
// division by the bucket count cost more than the test's own first checks.
// Open addressing with linear probing in a power-of-two table kept at most
// half full; entries are only added, or all dropped at once.

#include <cstddef>
#include <cstdint>
#include <vector>

class enEntity;

template <class Value>
class enEntityTable
{
public:
    // The entity's value; null when it has none. A null entity has none.
    Value* find(const enEntity* entity)
    {
        if (!entity || m_slots.empty())
            return nullptr;
        for (std::size_t i = slotOf(entity);; i = (i + 1) & m_mask)
        {
            Slot& slot = m_slots[i];
            if (slot.entity == entity)
                return &slot.value;
            if (!slot.entity)
                return nullptr;
        }
    }

    // The entity's value, a default one added first when it has none; the
    // entity is not null. The reference lasts until the next add.
    Value& get(const enEntity* entity)
    {
        if (Value* found = find(entity))
            return *found;
        return add(entity, Value());
    }

    // Added only when the entity has no value yet: the first one stays.
    void emplace(const enEntity* entity, const Value& value)
    {
        if (!find(entity))
            add(entity, value);
    }

    void clear()
    {
        for (Slot& slot : m_slots)
            slot = Slot();
        m_count = 0;
    }

    std::size_t size() const { return m_count; }

private:
    static constexpr std::size_t kFirstSlots = 16;
    // Fibonacci hashing: the product's top bits mix the address's bits,
    // whose lowest few are the same for every aligned entity.
    static constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

    struct Slot
    {
        const enEntity* entity = nullptr;
        Value value{};
    };

    std::size_t slotOf(const enEntity* entity) const
    {
        const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entity)) * kMix;
        return static_cast<std::size_t>(mixed >> m_shift);
    }

    Value& add(const enEntity* entity, const Value& value)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        std::size_t i = slotOf(entity);
        while (m_slots[i].entity)
            i = (i + 1) & m_mask;
        m_slots[i].entity = entity;
        m_slots[i].value = value;
        ++m_count;
        return m_slots[i].value;
    }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        const std::size_t size = old.empty() ? kFirstSlots : 2 * old.size();
        m_slots.assign(size, Slot());
        m_mask = size - 1;
        m_shift = 64;
        for (std::size_t s = size; s > 1; s >>= 1)
            --m_shift;
        m_count = 0;
        for (const Slot& slot : old)
            if (slot.entity)
                add(slot.entity, slot.value);
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_count = 0;
};
