#pragma once

#include "core/geometry/geF3v.h"
#include "core/geometry/geF4q.h"
#include "game/network/packets/gaChatLine.h"

#include <cstdint>
#include <optional>
#include <span>

// The finished-car packet (type 12) that a machine sends for its car once it
// has finished, in place of its car states: 36 bytes, or 38 + L with a chat
// line of L bytes.
//   0 type, 1 sum, 2 finishing time (f32, seconds), 6 sequence,
//   7 position (3 x f32), 19 orientation x, y, z, w (4 x f32),
//   35 chat flag (1 when a chat line follows), 36 L, 37 chat id, 38 the line.
struct gaFinishedCarPacket
{
    static constexpr int kSizeWithoutChat = 36;

    float finishTime = 0.0f; // s
    std::uint8_t sequence = 0;
    geF3v position;
    geF4q orientation;
    bool hasChat = false;
    gaChatLine chat;

    // The unscrambled packet into the buffer: its length, or 0 when it does not fit.
    int write(std::span<std::uint8_t> buffer) const;
    // None for a packet that is not type 12, is cut short (chat line
    // included) or holds a float that is not finite.
    static std::optional<gaFinishedCarPacket> read(std::span<const std::uint8_t> packet);
};
