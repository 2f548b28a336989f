/*
 * Builds the wider packet fields from the byte reader's single reads and leaves the failure state
 * there, so later reads need no checks of their own.
 */
#include "game/network/packets/gaPacketReader.h"

#include <cmath>

std::uint16_t gaPacketReader::u16be()
{
    // Separate statements fix the order of the two reads: 0x12 then 0x34 gives 0x1234.
    const std::uint8_t high = m_reader.u8();
    const std::uint8_t low = m_reader.u8();
    return static_cast<std::uint16_t>(high << 8 | low);
}

float gaPacketReader::f32()
{
    const float value = m_reader.f32();
    if (!std::isfinite(value))
    {
        m_reader.fail();
        return 0.0f;
    }
    return value;
}

geF3v gaPacketReader::f3v()
{
    const float x = f32();
    const float y = f32();
    const float z = f32();
    return {x, y, z};
}

geF4q gaPacketReader::quaternion()
{
    const float x = f32();
    const float y = f32();
    const float z = f32();
    // Sent last, though the value is built with w first.
    const float w = f32();
    return {w, x, y, z};
}

std::span<const std::uint8_t> gaPacketReader::rest() const
{
    if (!m_reader.ok())
        return {};
    return m_packet.subspan(m_reader.position());
}
