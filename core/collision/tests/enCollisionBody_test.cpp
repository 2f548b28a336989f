// The pose helpers every collision routine shares: the velocity at a point,
// the model origin behind the centre-of-mass offset, and the world axes as
// the orientation's columns.

#include "core/collision/tests/enTestCollisionBody.h"

#include <gtest/gtest.h>

namespace
{

// A quarter turn about y: x goes to -z, z goes to x (columns are the axes).
enTestCollisionBody turnedBody()
{
    enTestCollisionBody body;
    body.orientation.set(0, 0, 1, 0, 1, 0, -1, 0, 0);
    body.position = {10, 0, 0};
    body.centreOfMassOffset = {1, 0, 0};
    return body;
}

TEST(enCollisionBodyTest, VelocityAtAPointAddsTheSpinAboutTheCentreOfMass)
{
    enTestCollisionBody body = turnedBody();
    body.velocity = {1, 0, 0};
    body.angularVelocity = {0, 2, 0};
    // ω × (p − x) with p − x = (0, 0, 1): (2·1 − 0, 0 − 0, 0) = (2, 0, 0).
    EXPECT_EQ(body.velocityAt({10, 0, 1}), (geF3v{3, 0, 0}));
    EXPECT_EQ(body.velocityAt(body.position), body.velocity);
}

TEST(enCollisionBodyTest, ModelOriginLiesBehindTheTurnedOffset)
{
    enTestCollisionBody body = turnedBody();
    // orientation·(1, 0, 0) = (0, 0, -1); origin = (10, 0, 0) − (0, 0, -1).
    EXPECT_EQ(body.modelOrigin(), (geF3v{10, 0, 1}));
    EXPECT_EQ(body.worldAxis(0), (geF3v{0, 0, -1}));
    EXPECT_EQ(body.worldAxis(1), (geF3v{0, 1, 0}));
    EXPECT_EQ(body.worldAxis(2), (geF3v{1, 0, 0}));
}

} // namespace
