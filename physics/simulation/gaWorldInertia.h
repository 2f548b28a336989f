#pragma once
// An inertia in body axes turned into world axes, R·I·Rᵀ, kept for the
// rotation and inertia it was made from: a body asks it again with the same
// pair at every contact of a solve and at the first state of many steps.
// The product is carried on the x87 unit, so the control word it ran under
// is part of what it was made from.

#include "core/geometry/geF33m.h"

#include <cstdint>

class gaWorldInertia
{
public:
    // R·I·Rᵀ, every product at extended precision and rounded once; made
    // again unless rotation, inertia and control word are bit for bit those
    // of the last call.
    const geF33m& of(const geF33m& rotation, const geF33m& inertia);
    // The same under the x87 control word the caller has just read.
    const geF33m& of(const geF33m& rotation, const geF33m& inertia, std::uint16_t controlWord);
    // Whether the last product was made from this rotation and inertia under
    // this control word and is, bit for bit, world.
    bool gave(const geF33m& rotation, const geF33m& inertia, std::uint16_t controlWord, const geF33m& world) const;
    // The same without the cache. A diagonal inertia takes a shorter way to
    // the same bits where that is exact.
    static geF33m compute(const geF33m& rotation, const geF33m& inertia);
    // Every product of the three matrices worked out, whatever the inertia:
    // what compute's shorter way is tested against.
    static geF33m computeInFull(const geF33m& rotation, const geF33m& inertia);

private:
    // out = R·I·Rᵀ; out is neither of the other two.
    static void turnedBy(const geF33m& rotation, const geF33m& inertia, bool diagonalInertia,
                         std::uint16_t controlWord, geF33m& out);

    bool m_made = false;
    std::uint16_t m_controlWord = 0;
    geF33m m_rotation;
    geF33m m_inertia;
    bool m_diagonal = false; // m_inertia is diagonal: the shorter way may hold
    geF33m m_world;
};
