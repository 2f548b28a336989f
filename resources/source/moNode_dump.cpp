/*
 * Prints a tree depth first: the node's own line, then its children inside a block, which leaves
 * omit.
 */
#include "resources/source/moNode.h"

#include "core/text/enLogBlock.h"

void moNode::dump(const moDumpOptions& options) const
{
    dumpLine(options);
    if (getFirstChild() == nullptr)
        return;
    enLogBlock block;
    for (const moNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
        child->dump(options);
}
