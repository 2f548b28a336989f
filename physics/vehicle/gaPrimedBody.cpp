/*
 * Keeps a copy of a rigid body's pose, axes and velocities and tells whether a body still has the
 * same values. A field added to keep() must be compared in matches() too, or a change in it goes
 * unnoticed.
 */
#include "physics/vehicle/gaPrimedBody.h"

#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaVehicleMath_local.h"


void gaPrimedBody::keep(const gaRigidBody& body)
{
    m_position = body.position;
    m_orientation = body.orientationMatrix;
    m_centreOfMassOffset = body.centreOfMassOffset;
    m_xAxis = body.worldXAxis;
    m_yAxis = body.worldYAxis;
    m_velocity = body.velocity;
    m_angularVelocity = body.angularVelocity;
    // Without this flag matches() answers false, whatever the fields hold.
    m_kept = true;
}

bool gaPrimedBody::matches(const gaRigidBody& body) const
{
    // The position first: it differs in most evaluations.
    return m_kept && gaSameBits(m_position, body.position) && gaSameBits(m_orientation, body.orientationMatrix) &&
           gaSameBits(m_centreOfMassOffset, body.centreOfMassOffset) && gaSameBits(m_xAxis, body.worldXAxis) &&
           gaSameBits(m_yAxis, body.worldYAxis) && gaSameBits(m_velocity, body.velocity) &&
           gaSameBits(m_angularVelocity, body.angularVelocity);
}
