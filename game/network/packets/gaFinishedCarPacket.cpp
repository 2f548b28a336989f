/*
 * Writes and reads the finished-car packet, whose fields have fixed places up to the chat flag.
 * Both methods go through them in the same order, so a change to one must be made in the other.
 */
#include "game/network/packets/gaFinishedCarPacket.h"

#include "game/network/packets/gaPacketHeader.h"
#include "game/network/packets/gaPacketReader.h"
#include "game/network/packets/gaPacketWriter.h"

int gaFinishedCarPacket::write(std::span<std::uint8_t> buffer) const
{
    gaPacketWriter writer(buffer);
    writer.u8(static_cast<std::uint8_t>(gaPacketType::FinishedCar));
    writer.u8(0);
    writer.f32(finishTime);
    writer.u8(sequence);
    writer.f3v(position);
    writer.quaternion(orientation);
    // Here a byte in the body announces the chat line, not the packet type; on reading, every
    // nonzero value counts as yes.
    writer.u8(hasChat ? 1 : 0);
    if (hasChat)
        chat.write(writer);
    return writer.length();
}

std::optional<gaFinishedCarPacket> gaFinishedCarPacket::read(std::span<const std::uint8_t> packet)
{
    gaPacketReader reader(packet);
    if (gaPacketHeader::typeOf(reader.u8()) != static_cast<int>(gaPacketType::FinishedCar))
        return std::nullopt;
    reader.u8(); // the sum, checked when unscrambled
    gaFinishedCarPacket finished;
    finished.finishTime = reader.f32();
    finished.sequence = reader.u8();
    finished.position = reader.f3v();
    finished.orientation = reader.quaternion();
    finished.hasChat = reader.u8() != 0;
    if (finished.hasChat)
        finished.chat.read(reader);
    // Covers the chat line too, whose own result is not looked at above.
    if (!reader.ok())
        return std::nullopt;
    return finished;
}
