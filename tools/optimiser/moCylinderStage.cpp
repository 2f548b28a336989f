#include "tools/optimiser/moCylinderStage.h"

#include "tools/optimiser/moTreeNodeFinder.h"

namespace
{
// Matched as written: "$CYLINDER" is not the tag.
constexpr const char* kCylinderTag = "$cylinder";
} // namespace

bool moCylinderStage::build(moNode& root)
{
    if (findCylinderNode(root))
        m_template = std::make_unique<moCylinderTemplate>();
    return true;
}

moNode* moCylinderStage::findCylinderNode(moNode& node)
{
    return moTreeNodeFinder::findFirstTagged(&node, kCylinderTag);
}
