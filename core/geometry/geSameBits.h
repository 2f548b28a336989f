#pragma once
// Whether two values of plain floats are the same bit for bit. Where a cache
// or a reuse must give exactly what the work would, == is not enough: it
// takes -0 for +0, and a NaN for unlike itself.

#include <cstring>
#include <type_traits>

template <typename T> bool geSameBits(const T& a, const T& b)
{
    static_assert(std::is_trivially_copyable_v<T>, "compared as bytes");
    static_assert(sizeof(T) % sizeof(float) == 0, "floats with no padding");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
