/*
 * Keeps one state number per switch of a model, in a list sized by one query of the model
 * information when the object is made. Name lookups ask whichever information is installed at the
 * time of the call, so an index found after a renderer change need not fit the stored list.
 */
#include "core/graphics/enModelSwitches.h"

#include "core/graphics/enHardwareServices.h"

namespace
{
constexpr std::int32_t kInitialState = 1;
constexpr int kNone = -1;
}

enModelSwitches::enModelSwitches(enName model) : m_model(model)
{
    enModelInfo& info = enHardwareServices::instance().getModelInfo();
    const int count = info.switchCount(model);
    // A count of -1 for an unknown model skips the loop and leaves the list empty.
    for (int i = 0; i < count; ++i)
        m_switches.push_back({kInitialState, info.switchStateCount(model, i)});
}

int enModelSwitches::findSwitch(enName switchName) const
{
    const int index =
        enHardwareServices::instance().getModelInfo().switchIndex(m_model, switchName);
    return index < 0 ? kNone : index;
}

int enModelSwitches::getStateCount(int index) const
{
    return isValid(index) ? m_switches[static_cast<std::size_t>(index)].stateCount : kNone;
}

int enModelSwitches::getState(int index) const
{
    return isValid(index) ? m_switches[static_cast<std::size_t>(index)].state : kNone;
}

void enModelSwitches::setState(int index, int state)
{
    if (!isValid(index))
        return;
    Switch& target = m_switches[static_cast<std::size_t>(index)];
    if (state >= 0 && state <= target.stateCount)
        target.state = state;
}
