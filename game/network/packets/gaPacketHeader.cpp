/*
 * Sorts packets by the type in byte 0 through a table built at compile time, and writes packets
 * that consist of the header alone.
 */
#include "game/network/packets/gaPacketHeader.h"

#include <array>

namespace
{

// One entry for each value the five type bits can hold, 32 in all, so a masked type is always a
// valid index.
constexpr int kTypeCount = gaPacketHeader::kTypeBits + 1;

constexpr std::array<gaPacketKind, kTypeCount> makeKinds()
{
    std::array<gaPacketKind, kTypeCount> kinds{};
    // Types not set below stay ignored, among them the echo reply, 6.
    kinds.fill(gaPacketKind::Ignored);
    kinds[1] = gaPacketKind::Probe;
    kinds[2] = gaPacketKind::Sync;
    kinds[5] = gaPacketKind::EchoRequest;
    kinds[7] = gaPacketKind::CarState;
    kinds[8] = gaPacketKind::CarState;
    kinds[10] = gaPacketKind::CarState;
    kinds[11] = gaPacketKind::CarState;
    kinds[12] = gaPacketKind::FinishedCar;
    return kinds;
}

constexpr std::array<gaPacketKind, kTypeCount> kKinds = makeKinds();

} // namespace

gaPacketKind gaPacketHeader::kindOf(std::uint8_t byte0)
{
    return kKinds[static_cast<std::size_t>(typeOf(byte0))];
}

bool gaPacketHeader::carriesChat(std::uint8_t byte0)
{
    const int type = typeOf(byte0);
    return type == static_cast<int>(gaPacketType::CarStateWithChat) ||
           type == static_cast<int>(gaPacketType::CarStateWithChatToo);
}

int gaPacketHeader::writeBare(std::span<std::uint8_t> buffer, gaPacketType type)
{
    if (buffer.size() < static_cast<std::size_t>(kSize))
        return 0;
    buffer[0] = static_cast<std::uint8_t>(type);
    // The sum is 0 because the packet is plain.
    buffer[1] = 0;
    return kSize;
}
