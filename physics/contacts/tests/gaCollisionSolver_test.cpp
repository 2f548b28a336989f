// Collision impulses: restitution on a single contact, turning from an
// off-centre hit, coupled contacts on one body, and the energy guard that
// undoes impulses which create energy.

#include "core/geometry/tests/geExpect.h"
#include "physics/contacts/gaCollisionSolver.h"
#include "physics/contacts/tests/gaContactTest.h"

namespace
{

using gaCollisionSolverTest = gaContactTest;


// The speed along the normal goes from -2 to 0.5 · 2 = 1. The sideways 0.25 has to survive
// unchanged, because a collision impulse acts along the normal only.
TEST_F(gaCollisionSolverTest, ABodyHittingAFixedOneAtItsCentreBouncesWithItsRestitution)
{
    gaRigidBody& body = movingBody({0, 0.5f, 0}, {0.25f, -2, 0});
    gaRigidBody& ground = fixedBody();
    gaContactRecord& r = addContact(body, ground, body.position, kUp, 0.001f, 0.0f, 0.5f);
    gaCollisionSolver().solve(set, filter, 0.0f, kStep);
    // Impulse 3 upwards: -2 + 3.
    EXPECT_FLOAT_EQ(r.normalVelocity(), 1.0f);
    expectNear({0.25f, 1, 0}, body.velocity);
    expectNear({0.25f, 1, 0}, body.linearMomentum);
    EXPECT_EQ(body.angularVelocity, geF3v::zero);
    EXPECT_EQ(ground.velocity, geF3v::zero);
    EXPECT_EQ(r.velocityChangeA, geF3v::zero) << "accumulators cleared after use";
}

// The coupling is 1 from the mass plus 1 from the lever arm, so 2. Turning the point's speed from
// -1 to +1 needs a change of 2, hence an impulse of 1: it cancels the fall (-1 + 1 = 0) and leaves
// a spin of 1 about z, which alone moves the point up at 1.
TEST_F(gaCollisionSolverTest, AnOffCentreHitSharesTheImpulseBetweenSpeedAndSpin)
{
    gaRigidBody& body = movingBody({0, 0.5f, 0}, {0, -1, 0});
    gaRigidBody& ground = fixedBody();
    // One metre along x from the centre: unit inertia doubles the coupling.
    gaContactRecord& r = addContact(body, ground, {1, 0.5f, 0}, kUp, 0.001f, 0.0f, 1.0f);
    gaCollisionSolver().solve(set, filter, 0.0f, kStep);
    EXPECT_FLOAT_EQ(r.normalVelocity(), 1.0f) << "restitution 1 reverses the point's approach";
    expectNear(geF3v::zero, body.velocity);
    expectNear({0, 0, 1}, body.angularVelocity);
    expectNear({0, 0, 1}, body.angularMomentum);
}

// The couplings are 2 for the left point, 1.25 for the right and 0.5 between them, so impulses of
// 1/3 and 2/3 stop both. They add up to 1, and their torques, -1/3 and +1/3, cancel. Handling left
// and then right once each would end with velocity 0.1 and spin -0.2 instead.
TEST_F(gaCollisionSolverTest, ContactsSharingABodyAreSolvedTogether)
{
    struct Case
    {
        const char* name;
        bool bodyIsA; // the body's side in the second contact
    };
    for (const Case& c : {Case{"body is A in both", true}, Case{"body is B in the second", false}})
    {
        SCOPED_TRACE(c.name);
        // Empties the set, so the contacts of the previous case do not join this problem.
        set.update(kStep);
        gaRigidBody& body = movingBody({0, 0.5f, 0}, {0, -1, 0});
        gaRigidBody& ground = fixedBody();
        gaContactRecord& left = addContact(body, ground, {-1, 0.5f, 0}, kUp, 0.002f);
        // The normal points towards body A, so swapping the bodies also flips it; the physical
        // contact stays the same.
        gaContactRecord& right = c.bodyIsA ? addContact(body, ground, {0.5f, 0.5f, 0}, kUp, 0.001f)
                                           : addContact(ground, body, {0.5f, 0.5f, 0}, -kUp, 0.001f);
        gaCollisionSolver().solve(set, filter, 0.0f, kStep);
        // Inelastic: both points stop approaching, neither pulls.
        EXPECT_NEAR(left.normalVelocity(), 0.0f, 1e-5f);
        EXPECT_NEAR(right.normalVelocity(), 0.0f, 1e-5f);
        expectNear(geF3v::zero, body.velocity, 1e-5f);
        expectNear(geF3v::zero, body.angularVelocity, 1e-5f);
    }
}

// With unit masses the energy is 2 + 0.5 = 2.5 before and 0.5 + 4.5 = 5 after the first attempt.
// The wild contact stands last in the list and is left out of the retry, so only the tame body
// bounces.
TEST_F(gaCollisionSolverTest, ImpulsesThatCreateEnergyAreUndoneAndSolvedWithoutTheLastContacts)
{
    gaRigidBody& tame = movingBody({0, 0.5f, 0}, {0, -2, 0});
    gaRigidBody& wild = movingBody({5, 0.5f, 0}, {0, -1, 0});
    gaRigidBody& ground = fixedBody();
    addContact(tame, ground, tame.position, kUp, 0.002f, 0.0f, 0.5f);
    // Restitution 3 alone would take the energy from 2.5 to 5.
    addContact(wild, ground, wild.position, kUp, 0.001f, 0.0f, 3.0f);
    gaCollisionSolver().solve(set, filter, 0.0f, kStep);
    expectNear({0, 1, 0}, tame.velocity, 1e-6f);
    expectNear({0, -1, 0}, wild.velocity, 1e-6f);
    // The undo has to restore the momentum along with the velocity, or the two would disagree.
    expectNear({0, -1, 0}, wild.linearMomentum, 1e-6f);
}

// The energy would rise from 0.5 to 2. With the only contact left out nothing remains to solve, so
// the undone state is the result.
TEST_F(gaCollisionSolverTest, AContactThatAloneCreatesEnergyLeavesTheVelocitiesAsTheyWere)
{
    gaRigidBody& wild = movingBody({0, 0.5f, 0}, {0, -1, 0});
    gaRigidBody& ground = fixedBody();
    addContact(wild, ground, wild.position, kUp, 0.001f, 0.0f, 2.0f);
    gaCollisionSolver().solve(set, filter, 0.0f, kStep);
    expectNear({0, -1, 0}, wild.velocity, 1e-6f);
}

// Energy may grow by one per cent, the limit included. Doubling a float is exact, so 2.02f is
// exactly twice 1.01f and the scaled case really sits on the limit.
TEST_F(gaCollisionSolverTest, RepairIsNeededOnlyAboveTheGrowthLimit)
{
    struct Case
    {
        const char* name;
        float before;
        float after;
        bool repair;
    };
    const Case cases[] = {
        {"energy lost", 2.0f, 1.0f, false},
        {"exactly the limit", 1.0f, 1.01f, false},
        {"exactly the limit, scaled", 2.0f, 2.02f, false},
        {"just above the limit", 1.0f, 1.0101f, true},
        {"empty problem", 0.0f, 0.0f, false},
        {"energy from nothing", 0.0f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gaCollisionSolver::needsRepair(c.before, c.after), c.repair);
    }
}

// The normal velocities are +1 and 0. The second body slides at 2 across the normal, which does
// not count as approaching, so both keep their velocities exactly despite a restitution of 1.
TEST_F(gaCollisionSolverTest, OnlyApproachingContactsAreSolved)
{
    gaRigidBody& leaving = movingBody({0, 0.5f, 0}, {0, 1, 0});
    gaRigidBody& resting = movingBody({3, 0.5f, 0}, {2, 0, 0});
    gaRigidBody& ground = fixedBody();
    addContact(leaving, ground, leaving.position, kUp, 0.001f, 0.0f, 1.0f);
    addContact(resting, ground, resting.position, kUp, 0.001f, 0.0f, 1.0f);
    gaCollisionSolver().solve(set, filter, 0.0f, kStep);
    EXPECT_EQ(leaving.velocity, (geF3v{0, 1, 0}));
    EXPECT_EQ(resting.velocity, (geF3v{2, 0, 0}));
}

} // namespace
