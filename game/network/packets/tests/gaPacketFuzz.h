// Feeds bytes to every packet parser the way a received datagram meets them:
// checked and unscrambled by the process's scrambler, dispatched by its type,
// and read by its parser; every parser also reads the raw bytes. Whatever a
// parser takes must hold within its caps and write back into a packet that
// reads back the same. False when any of that fails. Shared by the fuzz
// target (libFuzzer) and the seeded run in the test program.
#pragma once

#include "game/network/packets/gaCarStatePacket.h"
#include "game/network/packets/gaFinishedCarPacket.h"
#include "game/network/packets/gaPacketHeader.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/packets/gaSyncPacket.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace packetFuzz
{

inline bool finite(const geF3v& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The packet written and read back; none when either failed.
template <class Packet>
std::optional<Packet> writtenAndRead(const Packet& packet)
{
    std::array<std::uint8_t, gaPacketHeader::kMaxPacket> buffer{};
    const int length = packet.write(buffer);
    if (length <= 0)
        return std::nullopt;
    return Packet::read(std::span(buffer).first(static_cast<std::size_t>(length)));
}

inline bool syncHolds(std::span<const std::uint8_t> bytes)
{
    const std::optional<gaSyncPacket> sync = gaSyncPacket::read(bytes);
    if (!sync)
        return true;
    if (sync->hostCount < 0 || sync->hostCount > gaSyncPacket::kMaxHosts || sync->playerCount < 0 ||
        sync->playerCount > gaSyncPacket::kMaxPlayers || sync->name.size() > gaSyncPacket::kMaxNameLength)
        return false;
    const std::optional<gaSyncPacket> again = writtenAndRead(*sync);
    return again && *again == *sync;
}

inline bool carStateHolds(std::span<const std::uint8_t> bytes)
{
    const std::optional<gaCarStatePacket> car = gaCarStatePacket::read(bytes);
    if (!car)
        return true;
    if (car->gear < 0 || car->gear > 7 || !finite(car->position) || !finite(car->linearMomentum) ||
        !finite(car->angularMomentum) || !finite(car->contactVelocity) || !std::isfinite(car->engineSpeed))
        return false;
    const std::optional<gaCarStatePacket> again = writtenAndRead(*car);
    return again && again->sequence == car->sequence && again->gear == car->gear && again->chat == car->chat;
}

inline bool finishedCarHolds(std::span<const std::uint8_t> bytes)
{
    const std::optional<gaFinishedCarPacket> finished = gaFinishedCarPacket::read(bytes);
    if (!finished)
        return true;
    if (!std::isfinite(finished->finishTime) || !finite(finished->position))
        return false;
    const std::optional<gaFinishedCarPacket> again = writtenAndRead(*finished);
    return again && again->finishTime == finished->finishTime && again->chat == finished->chat;
}

inline bool feed(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> datagram(data, size);
    bool holds = syncHolds(datagram) && carStateHolds(datagram) && finishedCarHolds(datagram);
    std::array<std::uint8_t, gaPacketHeader::kMaxPacket> packet{};
    const int length = gaPacketScrambler::instance().unscramble(datagram, packet);
    if (length < 0)
        return holds;
    if (length < gaPacketHeader::kSize || static_cast<std::size_t>(length) != size)
        return false;
    const std::span<const std::uint8_t> taken = std::span(packet).first(static_cast<std::size_t>(length));
    switch (gaPacketHeader::kindOf(taken[0]))
    {
    case gaPacketKind::Sync:
        holds = holds && syncHolds(taken);
        break;
    case gaPacketKind::CarState:
        holds = holds && carStateHolds(taken);
        break;
    case gaPacketKind::FinishedCar:
        holds = holds && finishedCarHolds(taken);
        break;
    default:
        break;
    }
    return holds;
}

} // namespace packetFuzz
