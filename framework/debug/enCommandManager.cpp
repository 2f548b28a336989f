/*
 * Keeps a linear undo history: execute, undo and redo move one cursor through the command list,
 * and it stays between 0 and the list's size.
 */
#include "framework/debug/enCommandManager.h"

#include "core/text/enLog.h"

enCommandManager& enCommandManager::instance()
{
    // Never destroyed: commands may be executed until the process ends.
    static enCommandManager* const s_manager = new enCommandManager;
    return *s_manager;
}

enCommandManager::~enCommandManager()
{
    clear();
}

bool enCommandManager::execute(std::unique_ptr<wsMainCmd> command)
{
    if (!command)
        return false;
    // With three commands and the cursor at 1, two are popped, the newest first, and the new
    // command lands at index 1.
    while (static_cast<std::int32_t>(m_commands.size()) > m_cursor)
        m_commands.pop_back();
    m_commands.push_back(std::move(command));
    // The cursor passes the command before it runs, so one that returns false still counts as done
    // and can be undone.
    ++m_cursor;
    return m_commands.back()->run();
}

void enCommandManager::undo()
{
    if (m_commands.empty() || m_cursor <= 0)
        return;
    // The last done command sits just below the cursor, so undo steps down before its call, while
    // redo steps up after it.
    --m_cursor;
    m_commands[static_cast<std::size_t>(m_cursor)]->undo();
}

void enCommandManager::redo()
{
    if (m_commands.empty() || m_cursor >= static_cast<std::int32_t>(m_commands.size()))
        return;
    m_commands[static_cast<std::size_t>(m_cursor)]->redo();
    ++m_cursor;
}

void enCommandManager::clear()
{
    m_cursor = 0;
    // Popped one by one because the vector's own clear does not promise an order of deletion.
    while (!m_commands.empty())
        m_commands.pop_back();
}

void enCommandManager::dump() const
{
    logPrintf("enCommandManager: Cursor [%d] List [%d]\n", m_cursor, getCount());
    for (int i = 0; i < getCount(); ++i)
    {
        const wsMainCmd* command = m_commands[static_cast<std::size_t>(i)].get();
        logPrintf("  %s [%s] (%p)\n", i == m_cursor ? "[=>]" : "[  ]", command->getName(),
                  static_cast<const void*>(command));
    }
}
