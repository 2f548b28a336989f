/*
 * Gives model tree nodes their default behaviour: draw and touchTextures recurse through the
 * children in sibling order, and clone recurses through create, so a kind that implements create
 * gets deep copies without a loop of its own.
 */
#include "render/model/wsDxNode.h"

wsDxNode::~wsDxNode()
{
    releaseLinks();
}

std::unique_ptr<wsDxNode> wsDxNode::clone() const
{
    std::unique_ptr<wsDxNode> copy = create();
    for (const wsDxNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
        copy->appendChild(child->clone());
    return copy;
}

void wsDxNode::draw(wsDxHardware& context)
{
    drawChildren(context);
}

void wsDxNode::drawChildren(wsDxHardware& context)
{
    for (wsDxNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
        child->draw(context);
}

void wsDxNode::touchTextures()
{
    for (wsDxNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
        child->touchTextures();
}

wsDxNode* wsDxNode::appendChild(std::unique_ptr<wsDxNode> node)
{
    // Ownership passes from the smart pointer to the tree; the returned pointer does not own.
    wsDxNode* child = node.release();
    adopt(child, nullptr);
    return child;
}

wsDxNode* wsDxNode::removeChild(wsDxNode* child)
{
    // Null comes back for a node that is not a child here, just as for a removed last child.
    if (!hasChild(child))
        return nullptr;
    return asNode(unlink(child));
}
