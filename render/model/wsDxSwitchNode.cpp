/*
 * Draws the cases whose number equals the current entity's state for this switch, using the
 * default state when there is no entity or it has no states.
 */
#include "render/model/wsDxSwitchNode.h"

#include "framework/entities/en3d.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxSwitchCaseNode.h"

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
        // An entry of -1 means no state was chosen and also selects the default.
        state = states->getState(switchIndex);
        if (state == kNoState)
            state = kDefaultState;
    }
    for (wsDxNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        // The loop does not stop at a match, so several cases with the same number are all drawn;
        // children of other kinds are skipped.
        const wsDxSwitchCaseNode* caseNode = child->asSwitchCase();
        if (caseNode != nullptr && caseNode->caseNumber == state)
            child->draw(context);
    }
}
