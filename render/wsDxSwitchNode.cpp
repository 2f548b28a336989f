/*
 * Draws the case children whose number equals the switch's state, which comes from the part being
 * drawn or falls back to the default.
 */
#include "render/wsDxSwitchNode.h"

#include "framework/en3d.h"
#include "render/wsDxHardware.h"
#include "render/wsDxSwitchCaseNode.h"

namespace
{
constexpr std::int32_t kNoState = -1;
}

void wsDxSwitchNode::draw(wsDxHardware& context)
{
    std::int32_t state = kDefaultState;
    const en3d* part = context.currentEn3d();
    if (const enModelSwitches* states = part != nullptr ? part->getNodeStates() : nullptr)
    {
        state = states->getState(switchIndex);
        if (state == kNoState)
            state = kDefaultState;
    }
    // The loop goes on after a match, so cases sharing a number are all drawn, in sibling order;
    // children that are not cases are skipped.
    for (wsDxNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        const wsDxSwitchCaseNode* caseNode = child->asSwitchCase();
        if (caseNode != nullptr && caseNode->caseNumber == state)
            child->draw(context);
    }
}
