#include "physics/simulation/gaWorldInertia.h"

#include "collision/primitives/moPrecisionGuard.h"
#include "core/geometry/geSameBits.h"

#include <bit>
#include <cstring>

namespace
{
// A float's magnitude bits less one are below the bound exactly when it is
// finite and not zero.
constexpr std::uint32_t kMagnitudeMask = 0x7FFFFFFFU;
constexpr std::uint32_t kFiniteNonZeroBound = 0x7F7FFFFFU;

// out = r·i·rᵀ, every product carried at extended precision and rounded
// once. Row by row, reading rᵀ out of r: each row of r·i is needed only for
// its own row of the result. Each entry is stored straight into out.
void turned(const geF33m& r, const geF33m& i, geF33m& out)
{
    for (int row = 0; row < 3; ++row)
    {
        long double ri[3];
        for (int j = 0; j < 3; ++j)
            ri[j] = static_cast<long double>(r.m[row][0]) * i.m[0][j] +
                    static_cast<long double>(r.m[row][1]) * i.m[1][j] +
                    static_cast<long double>(r.m[row][2]) * i.m[2][j];
        for (int j = 0; j < 3; ++j)
            out.m[row][j] = static_cast<float>(ri[0] * r.m[j][0] + ri[1] * r.m[j][1] + ri[2] * r.m[j][2]);
    }
}

bool finiteNonZero(float v)
{
    return (std::bit_cast<std::uint32_t>(v) & kMagnitudeMask) - 1U < kFiniteNonZeroBound;
}

// The inertia's part of what turnedDiagonal needs: its diagonal finite and
// not zero, its other entries zeros of either sign.
bool diagonal(const geF33m& i)
{
    bool holds = true;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            holds &= a == b ? finiteNonZero(i.m[a][b]) : i.m[a][b] == 0.0f;
    return holds;
}

// finiteNonZero in each of four lanes: all bits set where it holds.
using BitLanes = std::uint32_t __attribute__((vector_size(4 * sizeof(std::uint32_t))));

BitLanes finiteNonZeroLanes(const unsigned char* floats)
{
    BitLanes bits;
    std::memcpy(&bits, floats, sizeof bits);
    return __builtin_convertvector((bits & kMagnitudeMask) - 1U < kFiniteNonZeroBound, BitLanes);
}

// The rest: every entry of r finite and not zero, and products of two
// floats exact under the control word. Entries 0-3 and 4-7 are tested a
// lane each: every turned product asks this of its rotation.
bool diagonalTurnHolds(const geF33m& r, std::uint16_t controlWord)
{
    static_assert(sizeof r.m == 9 * sizeof(float));
    const auto* entries = reinterpret_cast<const unsigned char*>(r.m);
    BitLanes holds = finiteNonZeroLanes(entries) & finiteNonZeroLanes(entries + sizeof(BitLanes));
    holds &= __builtin_shufflevector(holds, holds, 2, 3, 0, 1);
    holds &= __builtin_shufflevector(holds, holds, 1, 0, 3, 2);
    return holds[0] != 0 && finiteNonZero(r.m[2][2]) && moPrecisionGuard::carriesDouble(controlWord);
}

// turned for an inertia that is diagonal and a rotation and control word
// that diagonalTurnHolds accepts. Each entry of r·i is then its one product
// r[row][k]·i[k][k], exact: the two others are zeros, which leave a sum that
// is not zero as it is. So out[row][j] and out[j][row]
// round the same three real products r[row][k]·i[k][k]·r[j][k] once each
// and add them in the same order: the result is symmetric, and only the
// upper triangle is worked out. A product of two floats is exact in a
// double too (the SSE unit keeps subnormal inputs), so r·i is worked out
// there and read back wide term by term: the x87 stack then holds only the
// sum in progress, and no wide value is spilled.
void turnedDiagonal(const geF33m& r, const geF33m& i, geF33m& out)
{
    for (int row = 0; row < 3; ++row)
    {
        double ri[3];
        for (int k = 0; k < 3; ++k)
            ri[k] = static_cast<double>(r.m[row][k]) * i.m[k][k];
        for (int j = row; j < 3; ++j)
            out.m[row][j] = static_cast<float>(static_cast<long double>(ri[0]) * r.m[j][0] +
                                               static_cast<long double>(ri[1]) * r.m[j][1] +
                                               static_cast<long double>(ri[2]) * r.m[j][2]);
        for (int j = 0; j < row; ++j)
            out.m[row][j] = out.m[j][row];
    }
}
} // namespace

geF33m gaWorldInertia::compute(const geF33m& rotation, const geF33m& inertia)
{
    geF33m out;
    turnedBy(rotation, inertia, diagonal(inertia), moPrecisionGuard::controlWord(), out);
    return out;
}

geF33m gaWorldInertia::computeInFull(const geF33m& rotation, const geF33m& inertia)
{
    geF33m out;
    turned(rotation, inertia, out);
    return out;
}

void gaWorldInertia::turnedBy(const geF33m& rotation, const geF33m& inertia, bool diagonalInertia,
                              std::uint16_t controlWord, geF33m& out)
{
    if (diagonalInertia && diagonalTurnHolds(rotation, controlWord))
        turnedDiagonal(rotation, inertia, out);
    else
        turned(rotation, inertia, out);
}

const geF33m& gaWorldInertia::of(const geF33m& rotation, const geF33m& inertia)
{
    return of(rotation, inertia, moPrecisionGuard::controlWord());
}

bool gaWorldInertia::gave(const geF33m& rotation, const geF33m& inertia, std::uint16_t controlWord,
                          const geF33m& world) const
{
    return m_made && controlWord == m_controlWord && geSameBits(rotation, m_rotation) &&
           geSameBits(inertia, m_inertia) && geSameBits(world, m_world);
}

const geF33m& gaWorldInertia::of(const geF33m& rotation, const geF33m& inertia, std::uint16_t word)
{
    const bool sameInertia = m_made && geSameBits(inertia, m_inertia);
    if (sameInertia && word == m_controlWord && geSameBits(rotation, m_rotation))
        return m_world;
    if (!sameInertia)
    {
        m_inertia = inertia;
        m_diagonal = diagonal(inertia);
    }
    // Straight into the kept product: a copy of a returned matrix would load
    // its floats wide just after they were stored one by one.
    turnedBy(rotation, inertia, m_diagonal, word, m_world);
    m_rotation = rotation;
    m_controlWord = word;
    m_made = true;
    return m_world;
}
