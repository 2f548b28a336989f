#pragma once

#include "core/files/enByteReader.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF4q.h"

#include <cstdint>
#include <span>

// Reads a received packet's fields through the bounded byte reader: a read
// past the end fails it for good, and so does a float that is not finite
// (no packet of ours carries one), so a parser reads its fields and checks
// once at the end.
class gaPacketReader
{
public:
    explicit gaPacketReader(std::span<const std::uint8_t> packet) : m_reader(packet), m_packet(packet) {}

    std::uint8_t u8() { return m_reader.u8(); }
    std::int8_t s8() { return m_reader.i8(); }
    std::uint16_t u16be();
    std::int16_t s16be() { return static_cast<std::int16_t>(u16be()); }
    std::uint32_t u32le() { return m_reader.u32(); }
    float f32();
    geF3v f3v();
    // Quaternion in the wire's order: x, y, z, w.
    geF4q quaternion();
    std::span<const std::uint8_t> view(std::size_t size) { return m_reader.view(size); }

    // The bytes from here to the end (none once failed), without reading them.
    std::span<const std::uint8_t> rest() const;

    void fail() { m_reader.fail(); }
    bool ok() const { return m_reader.ok(); }
    std::size_t remaining() const { return m_reader.remaining(); }

private:
    enByteReader m_reader;
    std::span<const std::uint8_t> m_packet;
};
