/*
 * Copies tools from prototypes and owns them until they are destroyed. A tool moves from the live
 * list to the released list, which instance() empties, so it survives the call that released it
 * but not the next use.
 */
#include "editor/tools/wsEditToolRegistry.h"

#include "editor/tools/wsEditToolEntities.h"
#include "editor/tools/wsEditToolEntity.h"
#include "editor/tools/wsEditToolGame.h"

#include <algorithm>

wsEditToolRegistry& wsEditToolRegistry::instance()
{
    static wsEditToolRegistry registry;
    registry.m_released.clear();
    return registry;
}

wsEditToolRegistry::wsEditToolRegistry()
{
    m_prototypes.push_back(std::make_unique<wsEditTool>());
    m_prototypes.push_back(std::make_unique<wsEditToolGame>());
    m_prototypes.push_back(std::make_unique<wsEditToolEntities>());
    m_prototypes.push_back(std::make_unique<wsEditToolEntity>());
}

wsEditTool* wsEditToolRegistry::create(const char* name)
{
    const enName wanted(name);
    const auto prototype = std::find_if(m_prototypes.begin(), m_prototypes.end(),
                                        [&](const auto& tool) { return tool->getClassName() == wanted; });
    if (prototype == m_prototypes.end())
        return nullptr;
    // The caller's raw pointer stays good when the vector grows, because only the owning pointers
    // move.
    m_live.push_back((*prototype)->create());
    return m_live.back().get();
}

void wsEditToolRegistry::release(wsEditTool* tool)
{
    const auto live =
        std::find_if(m_live.begin(), m_live.end(), [&](const auto& held) { return held.get() == tool; });
    if (live == m_live.end())
        return;
    m_released.push_back(std::move(*live));
    // The move left an empty pointer behind, which liveCount() would still count.
    m_live.erase(live);
}
