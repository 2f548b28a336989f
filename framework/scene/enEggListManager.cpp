/*
 * Maps a name id straight to an egg list through an array whose index is the id, and hatches all
 * lists by tick priority. setList is the single way in: createList goes through it, and slotFor
 * grows the array when an id lies beyond its end. Deleting a list empties its entry without
 * shortening the array, so the other ids keep their places and walks have to expect empty entries.
 */
#include "framework/scene/enEggListManager.h"

#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

enEggListManager& enEggListManager::instance()
{
    // Never destroyed: eggs hold entity references, and entities outlive statics.
    static enEggListManager* manager = new enEggListManager;
    return *manager;
}

void enEggListManager::clear()
{
    m_lists.clear();
}

enEggList* enEggListManager::getList(enName name) const
{
    const std::int32_t id = name.getId();
    if (id < 0 || static_cast<std::size_t>(id) >= m_lists.size())
        return nullptr;
    return m_lists[static_cast<std::size_t>(id)].get();
}

enEggList* enEggListManager::firstList() const
{
    for (const std::unique_ptr<enEggList>& list : m_lists)
    {
        if (list)
            return list.get();
    }
    return nullptr;
}

void enEggListManager::deleteList(enName name)
{
    const std::int32_t id = name.getId();
    if (id >= 0 && static_cast<std::size_t>(id) < m_lists.size())
        m_lists[static_cast<std::size_t>(id)].reset();
}

enEggList* enEggListManager::createList(enName name)
{
    return setList(name, std::make_unique<enEggList>());
}

enEggList* enEggListManager::setList(enName name, std::unique_ptr<enEggList> list)
{
    if (name.getId() < 0)
        return nullptr; // no name table hands out such an id
    std::unique_ptr<enEggList>& slot = slotFor(name);
    slot.reset(); // the old list and its eggs go first
    slot = std::move(list);
    return slot.get();
}

std::unique_ptr<enEggList>& enEggListManager::slotFor(enName name)
{
    const auto index = static_cast<std::size_t>(name.getId());
    // An id of 5 in an array of 2 grows it to 6, with entries 2 to 4 left empty.
    if (index >= m_lists.size())
        m_lists.resize(index + 1);
    return m_lists[index];
}

void enEggListManager::hatchAll()
{
    // By index, re-reading the sizes: a starting behaviour may add lists or eggs.
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        // Each pass walks the whole array again and hatches only the eggs of its own priority.
        for (std::size_t listIndex = 0; listIndex < m_lists.size(); ++listIndex)
        {
            // The entry is tested before each egg, so a list that becomes absent during the walk
            // ends its loop.
            for (int eggIndex = 0; m_lists[listIndex] && eggIndex < m_lists[listIndex]->getCount(); ++eggIndex)
            {
                enEgg& egg = *m_lists[listIndex]->getEgg(eggIndex);
                if (enEntityManager::tickListIndex(egg.tickPriority) != priority)
                    continue;
                if (enEntity* old = egg.getEntity())
                    old->kill();
                egg.setEntity(egg.hatch());
            }
        }
    }
}
