/*
 * Looks switches up by name through the map's own search, and by index through a linear walk.
 */
#include "render/model/wsDxSwitchTable.h"

const wsDxSwitchTable::Entry* wsDxSwitchTable::get(enName name) const
{
    const auto found = m_entries.find(name);
    return found != m_entries.end() ? &found->second : nullptr;
}

bool wsDxSwitchTable::find(std::int32_t index, enName& name, std::int32_t& stateCount) const
{
    // Two names may share an index: with both on 3, the one ordered first is returned.
    for (const auto& [key, entry] : m_entries)
    {
        if (entry.index == index)
        {
            name = key;
            stateCount = entry.stateCount;
            return true;
        }
    }
    name = enName();
    stateCount = 0;
    return false;
}
