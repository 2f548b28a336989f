#pragma once

#include "core/enModelInfo.h"

// The renderer's answers about a model's switches, looked up by the model's
// name among the loaded compiled models. No model manager is part of the
// renderer yet, so every model is unknown and each answer is -1 (none).
class wsDxModelInfo : public enModelInfo
{
public:
    int switchCount(enName model) override;
    int switchStateCount(enName model, int index) override;
    int switchIndex(enName model, enName name) override;
};
