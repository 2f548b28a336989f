/*
 * Gives the links of enXmlNodeBase a moNode interface, casting where a node is handed back, and
 * adds the deep copy.
 */
#include "resources/source/moNode.h"

#include "core/text/enLog.h"


moNode::~moNode()
{
    releaseLinks();
}

std::unique_ptr<moNode> moNode::cloneTree() const
{
    // clone copies no links, so the children are copied here, recursively; appending in sibling
    // order keeps their order.
    std::unique_ptr<moNode> copy = clone();
    for (const moNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
        copy->appendChild(child->cloneTree());
    return copy;
}

void moNode::insertChild(moNode* node, moNode* after)
{
    adopt(node, after);
}

moNode* moNode::appendChild(std::unique_ptr<moNode> node)
{
    moNode* child = node.release();
    insertChild(child);
    return child;
}

moNode* moNode::removeChild(moNode* child)
{
    // Keeps a foreign node or null from reaching unlink.
    if (!hasChild(child))
        return nullptr;
    return asNode(unlink(child));
}

int moNode::countChildren() const
{
    return childCount();
}

const char* moFlagText(bool value)
{
    return value ? "TRUE" : "FALSE";
}

void moNode::dumpPlainLine(const char* kind) const
{
    logPrintf("%s(Name [%s]) is optimisable(%s)\n", kind, m_name.c_str(), moFlagText(optimisable));
}
