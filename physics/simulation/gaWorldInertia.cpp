#include "physics/simulation/gaWorldInertia.h"

#include "collision/primitives/moPrecisionGuard.h"

#include <cstring>

namespace
{
// r·i·rᵀ, every product carried at extended precision and rounded once.
// Row by row, reading rᵀ out of r: each row of r·i is needed only for its
// own row of the result.
geF33m turned(const geF33m& r, const geF33m& i)
{
    geF33m out;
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
    return turned(rotation, inertia);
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
