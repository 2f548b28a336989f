#pragma once

#include "core/graphics/enModelInfo.h"

class wsDxSwitchTable;

// The renderer's answers about a model's switches, from the switch table of
// the compiled model that the root's resource interface finds by name. A
// model that is not found, or has no switch table, answers -1.
class wsDxModelInfo : public enModelInfo
{
public:
    int switchCount(enName model) override;
    int switchStateCount(enName model, int index) override;
    int switchIndex(enName model, enName name) override;

private:
    static const wsDxSwitchTable* tableOf(enName model);
};
