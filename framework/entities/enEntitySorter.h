#pragma once

#include "core/graphics/enCameraManager.h"
#include "framework/entities/enEntityLink.h"
#include "framework/scene/enSceneListener.h"

#include <vector>

class enEntity;

// The draw order of every entity for each of the four camera slots: higher
// draw priority first, then farther from that camera first. The order
// changes little from step to step, so after a scene load one full sort
// puts it right and every other step makes one bubble pass (O(n), no
// allocation) over the lists of the cameras in use. Main thread only.
class enEntitySorter
{
public:
    static constexpr int kListCount = enCameraManager::kCameraCount;

    enEntitySorter() = default;
    ~enEntitySorter();

    enEntitySorter(const enEntitySorter&) = delete;
    enEntitySorter& operator=(const enEntitySorter&) = delete;

    // Appends the entity to every list, then moves it forward past the
    // entities of lower draw priority directly in front of it.
    void add(enEntity& entity);

    // Between these, adds find their place without walking the same tails
    // again: a scene load adds thousands, which would cost O(n^2). Nothing
    // but add may change the lists in between.
    void beginAdding();
    void endAdding();

    // The next sort is a full sort (after a scene load).
    void setDirty() { m_dirty = true; }
    bool isDirty() const { return m_dirty; }

    // Once per tick, after the entities ran.
    void sort();

    // Makes the camera current in the renderer and draws the entities of
    // its list that are not killed, in order.
    void drawView(int view, bool firstView);

    // "enEntitySorter:" and one line per entity of the camera-0 list.
    void dump() const;

    // Walked from getNext() until the head comes back.
    const enEntityLink& getList(int camera) const { return m_lists[camera]; }

private:
    struct SortItem
    {
        float distanceSquared;
        int priority;
        enEntity* entity;
    };

    // A loaded scene makes the next sort a full one.
    class SceneListener : public enSceneListener
    {
    public:
        explicit SceneListener(enEntitySorter& sorter) : m_sorter(sorter) {}
        void onSceneLoaded() override { m_sorter.setDirty(); }

    private:
        enEntitySorter& m_sorter;
    };

    // The entities of a list that have a higher draw priority than every
    // entity behind them, from the tail forward (so by rising priority),
    // known as far forward as the walks of this batch went.
    struct TailSteps
    {
        std::vector<enEntityLink*> steps;
        enEntityLink* walkedTo = nullptr; // the foremost link looked at (the head: all); null: none yet
    };

    // Puts the link where add's walk would: behind the last entity of at
    // least that priority, at the front when there is none.
    void insertByPriority(int camera, enEntityLink& link, int priority);

    void fullSort(int camera);
    // m_items in draw order by their ranks; their distances are numbers.
    void sortByRank();
    void refine(int camera);

    enEntityLink m_lists[kListCount];
    bool m_dirty = false;
    SceneListener m_sceneListener{*this};
    std::vector<SortItem> m_items;       // reused by the full sort
    std::vector<SortItem> m_sortScratch; // the items between the passes of sortByRank
    bool m_adding = false;
    TailSteps m_tails[kListCount]; // valid while adding
};
