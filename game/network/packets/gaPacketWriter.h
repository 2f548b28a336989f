#pragma once

#include "core/geometry/geF3v.h"
#include "core/geometry/geF4q.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Writes a packet's fields into a caller's buffer: little-endian integers and
// floats, big-endian 16-bit values where the layouts say so. A field that
// does not fit fails the writer for good; nothing is written past the end.
class gaPacketWriter
{
public:
    explicit gaPacketWriter(std::span<std::uint8_t> buffer) : m_buffer(buffer) {}

    void u8(std::uint8_t value) { put(&value, 1); }
    void s8(std::int8_t value) { u8(static_cast<std::uint8_t>(value)); }
    void u16be(std::uint16_t value);
    void s16be(std::int16_t value) { u16be(static_cast<std::uint16_t>(value)); }
    void u32le(std::uint32_t value);
    void f32(float value);
    void f3v(const geF3v& value);
    // Quaternion in the wire's order: x, y, z, w.
    void quaternion(const geF4q& value);
    void bytes(const void* data, std::size_t size) { put(data, size); }

    // A float cut toward zero to a whole number and saturated to the type:
    // a value beyond the type's range gives its end, NaN gives 0.
    static std::int8_t cutToS8(float value);
    static std::int16_t cutToS16(float value);

    bool ok() const { return !m_failed; }
    // The packet's length, or 0 when anything did not fit.
    int length() const { return m_failed ? 0 : static_cast<int>(m_position); }

private:
    void put(const void* data, std::size_t size);

    std::span<std::uint8_t> m_buffer;
    std::size_t m_position = 0;
    bool m_failed = false;
};
