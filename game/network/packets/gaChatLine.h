#pragma once

#include <cstdint>
#include <string>

class gaPacketReader;
class gaPacketWriter;

// A chat line as car-state and finished-car packets carry it: its length
// (u8), its id (u8) and its bytes without a zero byte. A receiver shows a
// line only when its id differs from the last one it showed from that peer.
struct gaChatLine
{
    static constexpr std::size_t kMaxLength = 255; // the length byte's range

    std::uint8_t id = 0;
    std::string text; // the sender cuts it to kMaxLength bytes

    void write(gaPacketWriter& writer) const;
    // False, and the reader failed, when the line runs past the packet's end.
    bool read(gaPacketReader& reader);

    bool operator==(const gaChatLine&) const = default;
};
