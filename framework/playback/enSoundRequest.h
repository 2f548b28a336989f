#pragma once

#include "core/text/enName.h"

#include <cstdint>

// One queued one-shot sound: what to play, how loud and how high.
struct enSoundRequest
{
    enName sound;
    float volume = 1.0f; // [0, 1]
    float pitch = 1.0f;  // multiplies the sample's own frequency
    std::uint32_t word = 0;
};
