#pragma once
// Typed access to locked vertices laid out by a vertex format: positions,
// normals, colours and texture coordinates read and written in place by
// byte offset, so no alignment is assumed. Does not own the bytes.

#include "core/geometry/geF2v.h"
#include "core/geometry/geF3v.h"
#include "render/buffers/wsDxVertexFormat.h"

#include <cmath>
#include <cstdint>
#include <cstring>

class wsDxVertexView
{
public:
    wsDxVertexView(std::uint8_t* bytes, const wsDxVertexFormat& format, int count)
        : m_bytes(bytes), m_format(format), m_count(count)
    {
    }

    int count() const { return m_count; }
    geF3v position(int i) const { return read<geF3v>(i, 0); }
    geF3v normal(int i) const { return read<geF3v>(i, m_format.normal); }
    std::uint32_t colour(int i) const { return read<std::uint32_t>(i, m_format.diffuse); }
    void setColour(int i, std::uint32_t argb) { write(i, m_format.diffuse, argb); }
    geF2v uv(int set, int i) const { return read<geF2v>(i, m_format.textureSets[set]); }
    void setUv(int set, int i, const geF2v& value) { write(i, m_format.textureSets[set], value); }

    // Subtracts floor(mean) of u and of v of the set from every vertex: keeps
    // the coordinates near zero without moving the texture.
    void recentre(int set)
    {
        if (m_count <= 0)
            return;
        geF2v sum;
        for (int i = 0; i < m_count; ++i)
        {
            const geF2v value = uv(set, i);
            sum.x += value.x;
            sum.y += value.y;
        }
        const float du = std::floor(sum.x / static_cast<float>(m_count));
        const float dv = std::floor(sum.y / static_cast<float>(m_count));
        for (int i = 0; i < m_count; ++i)
        {
            const geF2v value = uv(set, i);
            setUv(set, i, {value.x - du, value.y - dv});
        }
    }

private:
    template <class T>
    T read(int i, int offset) const
    {
        T value;
        std::memcpy(&value, m_bytes + static_cast<std::size_t>(i) * m_format.stride + offset, sizeof(T));
        return value;
    }
    template <class T>
    void write(int i, int offset, const T& value)
    {
        std::memcpy(m_bytes + static_cast<std::size_t>(i) * m_format.stride + offset, &value, sizeof(T));
    }

    std::uint8_t* m_bytes;
    const wsDxVertexFormat& m_format;
    int m_count;
};
