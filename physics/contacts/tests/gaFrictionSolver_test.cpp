// Friction: the Coulomb bound from the normal acceleration, the one-step
// stopping limit, one friction contact per pair, and the folding into the
// summaries that this solver does for every contact it handles.

#include "core/geometry/tests/geExpect.h"
#include "physics/contacts/gaFrictionSolver.h"
#include "physics/contacts/tests/gaContactTest.h"

namespace
{

using gaFrictionSolverTest = gaContactTest;


// A unit mass under gravity on a fixed plane, touched at its centre of mass.
TEST_F(gaFrictionSolverTest, ASlidingBodyIsHeldBackByTheSmallerOfWeightAndStoppingForce)
{
    struct Case
    {
        const char* name;
        geF3v velocity;
        geF3v friction;
    };
    const Case cases[] = {
        {"sliding at 1 m/s: the full weight", {1, 0, 0}, {-9.81f, 0, 0}},
        {"sliding at 0.1 m/s: stopped within a game step", {0, 0, 0.1f}, {0, 0, -2.25f}},
        {"at rest: none", {0, 0, 0}, {0, 0, 0}},
    };
    gaFrictionSolver solver;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        set.update(kStep);
        gaRigidBody& body = movingBody({0, 0.5f, 0}, c.velocity);
        gaRigidBody::applyGravity(&body, body, 0.0f, kStep);
        gaRigidBody& ground = fixedBody();
        gaContactRecord& r = addContact(body, ground, body.position, kUp, 0.001f, 0.0f, 0.0f, 1.0f);
        filter.classify(set, 0.0f);
        ASSERT_EQ(r.contactClass, gaContactRecord::kColliding);

        solver.solve(set, filter, 0.0f, kStep);
        expectNear(c.friction, body.contactForce, 1e-5f);
        expectNear(geF3v::zero, body.contactTorque);
        EXPECT_EQ(ground.contactForce, geF3v::zero) << "the fixed body does not move, so feels none";
        EXPECT_EQ(body.velocity, c.velocity) << "a force, not an impulse";
        ASSERT_NE(set.findSummary(&body), nullptr);
        EXPECT_EQ(set.findSummary(&body)->strongestPush.c, body.contactForce);
    }
}

TEST_F(gaFrictionSolverTest, FrictionAwayFromTheCentreAlsoTurnsTheBody)
{
    gaRigidBody& body = movingBody({0, 0.5f, 0}, {1, 0, 0});
    gaRigidBody::applyGravity(&body, body, 0.0f, kStep);
    gaRigidBody& ground = fixedBody();
    // Straight below the centre the normal push has no lever arm, so the
    // bound is still the (halved) weight; the friction itself has one.
    addContact(body, ground, {0, 0, 0}, kUp, 0.001f, 0.0f, 0.0f, 0.5f);
    filter.classify(set, 0.0f);
    gaFrictionSolver().solve(set, filter, 0.0f, kStep);
    expectNear({-0.5f * 9.81f, 0, 0}, body.contactForce, 1e-5f);
    // r = (0, −0.5, 0), F = (−4.905, 0, 0): r × F = (0, 0, −2.4525).
    expectNear({0, 0, -0.5f * 0.5f * 9.81f}, body.contactTorque, 1e-5f);
}

// Without forces, only the turning of the normal with the spinning lower
// body presses the two together (b = 1 − 2 = −1 over a coupling of 2), so
// only that term gives the spinning body any friction.
TEST_F(gaFrictionSolverTest, ATurningNormalPressesTheBodiesTogether)
{
    struct Case
    {
        const char* name;
        std::int32_t kind;
        geF3v edgeA;
        geF3v edgeB;
    };
    const Case cases[] = {
        {"face", enContactSink::kPointContact, geF3v::zero, geF3v::zero},
        {"edges across", enContactSink::kEdgeContact, geF3v::unitZ, geF3v::unitX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        set.update(kStep);
        gaRigidBody& top = movingBody({0, 1, 0});
        gaRigidBody& spinning = movingBody({0, -1, 0});
        spinning.setAngularVelocity({0, 0, 1});
        set.contacts().addContact(&top, &spinning, geF3v::zero, kUp, 0.001f, 0.0f, 0.0f, 1.0f, c.kind, c.edgeA,
            c.edgeB, -1, -1);
        gaContactRecord& r = *set.contacts().at(0);
        filter.classify(set, 0.0f);
        ASSERT_EQ(r.contactClass, gaContactRecord::kColliding);
        gaFrictionSolver::addFriction(r);
        EXPECT_EQ(r.forceA, geF3v::zero) << "the top body's point does not slide";
        expectNear({0.5f, 0, 0}, r.forceB, 1e-6f);
        expectNear({0, 0, -0.5f}, r.torqueB, 1e-6f);
    }
}

TEST_F(gaFrictionSolverTest, OnlyThePairsFirstCollidingContactGetsFrictionAndIsSummarised)
{
    gaRigidBody& body = movingBody({0, 0.5f, 0}, {1, -1, 0});
    gaRigidBody::applyGravity(&body, body, 0.0f, kStep);
    gaRigidBody& ground = fixedBody();
    gaRigidBody& other = movingBody({3, 0.5f, 0}, {0, -2, 0});
    // Deepest first after classification: leaving, first colliding, second
    // colliding, then a contact with another partner.
    gaContactRecord& leaving = addContact(body, ground, {0, 0, 0}, -kUp, 0.004f, 0.0f, 0.0f, 1.0f);
    gaContactRecord& first = addContact(body, ground, {0, 0, 0}, kUp, 0.003f, 0.0f, 0.0f, 1.0f);
    gaContactRecord& second = addContact(body, ground, {0.1f, 0, 0}, kUp, 0.002f, 0.0f, 0.0f, 1.0f);
    second.tag1 = 99;
    gaContactRecord& elsewhere = addContact(other, ground, {3, 0, 0}, kUp, 0.001f);
    filter.classify(set, 0.0f);
    ASSERT_EQ(leaving.contactClass, gaContactRecord::kSeparating);
    ASSERT_EQ(second.contactClass, gaContactRecord::kColliding);
    // The later contact of the pair is the harder one: being left out shows.
    second.relativeNormalVelocity = -7.0f;

    gaFrictionSolver().solve(set, filter, 0.0f, kStep);
    EXPECT_NE(first.forceA, geF3v::zero);
    EXPECT_EQ(second.forceA, geF3v::zero);
    EXPECT_EQ(leaving.forceA, geF3v::zero);
    const gaContactSummary& summary = *set.findSummary(&body);
    EXPECT_EQ(summary.hardestHit.value, -1.0f);
    EXPECT_NE(summary.hardestHit.idA, 99);
    EXPECT_EQ(summary.strongestPush.c, first.forceA);
    EXPECT_NE(set.findSummary(&other), nullptr) << "other pairs are still handled";
    EXPECT_EQ(set.contacts().entries(), (std::vector<gaContactRecord*>{&leaving, &first, &second, &elsewhere}))
        << "the list comes back whole";
}

} // namespace
