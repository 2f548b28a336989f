// Contact records, the contact list and the contact set: what a record
// stores and applies, how contacts fold into each body's summary, and how a
// pass recycles records and summaries instead of allocating.

#include "core/memory/enObjectPoolRegistry.h"
#include "core/tests/enLogCapture.h"
#include "core/geometry/tests/geExpect.h"
#include "physics/contacts/gaCollisionSolver.h"
#include "physics/contacts/gaFrictionSolver.h"
#include "physics/contacts/gaPenetrationSolver.h"
#include "physics/contacts/tests/gaContactTest.h"

#include <algorithm>

namespace
{

using gaContactSetTest = gaContactTest;


// A collision body that is not a rigid body.
class StrangeBody : public enCollisionBody
{
public:
    const geF3v& bodyPosition() const override { return m_zero; }
    const geF33m& bodyOrientation() const override { return geF33m::identity; }
    const geF3v& bodyCentreOfMassOffset() const override { return m_zero; }
    const geF3v& bodyVelocity() const override { return m_zero; }
    const geF3v& bodyAngularVelocity() const override { return m_zero; }

private:
    geF3v m_zero;
};

// A rigid body of a type of its own: still a rigid body to the contacts.
class HeavierBody : public gaRigidBody
{
public:
    HeavierBody() : gaRigidBody(enName("Heavier")) {}
};

// The values of a summary that has met no approaching contact. Hits carry negative velocities, so
// a start of 0 loses to the first real one.
void expectResetHit(const gaVehiclePairRecordWithCount& hit)
{
    EXPECT_EQ(hit.value, 0.0f);
    EXPECT_EQ(hit.a, geF3v::zero);
    EXPECT_EQ(hit.b, geF3v::zero);
    EXPECT_EQ(hit.idA, -1);
    EXPECT_EQ(hit.idB, -1);
}

// Each argument has a value of its own where it could be mistaken for a neighbour, so two swapped
// fields would show.
TEST_F(gaContactSetTest, AddContactStoresTheNarrowPhaseValuesWithEverythingElseCleared)
{
    gaRigidBody& a = movingBody({0, 1, 0});
    gaRigidBody& b = fixedBody();
    // A recycled record comes back dirty but for its accumulators.
    gaContactRecord& old = addContact(a, b, {1, 2, 3}, kUp);
    old.relativeNormalVelocity = -5.0f;
    old.contactClass = gaContactRecord::kSeparating;
    old.spare1 = 9;
    old.forceA = {1, 1, 1};
    // Hands the record back to its pool. From here on old names recycled storage, no longer the
    // contact it was created for.
    set.update(kStep);

    set.contacts().addContact(&a, &b, {4, 5, 6}, {0, 0, 1}, 0.25f, 0.5f, 0.75f, 1.5f,
        enContactSink::kEdgeContact, {1, 0, 0}, {0, 1, 0}, 3, 4);
    ASSERT_EQ(set.contacts().size(), 1u);
    const gaContactRecord& r = *set.contacts().at(0);
    EXPECT_EQ(&r, &old) << "the record freed last is handed out again";
    EXPECT_EQ(r.bodyA, &a);
    EXPECT_EQ(r.bodyB, &b);
    EXPECT_EQ(r.point, (geF3v{4, 5, 6}));
    EXPECT_EQ(r.normal, geF3v::unitZ);
    EXPECT_EQ(r.penetrationTime, 0.25f);
    EXPECT_EQ(r.depth, 0.5f);
    EXPECT_EQ(r.restitution, 0.75f);
    EXPECT_EQ(r.friction, 1.5f);
    EXPECT_EQ(r.edgeContact, enContactSink::kEdgeContact);
    EXPECT_EQ(r.edgeA, geF3v::unitX);
    EXPECT_EQ(r.edgeB, geF3v::unitY);
    EXPECT_EQ(r.tag1, 3);
    EXPECT_EQ(r.tag2, 4);
    // These fields are not arguments of addContact, and the old contact had left -5, separating
    // and 9 in them, so adding must reset them itself.
    EXPECT_EQ(r.relativeNormalVelocity, 0.0f);
    EXPECT_EQ(r.contactClass, gaContactRecord::kUnclassified);
    EXPECT_EQ(r.spare1, 0);
    EXPECT_EQ(r.forceA, geF3v::zero);
}

TEST_F(gaContactSetTest, AContactWithoutTwoRigidBodiesIsLoggedAndSkipped)
{
    gaRigidBody& a = movingBody({0, 1, 0});
    StrangeBody strange;
    enLogCapture log;
    // The pool is shared, so the test compares with the count taken here rather than with a fixed
    // number.
    const std::size_t inUse = gaContactList::recordPool().inUseCount();
    set.contacts().addContact(&a, &strange, geF3v::zero, kUp, 0, 0, 0, 0, 0, geF3v::zero, geF3v::zero, -1, -1);
    // A null body is refused in the same way as a body of the wrong kind, and on side A as well as
    // on side B.
    set.contacts().addContact(nullptr, &a, geF3v::zero, kUp, 0, 0, 0, 0, 0, geF3v::zero, geF3v::zero, -1, -1);
    EXPECT_EQ(set.contacts().size(), 0u);
    // A refused contact must not keep a pooled record.
    EXPECT_EQ(gaContactList::recordPool().inUseCount(), inUse);
    EXPECT_EQ(log.text(), "gaContactList: contact without two rigid bodies skipped\n"
                          "gaContactList: contact without two rigid bodies skipped\n");

    // A body whose type derives from the rigid body's is one, on either side.
    HeavierBody heavier;
    set.contacts().addContact(&heavier, &a, geF3v::zero, kUp, 0, 0, 0, 0, 0, geF3v::zero, geF3v::zero, -1, -1);
    set.contacts().addContact(&a, &heavier, geF3v::zero, kUp, 0, 0, 0, 0, 0, geF3v::zero, geF3v::zero, -1, -1);
    ASSERT_EQ(set.contacts().size(), 2u);
    EXPECT_EQ(set.contacts().at(0)->bodyA, &heavier);
    EXPECT_EQ(set.contacts().at(1)->bodyB, &heavier);
    // The text is the same as before: the two accepted contacts logged nothing.
    EXPECT_EQ(log.text(), "gaContactList: contact without two rigid bodies skipped\n"
                          "gaContactList: contact without two rigid bodies skipped\n");
}

TEST_F(gaContactSetTest, ApplyAddsEveryAccumulatorToBothBodiesAndRealignsTheirMomenta)
{
    gaRigidBody& a = movingBody({0, 1, 0}, {1, 0, 0});
    gaRigidBody& b = movingBody({0, -1, 0}, {0, 0, 2});
    b.mass = 2.0f;
    // Three different moments, so a mix-up of axes would change the result.
    b.bodyInertia.setDiagonal(2, 3, 4);
    gaContactRecord& r = addContact(a, b, geF3v::zero, kUp);
    r.addPositionA({0, 0.5f, 0});
    r.addPositionB({0, -0.25f, 0});
    // The velocity calls take the new velocity, not a change. The record stores the difference
    // from the body's current one, here (1,2,0) − (1,0,0) = (0,2,0), which is checked further
    // down. They therefore rely on the body not changing velocity before apply.
    r.addVelocityA({1, 2, 0}, {0, 1, 0}); // from v (1,0,0), ω 0
    r.addVelocityB({0, 0, 1}, {1, 0, 0}); // from v (0,0,2), ω 0
    r.addForceA({1, 0, 0});
    r.addForceB({0, 2, 0});
    r.addTorqueA({0, 0, 3});
    r.addTorqueB({4, 0, 0});
    // Mass 2 and a new velocity of (0,0,1) give B a momentum of (0,0,2). A spin of 1 about x with
    // a moment of 2 gives 2, where the inverse would give 0.5.
    r.apply();

    EXPECT_EQ(a.position, (geF3v{0, 1.5f, 0}));
    EXPECT_EQ(a.velocity, (geF3v{1, 2, 0}));
    EXPECT_EQ(a.linearMomentum, (geF3v{1, 2, 0}));
    EXPECT_EQ(a.angularVelocity, (geF3v{0, 1, 0}));
    EXPECT_EQ(a.angularMomentum, (geF3v{0, 1, 0}));
    EXPECT_EQ(a.contactForce, (geF3v{1, 0, 0}));
    EXPECT_EQ(a.contactTorque, (geF3v{0, 0, 3}));
    EXPECT_EQ(b.position, (geF3v{0, -1.25f, 0}));
    EXPECT_EQ(b.velocity, (geF3v{0, 0, 1}));
    EXPECT_EQ(b.linearMomentum, (geF3v{0, 0, 2})) << "mass × the new velocity";
    EXPECT_EQ(b.angularMomentum, (geF3v{2, 0, 0})) << "through the inertia, not its inverse";
    EXPECT_EQ(b.contactForce, (geF3v{0, 2, 0}));
    EXPECT_EQ(b.contactTorque, (geF3v{4, 0, 0}));

    // Because the sums survive, a second apply would add them again; a caller that reuses the
    // record has to clear it in between.
    EXPECT_EQ(r.velocityChangeA, (geF3v{0, 2, 0})) << "apply keeps the accumulators";
    r.clearAccumulators();
    for (const geF3v* accumulator : {&r.positionChangeA, &r.positionChangeB, &r.velocityChangeA,
             &r.velocityChangeB, &r.spinChangeA, &r.spinChangeB, &r.forceA, &r.forceB, &r.torqueA, &r.torqueB})
        EXPECT_EQ(*accumulator, geF3v::zero);
}

// Velocities are the master values and momenta are derived from them, so a momentum written
// without its velocity is lost at the next apply. This also holds when only positions were
// accumulated, as in the penetration solver.
TEST_F(gaContactSetTest, ApplyWithNothingAccumulatedOnlyRecomputesTheMomenta)
{
    gaRigidBody& a = movingBody({0, 1, 0}, {1, 2, 3});
    a.mass = 2.0f;
    a.bodyInertia.setDiagonal(2, 3, 4);
    a.angularVelocity = {0.5f, 1, 0.25f};
    // Deliberately out of step with the velocities, so that a momentum left alone would be
    // noticed.
    a.linearMomentum = {9, 9, 9};
    a.angularMomentum = {-9, 9, -9};
    gaRigidBody& b = fixedBody();
    b.linearMomentum = {5, 5, 5};
    gaContactRecord& r = addContact(a, b, geF3v::zero, kUp);
    r.apply();

    EXPECT_EQ(a.position, (geF3v{0, 1, 0}));
    EXPECT_EQ(a.velocity, (geF3v{1, 2, 3}));
    EXPECT_EQ(a.angularVelocity, (geF3v{0.5f, 1, 0.25f}));
    // 2 · (1,2,3) for the linear part; the angular part is (2 · 0.5, 3 · 1, 4 · 0.25) = (1,3,1).
    EXPECT_EQ(a.linearMomentum, (geF3v{2, 4, 6}));
    EXPECT_EQ(a.angularMomentum, (geF3v{1, 3, 1}));
    EXPECT_EQ(a.contactForce, geF3v::zero);
    // The body at rest loses its stale momentum of 5 too.
    EXPECT_EQ(b.linearMomentum, geF3v::zero);
    EXPECT_EQ(b.position, geF3v::zero);
}

// The four cases cross the order of adding with the number of partners. A summary that kept the
// first or the last hit would fail in half of them.
TEST_F(gaContactSetTest, TheHardestHitOfABodyIsTheMostNegativeWhateverTheOrderOrPartner)
{
    struct Case
    {
        const char* name;
        bool harderFirst;
        bool twoPartners;
    };
    const Case cases[] = {
        {"gentle first, same partner", false, false},
        {"hard first, same partner", true, false},
        {"gentle first, two partners", false, true},
        {"hard first, two partners", true, true},
    };
    const geF3v gentleNormal = normalised({1, 1, 0});
    const geF3v hardNormal = normalised({0, 1, 1});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the summaries of the previous case along with its contacts.
        set.update(kStep);
        gaRigidBody& target = movingBody({0, 5, 0});
        gaRigidBody& first = movingBody({0, 6, 0});
        // With one partner this is another name for first, so both contacts fold into the same two
        // summaries; with two partners there are three.
        gaRigidBody& second = c.twoPartners ? movingBody({0, 7, 0}) : first;

        gaContactRecord& gentle = addContact(first, target, {1, 0, 0}, gentleNormal);
        // Set by hand because classify, which normally stores this value, is not run here.
        gentle.relativeNormalVelocity = -1.0f;
        gentle.tag1 = 11;
        gaContactRecord& hard = addContact(second, target, {2, 0, 0}, hardNormal);
        hard.relativeNormalVelocity = -3.0f;
        hard.tag1 = 33;
        if (c.harderFirst)
        {
            set.add(hard);
            set.add(gentle);
        }
        else
        {
            set.add(gentle);
            set.add(hard);
        }

        const gaContactSummary* summary = set.findSummary(&target);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->body, &target);
        // -3 is below -1, so the lowest value wins, and the point, normal and tags must all come
        // from that same contact.
        EXPECT_EQ(summary->hardestHit.value, -3.0f);
        EXPECT_EQ(summary->hardestHit.a, (geF3v{2, 0, 0}));
        EXPECT_EQ(summary->hardestHit.b, -hardNormal) << "body B sees the normal reversed";
        EXPECT_EQ(summary->hardestHit.idA, 33);
        // Only the first tag was changed above; the second still has the value the fixture gives
        // each contact.
        EXPECT_EQ(summary->hardestHit.idB, 8);
        EXPECT_EQ(set.summaries().size(), c.twoPartners ? 3u : 2u) << "one summary per body";
        // As body A of the hard contact, the partner sees the normal unturned, also when it took
        // part in both contacts.
        EXPECT_EQ(set.findSummary(&second)->hardestHit.b, hardNormal) << "body A keeps the normal";
    }
}

// The forces on the two sides are deliberately not equal and opposite. A gets lengths 3 and 2 and
// keeps the weak contact; B gets 1 and 2 and keeps the strong one. Each body is thus judged by the
// force on itself, and by length, not by sign or by one component.
TEST_F(gaContactSetTest, TheStrongestPushIsTheLongestForceAndSeparatingContactsLeaveNoHit)
{
    gaRigidBody& a = movingBody({0, 1, 0});
    gaRigidBody& b = fixedBody();
    gaContactRecord& weak = addContact(a, b, {1, 0, 0}, kUp);
    weak.relativeNormalVelocity = 0.5f;
    weak.forceA = {0, 0, 3};
    weak.forceB = {0, 0, -1};
    gaContactRecord& strong = addContact(a, b, {2, 0, 0}, geF3v::unitX);
    strong.relativeNormalVelocity = 2.0f;
    strong.forceA = {0, -2, 0};
    strong.forceB = {0, 2, 0};
    set.add(weak);
    set.add(strong);

    const gaContactSummary& onA = *set.findSummary(&a);
    // Both normal velocities are positive, so neither contact counts as a hit, yet their forces
    // are still compared.
    expectResetHit(onA.hardestHit);
    EXPECT_EQ(onA.strongestPush.c, (geF3v{0, 0, 3}));
    EXPECT_EQ(onA.strongestPush.a, (geF3v{1, 0, 0}));
    EXPECT_EQ(onA.strongestPush.b, kUp);
    const gaContactSummary& onB = *set.findSummary(&b);
    expectResetHit(onB.hardestHit);
    EXPECT_EQ(onB.strongestPush.c, (geF3v{0, 2, 0}));
    EXPECT_EQ(onB.strongestPush.a, (geF3v{2, 0, 0}));
    // The normal is turned round for body B here as well, as it is for the hardest hit.
    EXPECT_EQ(onB.strongestPush.b, -geF3v::unitX);
    EXPECT_EQ(onB.strongestPush.idA, 7);
    EXPECT_EQ(onB.strongestPush.idB, 8);
}

TEST_F(gaContactSetTest, APassRecyclesRecordsAndSummariesSoAWarmPassAllocatesNothing)
{
    gaRigidBody& a = movingBody({0, 1, 0});
    gaRigidBody& b = movingBody({0, 2, 0});
    gaRigidBody& ground = fixedBody();
    // One full pass: empty the set, then add and fold in three contacts, body a twice.
    auto pass = [&](float normalVelocity) {
        set.update(kStep);
        for (gaRigidBody* body : {&a, &b, &a})
        {
            gaContactRecord& r = addContact(*body, ground, geF3v::zero, kUp);
            r.relativeNormalVelocity = normalVelocity;
            set.add(r);
        }
    };
    pass(-5.0f);
    gaContactRecord* const firstRecord = set.contacts().at(0);
    // Leaves the record dirty, to see whether recycling cleans it.
    firstRecord->forceA = {1, 2, 3};
    ASSERT_NE(set.findSummary(&a), nullptr);
    // Records in use plus free ones are all the pool has made. If this sum stays the same, the
    // next pass allocated nothing.
    const std::size_t records = gaContactList::recordPool().inUseCount() + gaContactList::recordPool().freeCount();
    const std::size_t summaries = gaContactSet::summaryPool().inUseCount() + gaContactSet::summaryPool().freeCount();
    // Three contacts but three bodies: a, b and the ground. The second contact of a joins its
    // existing summary.
    EXPECT_EQ(gaContactSet::summaryPool().inUseCount(), 3u);

    set.update(kStep);
    for (const gaRigidBody* body : {&a, &b, &ground})
        EXPECT_EQ(set.findSummary(body), nullptr);
    EXPECT_EQ(set.contacts().size(), 0u);
    // The pool serves every set, so zero also means that no other set is holding records at this
    // point.
    EXPECT_EQ(gaContactList::recordPool().inUseCount(), 0u);
    // The pointer is read after the record went back; the pool keeps the object alive.
    EXPECT_EQ(firstRecord->forceA, geF3v::zero) << "recycled with its accumulators cleared";

    pass(-1.0f);
    // The pool hands out the record freed last, so this needs the first record of a pass to be
    // freed after the others.
    EXPECT_EQ(set.contacts().at(0), firstRecord) << "the first record of a pass comes back first";
    EXPECT_EQ(gaContactList::recordPool().inUseCount() + gaContactList::recordPool().freeCount(), records);
    EXPECT_EQ(gaContactSet::summaryPool().inUseCount() + gaContactSet::summaryPool().freeCount(), summaries);
    const gaContactSummary& onB = *set.findSummary(&b);
    // The first pass left -5, which is lower than -1 and would win if the old summary had not been
    // reset.
    EXPECT_EQ(onB.hardestHit.value, -1.0f) << "a recycled summary starts from its reset values";
    EXPECT_EQ(set.step(), kStep);
}

// The registry is searched by address, so each pool has to be registered as the very object the
// accessor returns.
TEST_F(gaContactSetTest, BothPoolsAreRegistered)
{
    const enObjectPoolRegistry& registry = enObjectPoolRegistry::instance();
    auto registered = [&](const enObjectPool* pool) {
        for (int i = 0; i < registry.count(); ++i)
            if (registry.at(i) == pool)
                return true;
        return false;
    };
    EXPECT_TRUE(registered(&gaContactList::recordPool()));
    EXPECT_TRUE(registered(&gaContactSet::summaryPool()));
}

// One sub-step's contact pass as the physics manager runs it, on a box
// landing while it slides: it rubs, bounces and is pushed out.
TEST_F(gaContactSetTest, ASlidingBoxLandingOnTheGroundRubsBouncesAndIsPushedOut)
{
    gaRigidBody& box = movingBody({0, 0.45f, 0}, {1, -2, 0});
    box.restitution = 0.5f;
    // Comes before the contact pass because friction needs the load on the contact.
    gaRigidBody::applyGravity(&box, box, 0.0f, kStep);
    // Left non-zero on purpose: the pass has to clear it, or it would add 5 to each component
    // checked below.
    box.contactForce = {5, 5, 5}; // the previous sub-step's
    gaRigidBody& ground = fixedBody();
    // Half a metre below the box's centre and 0.05 below the ground's surface. At a falling speed
    // of 2 that depth took 0.05 / 2 = 0.025 to build up, the penetration time passed next.
    const geF3v under{0, -0.05f, 0};
    addContact(box, ground, under, kUp, 0.025f, 0.05f, 0.5f, 1.0f);
    addContact(box, ground, {0.5f, -0.5f, 0}, kUp, 1.0f, 0.5f, 0.5f, 1.0f); // found far too late

    gaFrictionSolver friction;
    gaCollisionSolver collision;
    gaPenetrationSolver penetration;
    // Late contacts go before classification, so none of the solvers sees them.
    filter.dropLate(set, 10.0f * kStep);
    // Has to run before the solvers: it stores the normal velocity and class that friction and the
    // summaries use.
    filter.classify(set, 0.0f);
    // Applying a contact adds to these sums, so they start each pass at zero.
    box.contactForce = box.contactTorque = geF3v::zero;
    friction.solve(set, filter, 0.0f, kStep);
    collision.solve(set, filter, 0.0f, kStep);
    penetration.solve(set, filter, 0.0f, kStep);

    ASSERT_EQ(set.contacts().size(), 1u);
    // Unit mass and a friction of 1 give the box's weight, 9.81, against the sliding along +x.
    expectNear({-9.81f, 0, 0}, box.contactForce, 1e-5f);
    // The force acts 0.5 below the centre: (0,-0.5,0) × (-9.81,0,0) = (0,0,-4.905).
    expectNear({0, 0, -0.5f * 9.81f}, box.contactTorque, 1e-5f);
    // The bounce turns -2 into 0.5 · 2 = 1. The sideways speed is still 1, because friction only
    // left a force and no integration has run.
    expectNear({1, 1, 0}, box.velocity, 1e-6f);
    // The softened coupling of 1.1 moves the box by 0.0455 instead of the full 0.05.
    expectNear({0, 0.45f + 0.05f / 1.1f, 0}, box.position, 1e-6f);
    EXPECT_EQ(ground.position, geF3v::zero);
    const gaContactSummary& summary = *set.findSummary(&box);
    // The approach speed as classify stored it, not the speed of 1 after the bounce.
    EXPECT_EQ(summary.hardestHit.value, -2.0f);
    EXPECT_EQ(summary.hardestHit.a, under);
    // One contact carried all the friction, so its push equals the body's total.
    EXPECT_EQ(summary.strongestPush.c, box.contactForce);
    EXPECT_EQ(set.findSummary(&ground)->hardestHit.b, -kUp);
}

} // namespace
