#pragma once
// The debug graphs as the per-step services see them: program/Korlan.cpp
// installs one in enServiceSlot<enTuningGraphers>, and each step after the
// cameras every visible graph adds its drawing.

#include "framework/scene/enTuningGraphers.h"

class gaDebugGraphList : public enTuningGraphers
{
public:
    void updateActive() override;
};
