#pragma once

#include "framework/entities/enAction.h"

#include <deque>
#include <memory>

// The pending deferred actions, owned here, run in order of queueing by the
// step services once per fixed step. An action may queue further actions;
// they run in the same pass. Main thread only.
class enActionManager
{
public:
    // Made on first use, never destroyed.
    static enActionManager& instance();

    // Appends the action behind every pending one.
    void add(std::unique_ptr<enAction> action);
    // While any action is pending: takes the first, runs it, destroys it.
    void runAll();
    // Destroys every pending action without running it.
    void clear();
    // "enActionManager:" and the address of every pending action.
    void dump() const;

    int getCount() const { return static_cast<int>(m_pending.size()); }

private:
    enActionManager() = default;

    std::deque<std::unique_ptr<enAction>> m_pending;
};
