/*
 * Builds one symmetric system with a row per live contact, solves it, and turns each unknown into
 * a shift of the two bodies along that contact's normal. The accumulators are cleared on both
 * sides of the shifts, so whatever an earlier solver left there is not applied again.
 */
#include "physics/contacts/gaPenetrationSolver.h"

#include "physics/contacts/gaContactKinematics_local.h"
#include "physics/contacts/gaContactRecord.h"
#include "physics/contacts/gaContactSet.h"
#include "physics/simulation/gaRigidBody.h"

#include <algorithm>
#include <cmath>

namespace
{
// How much moving body k along contact j's normal separates it at a
// contact where k sits on the given side (+1 for A, −1 for B).
float coupling(const gaRigidBody* k, float side, const gaContactRecord& j, float d)
{
    if (k->movable == 0)
        return 0.0f;
    if (k == j.bodyA)
        return side * d;
    if (k == j.bodyB)
        return -side * d;
    return 0.0f;
}
} // namespace

void gaPenetrationSolver::solve(gaContactSet& set, gaContactFilter& /*filter*/, float /*threshold*/, float /*step*/)
{
    m_working.clear();
    // Skipping a pair leaves null entries in the list; dropping them first keeps row i and
    // m_working[i] the same contact.
    for (gaContactRecord* record : set.contacts().entries())
        if (record != nullptr)
            m_working.push_back(record);

    const std::size_t n = m_working.size();
    m_problem.reset(n);
    gaDenseMatrix& a = m_problem.a;
    for (std::size_t i = 0; i < n; ++i)
    {
        const gaContactRecord& ci = *m_working[i];
        for (std::size_t j = i; j < n; ++j)
        {
            const gaContactRecord& cj = *m_working[j];
            const float d = static_cast<float>(dot(gaWideVector(ci.normal), cj.normal));
            // With unit normals, two movable bodies give a contact a self coupling of 1 + 1 = 2;
            // with one of them fixed it is 1.
            const float value = coupling(ci.bodyA, 1.0f, cj, d) + coupling(ci.bodyB, -1.0f, cj, d);
            a.at(i, j) = value;
            a.at(j, i) = value;
        }
        // With w = A·x − depth, the condition w ≥ 0 asks for a separation of at least the depth.
        m_problem.b[i] = -ci.depth;
    }
    // One movable body at depth 0.05 then gets x = 0.05 / 1.1, about 0.0455.
    for (std::size_t i = 0; i < n; ++i)
        a.at(i, i) += kSoftening;
    m_problem.solve();

    for (std::size_t i = 0; i < n; ++i)
    {
        gaContactRecord& c = *m_working[i];
        float shift = std::min(std::fabs(m_problem.x[i]), std::fabs(c.depth));
        if (!(m_problem.x[i] > 0.0f))
            shift = -shift;
        c.clearAccumulators();
        if (c.bodyA->movable != 0)
            c.addPositionA(c.normal * shift);
        if (c.bodyB->movable != 0)
            c.addPositionB(c.normal * -shift);
        c.apply();
        c.clearAccumulators();
    }
}
