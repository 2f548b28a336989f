#pragma once

#include "framework/debug/wsMainCmd.h"

#include <cstdint>
#include <memory>
#include <vector>

// The one list of executed commands, in order, with a cursor: commands below it
// are done, those at and after it undone and waiting for a redo. Executing a
// new command drops the undone ones. The manager owns its commands; main thread only.
class enCommandManager
{
public:
    // Made empty on first use and never destroyed.
    static enCommandManager& instance();

    enCommandManager() = default;
    ~enCommandManager();

    enCommandManager(const enCommandManager&) = delete;
    enCommandManager& operator=(const enCommandManager&) = delete;

    // Deletes the undone commands, appends this one as done, then runs it;
    // the result is the command's. A null command does nothing and gives false.
    bool execute(std::unique_ptr<wsMainCmd> command);
    void undo();
    void redo();
    // Deletes every command, the last first; the cursor goes to 0.
    void clear();
    // "enCommandManager: Cursor [%d] List [%d]\n", then a line per command,
    // "[=>]" marking the one at the cursor.
    void dump() const;

    std::int32_t getCursor() const { return m_cursor; }
    int getCount() const { return static_cast<int>(m_commands.size()); }
    // The command at a position in [0, getCount()).
    wsMainCmd* getCommand(int index) const { return m_commands[static_cast<std::size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<wsMainCmd>> m_commands;
    std::int32_t m_cursor = 0;
};
