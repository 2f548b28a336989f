/*
 * Drains the queue one spawn per call, leaving entry untouched when empty.
 */
#include "framework/effects/enParticleSpawnList.h"

bool enParticleSpawnList::takeOldest(Entry& entry)
{
    if (m_entries.empty())
        return false;
    // Copied out before the pop destroys it.
    entry = m_entries.front();
    m_entries.pop_front();
    return true;
}
