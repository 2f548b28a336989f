#pragma once
// One triangle of a source model: thirteen indices into the model's arrays,
// in file order. -1 refers to no element.

#include <cstddef>
#include <cstdint>

struct moTriangle
{
    static constexpr std::int32_t kNone = -1;

    std::int32_t C[3] = {kNone, kNone, kNone};  // colours
    std::int32_t M = kNone;                     // material
    std::int32_t Te[3] = {kNone, kNone, kNone}; // texture coordinates
    std::int32_t V[3] = {kNone, kNone, kNone};  // positions
    std::int32_t N[3] = {kNone, kNone, kNone};  // normals
};

static_assert(sizeof(moTriangle) == 52, "thirteen 32-bit indices");
static_assert(offsetof(moTriangle, M) == 12 && offsetof(moTriangle, Te) == 16);
static_assert(offsetof(moTriangle, V) == 28 && offsetof(moTriangle, N) == 40);
