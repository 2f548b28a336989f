#pragma once

#include "core/text/enName.h"

// What engine code may ask the renderer about a model's switches (parts
// that show one of several states, such as brake lights). This base is the
// do-nothing model information: every answer is -1 (no such model).
class enModelInfo
{
public:
    virtual ~enModelInfo() = default;

    virtual int switchCount(enName) { return -1; }
    virtual int switchStateCount(enName, int) { return -1; }
    // (model, switch name) -> the switch's index.
    virtual int switchIndex(enName, enName) { return -1; }
};
