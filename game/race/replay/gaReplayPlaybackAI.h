#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Plays a recorded race back; made by the race starter when
// "Race/PlaybackReplay" is set. Plays nothing yet: replays come later.
class gaReplayPlaybackAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaReplayPlaybackAI";

    gaReplayPlaybackAI() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaReplayPlaybackAI>(); }
};
