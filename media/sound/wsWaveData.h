#pragma once

#include "platform/dsound/dsTypes.h"

#include <cstdint>
#include <vector>

// A sound file as read: its PCM format (block alignment computed, no extra
// bytes) and its sample bytes.
struct wsWaveData
{
    dsWaveFormat format;
    std::vector<std::uint8_t> bytes;
};
