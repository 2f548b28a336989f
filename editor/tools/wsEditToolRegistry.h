// The process's tool registry: one prototype per tool class, by class name,
// the tools it made that are still at work, and the released ones, which the
// next use of the registry destroys (a tool may release itself or a child
// while it still runs).
#pragma once

#include "core/text/enName.h"
#include "editor/tools/wsEditTool.h"

#include <memory>
#include <vector>

class wsEditToolRegistry
{
public:
    // Made on first use; every call first destroys the released tools.
    static wsEditToolRegistry& instance();

    // A new tool of the first prototype with that class name; null for none.
    wsEditTool* create(const char* name);
    // A tool at work is kept until the next instance() call; any other is left alone.
    void release(wsEditTool* tool);

    int liveCount() const { return static_cast<int>(m_live.size()); }
    int releasedCount() const { return static_cast<int>(m_released.size()); }

private:
    wsEditToolRegistry();

    std::vector<std::unique_ptr<wsEditTool>> m_prototypes;
    std::vector<std::unique_ptr<wsEditTool>> m_live;
    std::vector<std::unique_ptr<wsEditTool>> m_released;
};
