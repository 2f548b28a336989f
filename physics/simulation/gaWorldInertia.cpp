#include "physics/simulation/gaWorldInertia.h"

#include "collision/primitives/moPrecisionGuard.h"

#include <cstring>

namespace
{
using Matrix = long double[3][3];

// a·b·c, every product carried at extended precision and rounded once.
geF33m productOfThree(const geF33m& a, const geF33m& b, const geF33m& c)
{
    Matrix ab;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ab[i][j] = static_cast<long double>(a.m[i][0]) * b.m[0][j] +
                       static_cast<long double>(a.m[i][1]) * b.m[1][j] +
                       static_cast<long double>(a.m[i][2]) * b.m[2][j];
    geF33m out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = static_cast<float>(ab[i][0] * c.m[0][j] + ab[i][1] * c.m[1][j] + ab[i][2] * c.m[2][j]);
    return out;
}

// Bit for bit: a zero's sign or a NaN's payload changes what follows.
bool sameBits(const geF33m& a, const geF33m& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}
} // namespace

geF33m gaWorldInertia::compute(const geF33m& rotation, const geF33m& inertia)
{
    geF33m transposed;
    rotation.transposed(transposed);
    return productOfThree(rotation, inertia, transposed);
}

const geF33m& gaWorldInertia::of(const geF33m& rotation, const geF33m& inertia)
{
    const std::uint16_t word = moPrecisionGuard::controlWord();
    if (m_made && word == m_controlWord && sameBits(rotation, m_rotation) && sameBits(inertia, m_inertia))
        return m_world;
    m_world = compute(rotation, inertia);
    m_rotation = rotation;
    m_inertia = inertia;
    m_controlWord = word;
    m_made = true;
    return m_world;
}
