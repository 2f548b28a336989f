/*
 * Holds the eggs of one scene in insertion order and hatches, copies, finds or releases them. Eggs
 * sit behind unique pointers, so a growing list moves the pointers and not the eggs: an enEgg*
 * from append stays valid until its egg is deleted.
 */
#include "framework/scene/enEggList.h"

#include "core/files/enFilePath.h"

enEggList::~enEggList()
{
    clear();
}

enEgg* enEggList::append(std::unique_ptr<enEgg> egg)
{
    m_eggs.push_back(std::move(egg));
    return m_eggs.back().get();
}

std::unique_ptr<enEggList> enEggList::clone() const
{
    auto copy = std::make_unique<enEggList>();
    for (const std::unique_ptr<enEgg>& egg : m_eggs)
    {
        enEgg* twin = enEgg::constructInList(*copy);
        twin->assign(*egg);
        // assign skips the name, so it is copied here.
        twin->name = egg->name;
    }
    return copy;
}

void enEggList::clear()
{
    // An egg's destructor clears its slots.
    m_eggs.clear();
}

enEgg* enEggList::findEgg(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const std::unique_ptr<enEgg>& egg : m_eggs)
    {
        const char* eggName = egg->name.getText();
        if (eggName != nullptr && enFilePath::equalsIgnoringCase(eggName, name))
            return egg.get();
    }
    return nullptr;
}

void enEggList::hatch()
{
    // By index: a starting behaviour may append eggs.
    for (std::size_t i = 0; i < m_eggs.size(); ++i)
        m_eggs[i]->setEntity(m_eggs[i]->hatch());
}

std::unique_ptr<enEgg> enEggList::take(int index)
{
    if (index < 0 || index >= getCount())
        return nullptr;
    const auto at = m_eggs.begin() + index;
    std::unique_ptr<enEgg> egg = std::move(*at);
    // Later eggs move down one: taking index 1 of three leaves the third at index 1.
    m_eggs.erase(at);
    return egg;
}
