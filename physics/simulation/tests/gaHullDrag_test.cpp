// Hull drag on the unit cube: only leading faces push back, quadratically in
// speed, and a spin alone drags the faces that sweep outward.

#include "collision/hulls/moCollisionHulls.h"
#include "collision/hulls/tests/moTestCube.h"
#include "core/geometry/tests/geExpect.h"
#include "physics/simulation/gaHullDrag.h"
#include "physics/tests/gaPhysicsTest.h"

namespace
{

constexpr float kDrag = 2.0f;

class gaHullDragTest : public gaPhysicsTest
{
protected:
    gaHullDragTest()
    {
        body.reset();
        hulls.hull = moConvexHull::clone(*cube);
        hulls.body = &body;
        hulls.hull->setBody(&body);
    }

    // Force and torque after the body's velocities (and pose) changed.
    void drag(const geF3v& velocity, const geF3v& angularVelocity)
    {
        body.velocity = velocity;
        body.angularVelocity = angularVelocity;
        hulls.hull->markDirty();
        gaHullDrag().compute(hulls, force, torque, kDrag);
    }

    std::unique_ptr<moConvexHull> cube = makeUnitCube();
    gaRigidBody body{enName("Crate")};
    moCollisionHulls hulls;
    geF3v force{9, 9, 9};
    geF3v torque{9, 9, 9};
};

TEST_F(gaHullDragTest, MovingAlongAnAxisOnlyTheLeadingFacePushesBackQuadratically)
{
    // The centre of mass in the middle of the cube, so the pushes meet it.
    body.centreOfMassOffset = {0.5f, 0.5f, 0.5f};
    const struct
    {
        const char* edge;
        geF3v velocity;
        geF3v force;
    } cases[] = {
        {"+x at 2 m/s: face x = 1 alone, k·1·2·2", {2, 0, 0}, {-8, 0, 0}},
        {"+x at 4 m/s: four times the force", {4, 0, 0}, {-32, 0, 0}},
        {"-z at 1 m/s: face z = 0 alone", {0, 0, -1}, {0, 0, 2}},
        {"at rest: no face leads", {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        drag(c.velocity, geF3v::zero);
        EXPECT_EQ(force, c.force);
        EXPECT_EQ(torque, geF3v::zero) << "the push goes through the centre of mass";
        EXPECT_LE(dot(force, c.velocity), 0.0f) << "against the motion";
    }
}

TEST_F(gaHullDragTest, ASpinInPlaceDragsTheFacesThatSweepOutward)
{
    // Spinning about y around the corner at the origin: the face x = 1
    // sweeps out along +x and the face z = 0 along -z; the others are in the
    // lee or move along themselves.
    drag(geF3v::zero, {0, 1, 0});
    // x = 1: centre (1, .5, .5), w = (.5, 0, -1), a = .5, F = -k·.5·w
    // z = 0: centre (.5, .5, 0), w = (0, 0, -.5), a = .5, F = -k·.5·w
    EXPECT_EQ(force, (geF3v{-0.5f, 0.0f, 1.5f}));
    EXPECT_EQ(torque, (geF3v{0.75f, -1.5f, 0.25f}));
    EXPECT_LT(torque.y, 0.0f) << "the drag slows the spin";
}

TEST_F(gaHullDragTest, WithoutABodyOrAHullTheOutputsAreZero)
{
    hulls.body = nullptr;
    gaHullDrag().compute(hulls, force, torque, kDrag);
    EXPECT_EQ(force, geF3v::zero);
    EXPECT_EQ(torque, geF3v::zero);

    moCollisionHulls empty;
    empty.body = &body;
    force = torque = {9, 9, 9};
    gaHullDrag().compute(empty, force, torque, kDrag);
    EXPECT_EQ(force, geF3v::zero);
    EXPECT_EQ(torque, geF3v::zero);
}

TEST_F(gaHullDragTest, TheHullFollowsTheBodyBeforeItsFacesAreRead)
{
    // Moved and turned a quarter about y (body x along world -z), moving
    // along world -z: the body's x = 1 face now leads.
    body.position = {5, 0, 5};
    body.centreOfMassOffset = {0.5f, 0.5f, 0.5f};
    body.orientationMatrix.set(0, 0, 1, 0, 1, 0, -1, 0, 0);
    drag({0, 0, -3}, geF3v::zero);
    expectNear(geF3v{0, 0, 18}, force, 1e-5f);
    expectNear(geF3v::zero, torque, 1e-5f);
}

} // namespace
