/*
 * Serialises fields byte by byte, so the result does not depend on the machine's byte order. The
 * writes all end in `put`, which alone moves the position and sets the failure flag. A caller can
 * therefore write a whole packet and look at `length` once.
 */
#include "game/network/packets/gaPacketWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

template <class T>
T cutTo(float value)
{
    if (std::isnan(value))
        return 0;
    // Truncating first makes 127.9 a plain 127 for a signed byte; the range checks must precede
    // the cast, which is undefined for a value that does not fit.
    const float truncated = std::trunc(value);
    if (truncated <= static_cast<float>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (truncated >= static_cast<float>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(truncated);
}

} // namespace

void gaPacketWriter::put(const void* data, std::size_t size)
{
    // The position never passes the buffer's size, so this subtraction cannot wrap, whereas adding
    // a huge size to the position could.
    if (m_failed || size > m_buffer.size() - m_position)
    {
        m_failed = true;
        return;
    }
    if (size > 0)
        std::memcpy(m_buffer.data() + m_position, data, size);
    m_position += size;
}

void gaPacketWriter::u16be(std::uint16_t value)
{
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    put(bytes, sizeof bytes);
}

void gaPacketWriter::u32le(std::uint32_t value)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    put(bytes, sizeof bytes);
}

void gaPacketWriter::f32(float value)
{
    // Copies the bit pattern, so NaN and infinity go out unchanged; 1.0f is sent as 00 00 80 3F.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    u32le(bits);
}

void gaPacketWriter::f3v(const geF3v& value)
{
    f32(value.x);
    f32(value.y);
    f32(value.z);
}

void gaPacketWriter::quaternion(const geF4q& value)
{
    f32(value.x);
    f32(value.y);
    f32(value.z);
    f32(value.w);
}

std::int8_t gaPacketWriter::cutToS8(float value)
{
    return cutTo<std::int8_t>(value);
}

std::int16_t gaPacketWriter::cutToS16(float value)
{
    return cutTo<std::int16_t>(value);
}
