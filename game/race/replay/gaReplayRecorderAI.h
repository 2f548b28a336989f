#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Records the race for the replay theatre; made by the race starter when
// "Race/RecordReplay" is set. Records nothing yet: replays come later.
class gaReplayRecorderAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaReplayRecorderAI";

    gaReplayRecorderAI() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaReplayRecorderAI>(); }
};
