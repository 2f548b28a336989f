#pragma once

#include "core/text/enName.h"
#include "framework/scene/enEggList.h"

#include <memory>
#include <vector>

// The egg lists of the loaded scene, found by name id (an array index, so a
// lookup costs nothing); absent lists are empty entries. Filled by scene
// loads and the editor, emptied by scene loads and resets. Owns its lists.
// Main thread only.
class enEggListManager
{
public:
    // Made empty on first use, never destroyed.
    static enEggListManager& instance();

    // Deletes every list with its eggs; the array becomes empty.
    void clear();

    // None beyond the array or for an absent list.
    enEggList* getList(enName name) const;
    // The existing list with the lowest name id; none without lists.
    enEggList* firstList() const;
    // Deletes the list with its eggs, leaving an empty entry.
    void deleteList(enName name);
    // A new empty list under the name, replacing (deleting) an old one.
    enEggList* createList(enName name);
    // Stores the list under the name, replacing (deleting) an old one.
    enEggList* setList(enName name, std::unique_ptr<enEggList> list);

    // Hatches every egg of every list: tick priority 6 down to 0, within a
    // priority the lists by name id and the eggs in list order. An egg's
    // earlier entity is killed first. A priority outside 0 to 6 counts as
    // the nearest of them, as the entity manager takes it.
    void hatchAll();

    // Entries of the array, absent lists included.
    int getSlotCount() const { return static_cast<int>(m_lists.size()); }
    enEggList* getSlot(int index) const { return m_lists[static_cast<std::size_t>(index)].get(); }

private:
    enEggListManager() = default;

    std::unique_ptr<enEggList>& slotFor(enName name);

    std::vector<std::unique_ptr<enEggList>> m_lists; // by name id
};
