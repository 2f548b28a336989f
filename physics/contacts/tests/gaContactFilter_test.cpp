// The contact filter: late contacts dropped at the limit, classes by normal
// velocity, the deepest-first order with its tie rule, and pair skipping.

#include "physics/contacts/tests/gaContactTest.h"

#include <cmath>
#include <vector>

namespace
{

using gaContactFilterTest = gaContactTest;


// The limit itself is still in time. The nextafter value is the smallest float above it and must
// already go. The survivors stay in the order they were added, not sorted by time.
TEST_F(gaContactFilterTest, DropLateKeepsTimesUpToTheLimitInTheirOrder)
{
    gaRigidBody& a = movingBody({0, 1, 0});
    gaRigidBody& ground = fixedBody();
    const float limit = 10.0f * kStep;
    gaContactRecord& early = addContact(a, ground, geF3v::zero, kUp, 0.0f);
    addContact(a, ground, geF3v::zero, kUp, std::nextafter(limit, 1.0f));
    gaContactRecord& atLimit = addContact(a, ground, geF3v::zero, kUp, limit);
    addContact(a, ground, geF3v::zero, kUp, 1.0f);
    gaContactRecord& middle = addContact(a, ground, geF3v::zero, kUp, 0.05f);

    filter.dropLate(set, limit);
    EXPECT_EQ(set.contacts().entries(), (std::vector<gaContactRecord*>{&early, &atLimit, &middle}));
}

// A velocity v is colliding for v ≤ -threshold, separating for v ≥ threshold and resting strictly
// between. With a threshold of 0 nothing can be resting, and v = 0 meets both outer conditions;
// the colliding one wins.
TEST_F(gaContactFilterTest, ClassifyStoresTheNormalVelocityAndItsClass)
{
    struct Case
    {
        const char* name;
        float normalVelocity;
        float threshold;
        std::int32_t contactClass;
    };
    const Case cases[] = {
        {"approaching fast", -2.0f, 0.5f, gaContactRecord::kColliding},
        {"approaching at the threshold", -0.5f, 0.5f, gaContactRecord::kColliding},
        {"approaching slowly", -0.25f, 0.5f, gaContactRecord::kResting},
        {"leaving slowly", 0.25f, 0.5f, gaContactRecord::kResting},
        {"leaving at the threshold", 0.5f, 0.5f, gaContactRecord::kSeparating},
        {"leaving fast", 2.0f, 0.5f, gaContactRecord::kSeparating},
        {"at rest with no threshold", 0.0f, 0.0f, gaContactRecord::kColliding},
        {"leaving with no threshold", 0.25f, 0.0f, gaContactRecord::kSeparating},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        set.update(kStep);
        // A on top moving along the normal; B fixed below.
        gaRigidBody& a = movingBody({0, 1, 0}, {3, c.normalVelocity, 0});
        gaRigidBody& ground = fixedBody();
        gaContactRecord& r = addContact(a, ground, {0, 0.5f, 0}, kUp);
        filter.classify(set, c.threshold);
        EXPECT_EQ(r.relativeNormalVelocity, c.normalVelocity);
        EXPECT_EQ(r.contactClass, c.contactClass);
    }
}

TEST_F(gaContactFilterTest, TheNormalVelocityIsMeasuredAtThePointOnBothBodies)
{
    gaRigidBody& a = movingBody({0, 1, 0}, {0, -1, 0});
    a.angularVelocity = {0, 0, 2}; // the point 1 m along +x moves up at 2 m/s
    gaRigidBody& b = movingBody({0, -1, 0}, {0, 0.5f, 0});
    gaContactRecord& r = addContact(a, b, {1, 1, 0}, kUp);
    // A's point minus B's point gives +0.5: the contact is separating although A's centre moves
    // down and B moves up.
    EXPECT_FLOAT_EQ(r.normalVelocity(), -1.0f + 2.0f - 0.5f);
}

// The expected orders follow from exchanging each position with the first largest time among the
// rest. First and third swap, which puts second ahead of first; a stable sort would give third,
// first, second.
TEST_F(gaContactFilterTest, ClassifyOrdersByPenetrationTimeTakingTheFirstOfEquals)
{
    gaRigidBody& a = movingBody({0, 1, 0});
    gaRigidBody& ground = fixedBody();
    gaContactRecord& first = addContact(a, ground, geF3v::zero, kUp, 0.1f);
    gaContactRecord& second = addContact(a, ground, geF3v::zero, kUp, 0.1f);
    gaContactRecord& third = addContact(a, ground, geF3v::zero, kUp, 0.2f);
    filter.classify(set, 0.0f);
    EXPECT_EQ(set.contacts().entries(), (std::vector<gaContactRecord*>{&third, &second, &first}));

    gaContactRecord& fourth = addContact(a, ground, geF3v::zero, kUp, 0.0f);
    gaContactRecord& fifth = addContact(a, ground, geF3v::zero, kUp, 0.3f);
    filter.classify(set, 0.0f);
    // From third, second, first, fourth, fifth: fifth swaps with third, third with second, first
    // stays ahead of its equal, and second swaps with fourth. Ties therefore depend on the order
    // the previous pass left behind.
    EXPECT_EQ(set.contacts().entries(), (std::vector<gaContactRecord*>{&fifth, &third, &first, &second, &fourth}));
}

// A pair matches whichever body is A, so the entries at 1, 3 and 5 go. The one at 0 is the same
// pair but comes earlier and stays.
TEST_F(gaContactFilterTest, SkipPairBlanksTheEntryAndLaterEntriesOfTheSamePairOnly)
{
    gaRigidBody& a = movingBody({0, 1, 0});
    gaRigidBody& b = movingBody({0, 2, 0});
    gaRigidBody& c = fixedBody();
    gaContactRecord& before = addContact(b, a, geF3v::zero, kUp);
    gaContactRecord& ab = addContact(a, b, geF3v::zero, kUp);
    gaContactRecord& ac = addContact(a, c, geF3v::zero, kUp);
    addContact(b, a, geF3v::zero, kUp);
    gaContactRecord& cb = addContact(c, b, geF3v::zero, kUp);
    addContact(a, b, geF3v::zero, kUp);

    filter.saveList(set);
    // A copy of the pointers, taken before the skip so that it can be compared with the saved
    // list.
    const std::vector<gaContactRecord*> all = set.contacts().entries();
    filter.skipPair(ab, 1, set);
    // Skipped entries become null instead of being erased, so the positions of the others hold
    // while a solver walks the list. Whoever reads the list has to test for null.
    EXPECT_EQ(set.contacts().entries(), (std::vector<gaContactRecord*>{&before, nullptr, &ac, nullptr, &cb, nullptr}));
    EXPECT_EQ(filter.savedList(), all) << "the saved copy keeps every record";
}

} // namespace
