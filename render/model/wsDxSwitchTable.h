#pragma once
// The switches of a compiled model by name: each name's switch index and
// state count. Ordered by name id, so walks are the same in every run. A
// later switch of the same name replaces the entry of an earlier one.

#include "core/text/enName.h"

#include <cstdint>
#include <map>

class wsDxSwitchTable
{
public:
    struct Entry
    {
        std::int32_t index = 0;
        std::int32_t stateCount = 0;
    };

    void set(enName name, std::int32_t index, std::int32_t stateCount) { m_entries[name] = {index, stateCount}; }
    int count() const { return static_cast<int>(m_entries.size()); }
    // The entry of the name; null when none.
    const Entry* get(enName name) const;
    // The name and state count of the entry with the index; false (and
    // zeros) when none.
    bool find(std::int32_t index, enName& name, std::int32_t& stateCount) const;

    const std::map<enName, Entry>& entries() const { return m_entries; }

private:
    std::map<enName, Entry> m_entries; // ordered by name id
};
