#include "physics/contacts/gaCollisionSolver.h"

#include "physics/contacts/gaContactKinematics_local.h"
#include "physics/contacts/gaContactRecord.h"
#include "physics/contacts/gaContactSet.h"

// A unit impulse of one contact on one of its bodies: the change of the
// body's velocity and the change of its spin; no body for none.
struct gaCollisionSolver::ContactResponse
{
    struct Side
    {
        const gaRigidBody* body = nullptr;
        gaWideVector linear;
        gaWideVector spin;
    };
    Side a;
    Side b;
};

namespace
{
// What a unit impulse of contact j along its normal does to one of its
// bodies: the change of its velocity and of its spin, the same for every
// point at which the change is then read.
gaCollisionSolver::ContactResponse::Side unitImpulseOn(const gaRigidBody* k, const gaContactRecord& j)
{
    gaCollisionSolver::ContactResponse::Side response;
    gaWideVector impulse;
    if (k == j.bodyA)
        impulse = j.normal;
    else if (k == j.bodyB)
        impulse = -gaWideVector(j.normal);
    else
        return response;
    response.body = k;
    response.spin = inverseInertiaTimes(*k, cross(gaWideVector(j.point) - k->position, impulse));
    response.linear = impulse * k->inverseMass;
    return response;
}

// The change of velocity at point p of body k when contact j pushes it
// with a unit impulse; zero when k is not in contact j.
gaWideVector unitImpulseResponse(const gaRigidBody* k, const gaCollisionSolver::ContactResponse& j, const geF3v& p)
{
    const gaCollisionSolver::ContactResponse::Side* side = nullptr;
    if (k == j.a.body)
        side = &j.a;
    else if (k == j.b.body)
        side = &j.b;
    else
        return {};
    return side->linear + cross(side->spin, gaWideVector(p) - k->position);
}

// The velocities that impulse j along the normal gives both bodies of c.
void applyImpulse(gaContactRecord& c, float j)
{
    const gaWideVector impulse = gaWideVector(c.normal) * j;
    gaRigidBody& a = *c.bodyA;
    gaRigidBody& b = *c.bodyB;
    c.clearAccumulators();
    const gaWideVector point = c.point;
    const geF3v momentumA = (gaWideVector(a.angularMomentum) + cross(point - a.position, impulse)).rounded();
    c.addVelocityA(((gaWideVector(a.linearMomentum) + impulse) * a.inverseMass).rounded(),
        inverseInertiaTimes(a, momentumA).rounded());
    const geF3v momentumB = (gaWideVector(b.angularMomentum) - cross(point - b.position, impulse)).rounded();
    c.addVelocityB(((gaWideVector(b.linearMomentum) - impulse) * b.inverseMass).rounded(),
        inverseInertiaTimes(b, momentumB).rounded());
    c.apply();
    c.clearAccumulators();
}
} // namespace

gaCollisionSolver::gaCollisionSolver() = default;

gaCollisionSolver::~gaCollisionSolver() = default;

bool gaCollisionSolver::needsRepair(float before, float after)
{
    return after / before > kEnergyGrowthLimit;
}

void gaCollisionSolver::solve(gaContactSet& set, gaContactFilter& /*filter*/, float /*threshold*/, float /*step*/)
{
    m_working.clear();
    for (gaContactRecord* record : set.contacts().entries())
        if (record != nullptr && record->normalVelocity() < 0.0f)
            m_working.push_back(record);

    // Impulses that create energy are undone and the shallowest contact is
    // dropped, until they no longer do; an empty list changes nothing.
    for (;;)
    {
        m_energyBefore = energyOfWorkingList();
        solveWorkingList();
        m_energyAfter = energyOfWorkingList();
        if (!needsRepair(m_energyBefore, m_energyAfter))
            return;
        applyImpulses(-1.0f);
        if (m_working.empty())
            return;
        m_working.pop_back();
    }
}

void gaCollisionSolver::solveWorkingList()
{
    const std::size_t n = m_working.size();
    m_problem.reset(n);
    // A contact's impulse turns its bodies the same way whichever contact
    // reads the change, so that part is taken once per contact.
    m_responses.resize(n);
    for (std::size_t j = 0; j < n; ++j)
    {
        const gaContactRecord& cj = *m_working[j];
        m_responses[j].a = unitImpulseOn(cj.bodyA, cj);
        m_responses[j].b = unitImpulseOn(cj.bodyB, cj);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        const gaContactRecord& ci = *m_working[i];
        for (std::size_t j = 0; j < n; ++j)
        {
            const ContactResponse& cj = m_responses[j];
            m_problem.a.at(i, j) = static_cast<float>(dot(gaWideVector(ci.normal),
                unitImpulseResponse(ci.bodyA, cj, ci.point) - unitImpulseResponse(ci.bodyB, cj, ci.point)));
        }
        m_problem.b[i] = static_cast<float>(ci.normalVelocity() * (1.0L + ci.restitution));
    }
    m_problem.solve();
    applyImpulses(1.0f);
}

void gaCollisionSolver::applyImpulses(float sign)
{
    for (std::size_t i = 0; i < m_working.size(); ++i)
    {
        m_problem.x[i] *= sign;
        applyImpulse(*m_working[i], m_problem.x[i]);
    }
}

float gaCollisionSolver::energyOfWorkingList() const
{
    // A body in several contacts counts once for each.
    long double energy = 0.0L;
    for (const gaContactRecord* record : m_working)
        energy += kineticEnergy(*record->bodyA) + kineticEnergy(*record->bodyB);
    return static_cast<float>(energy);
}
