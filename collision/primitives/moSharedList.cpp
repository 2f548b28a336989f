/*
 * Moves, unlinks and copies the held point sets; removal goes by address, and an absent set
 * changes nothing.
 */
#include "collision/primitives/moSharedList.h"

#include <algorithm>

void moSharedList::remove(const moPointSet* set)
{
    const auto it = std::find_if(m_sets.begin(), m_sets.end(), [set](const auto& held) { return held.get() == set; });
    if (it != m_sets.end())
        m_sets.erase(it);
}

void moSharedList::transformAll(const geF33m& rotation, const geF3v& translation)
{
    for (const auto& set : m_sets)
        set->transform(rotation, translation);
}

std::shared_ptr<moSharedList> moSharedList::clone() const
{
    auto copy = std::make_shared<moSharedList>();
    // Copying the set and not just its pointer keeps the clone's transforms off the original's
    // points.
    for (const auto& set : m_sets)
        copy->pushBack(std::make_shared<moPointSet>(*set));
    return copy;
}
