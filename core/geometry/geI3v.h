#pragma once
// Three int32 indices, such as a triangle's corners; -1 means unset.

#include <cstdint>

struct geI3v
{
    std::int32_t i = -1;
    std::int32_t j = -1;
    std::int32_t k = -1;

    constexpr geI3v() = default;
    constexpr geI3v(std::int32_t a, std::int32_t b, std::int32_t c) : i(a), j(b), k(c) {}
    bool operator==(const geI3v&) const = default;
};

static_assert(sizeof(geI3v) == 12);
