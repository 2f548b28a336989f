#pragma once

#include "core/text/enName.h"
#include "framework/entities/enEntityRef.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class enEntity;

// An effect's shapes; an entry is none when the pool ran dry.
using gaFEEntityList = std::vector<enEntityRef>;

// The 320 entities the menu effects draw with, made once: 120 white blocks,
// 120 white squares and 80 digits, each only a 2D part, hidden, in entity
// group 1 (which screen changes leave alone), draw priority 4. Effects take
// them off the free lists and give them back; no entity is made or killed
// while the menus run. Main thread only.
class gaFEEffectPool
{
public:
    enum Kind : int
    {
        kBlock = 0,
        kSquare = 1,
        kDigit = 2,
    };
    static constexpr int kKindCount = 3;
    static constexpr std::int32_t kGroup = 1;
    static constexpr std::int8_t kDrawPriority = 4;
    static constexpr std::array<std::int32_t, kKindCount> kCounts = {120, 120, 80};
    static constexpr std::array<const char*, kKindCount> kNames = {"block", "square", "digit"};

    gaFEEffectPool();
    // Kills the entities on the free lists.
    ~gaFEEffectPool();

    gaFEEffectPool(const gaFEEffectPool&) = delete;
    gaFEEffectPool& operator=(const gaFEEffectPool&) = delete;

    // Appends n entities of the kind to the list, the first free ones, drawn
    // without interpolation; none for each one missing.
    void acquire(Kind kind, std::int32_t n, gaFEEntityList& list);
    // Hides the list's entities and puts them at the end of the free list,
    // last entry first. The caller empties its list.
    void release(Kind kind, const gaFEEntityList& list);
    // Hides every entity of the pool.
    void hideAll();

    std::size_t freeCount(Kind kind) const { return m_free[kind].size(); }
    const std::deque<enEntityRef>& freeList(Kind kind) const { return m_free[kind]; }
    const std::vector<enEntityRef>& all() const { return m_all; }

private:
    std::array<std::deque<enEntityRef>, kKindCount> m_free;
    std::vector<enEntityRef> m_all;
    std::array<enName, kKindCount> m_names;
    std::array<enName, 2> m_banks; // blocks, squares
};
