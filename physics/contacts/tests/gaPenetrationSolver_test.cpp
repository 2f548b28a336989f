// Position correction: how far movable bodies are pushed apart, that fixed
// bodies stay, the cap at the depth, and that no solver touches anything
// without contacts.

#include "core/geometry/tests/geExpect.h"
#include "physics/contacts/gaCollisionSolver.h"
#include "physics/contacts/gaFrictionSolver.h"
#include "physics/contacts/gaPenetrationSolver.h"
#include "physics/contacts/tests/gaContactTest.h"

namespace
{

using gaPenetrationSolverTest = gaContactTest;


TEST_F(gaPenetrationSolverTest, APenetrationIsCorrectedAlongTheNormalByTheMovableBodiesOnly)
{
    struct Case
    {
        const char* name;
        bool aMovable;
        bool bMovable;
        float moveA; // along the normal
        float moveB;
    };
    // The push is the depth over the summed inverse masses plus 0.1: 0.11 / 1.1 = 0.1 with one
    // movable body, 0.11 / 2.1 with two. Body b moves against the normal, hence its minus signs.
    const Case cases[] = {
        {"movable on fixed", true, false, 0.1f, 0.0f},
        {"fixed on movable", false, true, 0.0f, -0.1f},
        {"two movable", true, true, 0.11f / 2.1f, -0.11f / 2.1f},
        {"two fixed", false, false, 0.0f, 0.0f},
    };
    // The tilt gives a push at the origin a lever arm about both centres. Were turning counted,
    // one movable unit body would have a coupling of 1.5 instead of 1 and move less than 0.1.
    const geF3v normal = normalised({0, 1, 1});
    gaPenetrationSolver solver;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new pass drops the contact of the previous case, which would otherwise be solved along
        // with this one.
        set.update(kStep);
        gaRigidBody& a = c.aMovable ? movingBody({0, 1, 0}, {0, -1, 0}) : fixedBody({0, 1, 0});
        gaRigidBody& b = c.bMovable ? movingBody({0, -1, 0}) : fixedBody({0, -1, 0});
        addContact(a, b, geF3v::zero, normal, 0.001f, 0.11f);
        // No classification runs first, so the correction does not depend on the contact class.
        solver.solve(set, filter, 0.0f, kStep);
        expectNear(geF3v{0, 1, 0} + normal * c.moveA, a.position);
        expectNear(geF3v{0, -1, 0} + normal * c.moveB, b.position);
        EXPECT_EQ(a.velocity, (c.aMovable ? geF3v{0, -1, 0} : geF3v::zero)) << "positions only";
    }
}

TEST_F(gaPenetrationSolverTest, ContactsOnOneBodyShareTheCorrection)
{
    gaRigidBody& body = movingBody({0, 1, 0});
    gaRigidBody& ground = fixedBody();
    // Two equal contacts: each push also serves the other.
    addContact(body, ground, {-1, 0, 0}, kUp, 0.001f, 0.21f);
    // Solved separately, each contact would ask for 0.21 / 1.1 ≈ 0.19, and together they would
    // lift the body about 0.38, well past the depth. Solved together, each gives 0.1.
    addContact(body, ground, {1, 0, 0}, kUp, 0.001f, 0.21f);
    gaPenetrationSolver().solve(set, filter, 0.0f, kStep);
    // x (1 + 1 + 0.1) = 0.21 for each, then both add their push.
    expectNear({0, 1.2f, 0}, body.position, 1e-6f);
}

TEST_F(gaPenetrationSolverTest, EverySolverLeavesTheBodiesAloneWithoutContacts)
{
    gaRigidBody& body = movingBody({0, 1, 0}, {1, -2, 3});
    body.angularVelocity = {0.5f, 0, 0};
    body.angularMomentum = {9, 9, 9}; // out of line on purpose: nothing may realign it
    body.linearMomentum = {7, 7, 7};
    // Gravity gives the body a force to react to, so the zero contact force below is not just the
    // result of an idle body.
    gaRigidBody::applyGravity(&body, body, 0.0f, kStep);
    gaFrictionSolver().solve(set, filter, 0.0f, kStep);
    gaCollisionSolver().solve(set, filter, 0.0f, kStep);
    gaPenetrationSolver().solve(set, filter, 0.0f, kStep);
    EXPECT_EQ(body.position, (geF3v{0, 1, 0}));
    EXPECT_EQ(body.velocity, (geF3v{1, -2, 3}));
    EXPECT_EQ(body.angularVelocity, (geF3v{0.5f, 0, 0}));
    EXPECT_EQ(body.angularMomentum, (geF3v{9, 9, 9}));
    EXPECT_EQ(body.linearMomentum, (geF3v{7, 7, 7}));
    EXPECT_EQ(body.contactForce, geF3v::zero);
    EXPECT_EQ(body.contactTorque, geF3v::zero);
    // The friction solver adds summaries only while it walks the contacts, so an empty list must
    // leave none behind.
    EXPECT_TRUE(set.summaries().empty());
    EXPECT_TRUE(set.contacts().entries().empty());
}

} // namespace
