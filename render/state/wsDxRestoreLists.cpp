/*
 * Turns the states set since the last close into the ones due for restoring, keeping marks and
 * lists in step.
 */
#include "render/state/wsDxRestoreLists.h"

#include <cassert>

wsDxRestoreLists::wsDxRestoreLists(std::vector<std::uint8_t> levels)
    : m_levels(std::move(levels)), m_marks(m_levels.size(), Default)
{
    assert(m_levels.size() <= 0x10000);
}

void wsDxRestoreLists::closeLevel(int level)
{
    assert(level >= 0 && level < kLevels);
    std::vector<std::uint16_t>& stale = m_stale[level];
    std::vector<std::uint16_t>& current = m_current[level];
    // Order is not kept: a removed index takes the last one's place.
    for (std::size_t i = 0; i < stale.size();)
    {
        // This pass must precede the loop below, which overwrites the Current marks tested here.
        // If only 4 was set again, {4, 7, 9} becomes {9, 7}; i stays put so that the moved 9 is
        // tested too.
        if (m_marks[stale[i]] == Current)
        {
            stale[i] = stale.back();
            stale.pop_back();
        }
        else
        {
            ++i;
        }
    }
    for (std::uint16_t index : current)
    {
        stale.push_back(index);
        m_marks[index] = Stale;
    }
    current.clear();
}
