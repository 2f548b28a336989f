#pragma once

#include "core/text/enName.h"

#include <cstdint>
#include <vector>

// The switch states of one model instance (car lights, screens), sized
// from the current model information when made: a model the renderer does
// not know has no switches, and every query then answers -1.
class enModelSwitches
{
public:
    explicit enModelSwitches(enName model);

    enName getModelName() const { return m_model; }
    int getSwitchCount() const { return static_cast<int>(m_switches.size()); }

    // The model information's index of the named switch; -1 for none.
    int findSwitch(enName switchName) const;
    // -1 for an index outside [0, count).
    int getStateCount(int index) const;
    int getState(int index) const;
    // Stores the state for a valid index and 0 <= state <= its state count;
    // anything else changes nothing.
    void setState(int index, int state);

private:
    struct Switch
    {
        std::int32_t state;
        std::int32_t stateCount;
    };

    bool isValid(int index) const { return index >= 0 && index < getSwitchCount(); }

    enName m_model;
    std::vector<Switch> m_switches;
};
