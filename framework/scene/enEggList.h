#pragma once

#include "framework/scene/enEgg.h"

#include <memory>
#include <vector>

// A named scene's eggs in order of insertion; the list owns them. Lookups
// by name walk the list and compare texts without regard to letter case.
class enEggList
{
public:
    enEggList() = default;
    ~enEggList();

    enEggList(const enEggList&) = delete;
    enEggList& operator=(const enEggList&) = delete;

    // Takes the egg; returns it.
    enEgg* append(std::unique_ptr<enEgg> egg);
    // Takes the egg at the index out of the list (its entity is left alone);
    // none for an index outside the list.
    std::unique_ptr<enEgg> take(int index);

    // A new list, not in the manager, with a copy of every egg (names too;
    // the copies have no entity).
    std::unique_ptr<enEggList> clone() const;
    // Deletes every egg.
    void clear();

    bool contains(const char* name) const { return findEgg(name) != nullptr; }
    // The first egg whose name equals the text ignoring letter case.
    enEgg* findEgg(const char* name) const;

    // Hatches every egg in order and stores each new entity in its egg;
    // entities of earlier hatchings are left alive.
    void hatch();

    int getCount() const { return static_cast<int>(m_eggs.size()); }
    enEgg* getEgg(int index) const { return m_eggs[static_cast<std::size_t>(index)].get(); }
    const std::vector<std::unique_ptr<enEgg>>& getEggs() const { return m_eggs; }

private:
    std::vector<std::unique_ptr<enEgg>> m_eggs;
};
