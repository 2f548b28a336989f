#include "framework/entities/enActionManager.h"

#include "core/text/enLog.h"

#include <cassert>

enActionManager& enActionManager::instance()
{
    static enActionManager* manager = new enActionManager;
    return *manager;
}

void enActionManager::add(std::unique_ptr<enAction> action)
{
    assert(action);
    if (action)
        m_pending.push_back(std::move(action));
}

void enActionManager::runAll()
{
    while (!m_pending.empty())
    {
        // Off the list before it runs: it may queue more, or clear the list.
        std::unique_ptr<enAction> action = std::move(m_pending.front());
        m_pending.pop_front();
        action->run();
    }
}

void enActionManager::clear()
{
    // Taken out first: a destructor that queues an action finds an empty list.
    std::deque<std::unique_ptr<enAction>> dropped;
    dropped.swap(m_pending);
}

void enActionManager::dump() const
{
    logPrintf("enActionManager:\n");
    for (const std::unique_ptr<enAction>& action : m_pending)
        logPrintf("  [%p]\n", static_cast<const void*>(action.get()));
}
