#pragma once
// The car body's pose and motion, as bits, as the integrator's primed
// evaluation saw them. The first whole evaluation of a sub-step mostly sees
// the very same body, and then the wheels' mount offsets and ground depths
// it would work out again are those the primed one left.

#include "core/geometry/geF33m.h"
#include "core/geometry/geF3v.h"

class gaRigidBody;

class gaPrimedBody
{
public:
    void keep(const gaRigidBody& body);
    // Every field the wheels' mount and ground terms read is, bit for bit,
    // the one kept.
    bool matches(const gaRigidBody& body) const;

private:
    geF3v m_position;
    geF33m m_orientation;
    geF3v m_centreOfMassOffset;
    geF3v m_xAxis;
    geF3v m_yAxis;
    geF3v m_velocity;
    geF3v m_angularVelocity;
    bool m_kept = false;
};
