/*
 * Draws its children only when the sphere test passes, so one failed test skips the whole subtree.
 */
#include "render/model/wsDxSphereNode.h"

std::unique_ptr<wsDxNode> wsDxSphereNode::create() const
{
    auto copy = std::make_unique<wsDxSphereNode>();
    static_cast<wsDxSphereBounds&>(*copy) = *this;
    return copy;
}

void wsDxSphereNode::draw(wsDxHardware& context)
{
    geF3v world;
    if (isSeen(context, world))
        drawChildren(context);
}
