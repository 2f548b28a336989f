/*
 * The base tool adds no node or menu item of its own, but its addChild() is the step by which
 * every node tool grows the tree, one registry-made tool per child.
 */
#include "editor/tools/wsEditTool.h"

#include "editor/tools/wsEditToolRegistry.h"

namespace
{
constexpr const char* kText = "wsEditTool";
} // namespace

void wsEditTool::addToTree(std::int32_t)
{
}

void wsEditTool::addMenus(wsMenuBar&)
{
}

std::unique_ptr<wsEditTool> wsEditTool::create() const
{
    return std::unique_ptr<wsEditTool>(new wsEditTool(m_className));
}

std::string wsEditTool::getText() const
{
    return kText;
}

void wsEditTool::addChild(const char* name, std::int32_t param)
{
    wsEditTool* child = wsEditToolRegistry::instance().create(name);
    if (child == nullptr)
        return;
    // Must precede addToTree(), which needs the owner to find the tree.
    child->setOwner(m_owner);
    child->addToTree(param);
    // Destroyed on the registry's next use, after this node's own adding.
    wsEditToolRegistry::instance().release(child);
}
