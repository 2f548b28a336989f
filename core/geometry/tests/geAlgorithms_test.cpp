// 3x3 matrices, scalar-first quaternions, plane intersection, triangle
// area, segment against sphere and the integer-set map.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

#include "core/memory/coMapI2Is.h"
#include "core/geometry/geAlgorithms.h"
#include "core/geometry/geF33m.h"
#include "core/geometry/geF4q.h"
#include "core/geometry/geSegment.h"
#include "core/geometry/tests/geExpect.h"

namespace
{

// The nine values fill the matrix row by row, and the seed reaches just the diagonal. Seed 3 gives
// rows (3, 2, -1), (0.5, -1.5, 4) and (1.5, -2.5, 4) with determinant 19, far from singular.
geF33m someMatrix33(float seed)
{
    geF33m m;
    m.set(seed, 2.0f, -1.0f, 0.5f, seed * 0.5f - 3.0f, 4.0f, 1.5f, -2.5f, 1.0f + seed);
    return m;
}

geF4q unitQuaternion(std::mt19937& random)
{
    // The braces below evaluate the four draws left to right, so one seed gives one sequence of
    // quaternions; as arguments of a function call their order would be unspecified.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    geF4q q{unit(random), unit(random), unit(random), unit(random)};
    const float length = std::sqrt(q.dot(q));
    q.scale(q, 1.0f / length);
    return q;
}

// Several cases first fill the output with 9s or another value that cannot be the answer, so a
// routine that returned without writing it would fail.
const geEdgeCase kAlgorithmEdges[] = {
    {"inverse of a matrix with determinant 1e-7 is the zero matrix",
        []
        {
            geF33m m;
            // The determinant is 1e-7 · 1 · 1, just under geEpsilon (about 1.19e-7), so the matrix
            // counts as singular. The output starts as the identity to show that zero is really
            // written.
            m.setDiagonal(1e-7f, 1.0f, 1.0f);
            geF33m out = geF33m::identity;
            m.inverse(out);
            EXPECT_EQ(geF33m::zero, out);
        }},
    {"geF33m::multiply into an operand equals multiply into a separate result",
        []
        {
            const geF33m a = someMatrix33(1.0f), b = someMatrix33(-2.0f);
            geF33m expected;
            a.multiply(b, expected);
            // Each operand is copied because the product overwrites it. The comparison is exact:
            // reading an element that has already been replaced would change a later sum.
            geF33m intoA = a, intoB = b;
            intoA.multiply(b, intoA);
            a.multiply(intoB, intoB);
            EXPECT_EQ(expected, intoA);
            EXPECT_EQ(expected, intoB);
        }},
    {"geF4q::multiply into an operand equals multiply into a separate result",
        []
        {
            const geF4q p{0.5f, -1.0f, 2.0f, 0.25f}, q{-0.75f, 0.5f, 1.5f, -2.0f};
            geF4q expected;
            p.multiply(expected, q);
            geF4q intoP = p, intoQ = q;
            intoP.multiply(intoP, q);
            p.multiply(intoQ, intoQ);
            EXPECT_EQ(expected, intoP);
            EXPECT_EQ(expected, intoQ);
        }},
    {"slerp of two equal unit quaternions returns q0 for every t",
        []
        {
            const geF4q q{0.5f, 0.5f, 0.5f, 0.5f};
            // q · q is exactly 1, so the angle is zero and the usual division by its sine is
            // impossible. A t of 2, outside [0, 1], must give q0 as well.
            for (float t : {0.0f, 0.3f, 1.0f, 2.0f})
            {
                geF4q out{9.0f, 9.0f, 9.0f, 9.0f};
                geF4q::slerp(out, t, q, q);
                EXPECT_EQ(q, out);
            }
        }},
    {"slerp makes no sign flip: a negative dot product takes the longer arc",
        []
        {
            // 120 degrees apart in quaternion space; the halfway point is their sum.
            const geF4q q0 = geF4q::identity;
            const geF4q q1{-0.5f, 0.0f, 0.8660254f, 0.0f};
            geF4q out;
            // The dot product is -0.5, so both weights are sin 60° / sin 120° = 1 and the result
            // is q0 + q1. Negating q1 first would take the 60 degree arc and end at about (0.866,
            // 0, -0.5, 0) instead.
            geF4q::slerp(out, 0.5f, q0, q1);
            expectNear({0.5f, 0.0f, 0.8660254f, 0.0f}, out, 1e-6f);
        }},
    {"fromMatrix33 of the identity is (1, 0, 0, 0)",
        []
        {
            geF4q q{9.0f, 9.0f, 9.0f, 9.0f};
            q.fromMatrix33(geF33m::identity);
            EXPECT_EQ(geF4q::identity, q);
        }},
    {"fromMatrix33 of diag(-1, 1, -1) takes the Y branch: (0, 0, 1, 0)",
        []
        {
            geF33m halfTurn;
            // The trace is -1, so w² = (1 + trace) / 4 is 0 and w cannot serve as a divisor. The Y
            // diagonal gives y² = (1 + 1 + 1 + 1) / 4 = 1, hence y = 1 in scalar-first order.
            halfTurn.setDiagonal(-1.0f, 1.0f, -1.0f);
            geF4q q;
            q.fromMatrix33(halfTurn);
            EXPECT_EQ((geF4q{0.0f, 0.0f, 1.0f, 0.0f}), q);
        }},
    {"planeIntersectionLine of z = 0 and x = 0 is the Y axis through the origin",
        []
        {
            geF3v point{9.0f, 9.0f, 9.0f}, direction;
            EXPECT_TRUE(planeIntersectionLine(
                {0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, point, direction));
            EXPECT_EQ(geF3v::zero, point);
            // The direction is the cross product of the normals in argument order, (0, 0, 1) × (1,
            // 0, 0) = (0, 1, 0); exchanging the planes would turn it round.
            EXPECT_EQ(geF3v::unitY, direction);
        }},
    {"planeIntersectionLine of parallel planes is false with the point (0, 0, 0)",
        []
        {
            geF3v point{9.0f, 9.0f, 9.0f}, direction;
            EXPECT_FALSE(planeIntersectionLine(
                {0.0f, 1.0f, 0.0f, -2.0f}, {0.0f, 2.0f, 0.0f, 5.0f}, point, direction));
            EXPECT_EQ(geF3v::zero, point);
        }},
    {"triangleArea with an obtuse angle at b still finds a base",
        []
        {
            // The apex a projects outside the edge b -> c, but c projects onto a -> b.
            EXPECT_NEAR(0.5f,
                triangleArea({-2.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), 1e-6f);
        }},
    {"triangleArea of coinciding corners is 0",
        []
        {
            const geF3v p{1.0f, 2.0f, 3.0f};
            // With no edge to serve as a base, the result must be exactly 0; a NaN from dividing
            // by a zero length would fail the comparison.
            EXPECT_EQ(0.0f, triangleArea(p, p, p));
        }},
    {"touchesSphere around a point beyond the end: radius reaching the end touches",
        []
        {
            geSegment segment;
            segment.set(geF3v::zero, {2.0f, 0.0f, 0.0f});
            const geF3v centre{2.5f, 0.0f, 0.0f};
            // The end lies 0.5 from the centre, a squared distance of 0.25. touchesSphere rejects
            // on a strict less-than, so 0.25 touches and 0.24 does not.
            EXPECT_TRUE(segment.touchesSphere(centre, 0.25f));
            EXPECT_FALSE(segment.touchesSphere(centre, 0.24f));
        }},
    {"coMapI2Is answers -1 for a bucket never added to and ignores index n",
        []
        {
            coMapI2Is map;
            map.init(4);
            EXPECT_EQ(-1, map.get(2, 0));
            map.add(4, 11);
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ(-1, map.get(b, 0));
            EXPECT_EQ(-1, map.get(4, 0));
        }},
};

TEST(geAlgorithms, EdgeCasesOfTheRoutines)
{
    runEdgeCases(std::begin(kAlgorithmEdges), std::end(kAlgorithmEdges));
}

TEST(geAlgorithms, InverseTimesMatrixIsIdentity)
{
    const geF33m m = someMatrix33(3.0f);
    geF33m inverse, product;
    m.inverse(inverse);
    m.multiply(inverse, product);
    expectNear(geF33m::identity, product, 1e-5f);
    geF33m inPlace = m;
    inPlace.inverse(inPlace);
    EXPECT_EQ(inverse, inPlace);
}

TEST(geAlgorithms, MatrixTransformsColumnVectors)
{
    geF33m m;
    m.set(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f);
    geF3v v{1.0f, 0.0f, -1.0f};
    // Row 0 gives 1 - 3 = -2, and the other rows likewise; a row-vector product would start with 1
    // - 7 = -6. As v is also the output, its old x and z must survive until the last sum.
    m.transform(v, v);
    EXPECT_EQ((geF3v{-2.0f, -2.0f, -2.0f}), v);
}

TEST(geAlgorithms, AxisAngleRotationIsTheTransposeOfTheQuaternionMatrix)
{
    const geF3v axis = normalised({0.3f, -1.0f, 0.6f});
    const float angle = 1.1f;
    geF33m rotation, fromQuaternion;
    // The angle comes first here, while geF44m::setRotation takes the axis first.
    rotation.setRotation(angle, axis);
    const float s = std::sin(angle / 2.0f);
    geF4q{std::cos(angle / 2.0f), axis.x * s, axis.y * s, axis.z * s}.toMatrix33(fromQuaternion);
    // The indices are swapped on one side: for the same axis and angle the two matrices turn
    // opposite ways, so code that moves between them must transpose.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(rotation.m[i][j], fromQuaternion.m[j][i], 1e-6f);
}

TEST(geAlgorithms, QuaternionMatrixRoundTrip)
{
    std::mt19937 random(5);
    for (int trial = 0; trial < 200; ++trial)
    {
        SCOPED_TRACE(trial);
        geF4q q = unitQuaternion(random);
        if (q.w < 0.0f)
            q.scale(q, -1.0f); // both signs are one rotation
        geF33m m;
        q.toMatrix33(m);
        geF4q back;
        back.fromMatrix33(m);
        // The matrix does not record which of q and -q produced it, so the recovered quaternion is
        // also brought to w >= 0 before comparing component by component.
        if (back.w < 0.0f)
            back.scale(back, -1.0f);
        expectNear(q, back, 2e-5f);
    }
}

TEST(geAlgorithms, HamiltonProductComposesRotations)
{
    // Rotation matrices of a product equal the product of the matrices.
    std::mt19937 random(9);
    for (int trial = 0; trial < 50; ++trial)
    {
        SCOPED_TRACE(trial);
        const geF4q p = unitQuaternion(random), q = unitQuaternion(random);
        geF4q pq;
        p.multiply(pq, q);
        geF33m mp, mq, mpq, product;
        p.toMatrix33(mp);
        q.toMatrix33(mq);
        pq.toMatrix33(mpq);
        // The factors stand in the same order as in p.multiply(pq, q); rotations do not commute in
        // general, so mq times mp would fail.
        mp.multiply(mq, product);
        expectNear(product, mpq, 1e-5f);
    }
}

TEST(geAlgorithms, SlerpEndsAndUnitLength)
{
    std::mt19937 random(3);
    const geF4q q0 = unitQuaternion(random), q1 = unitQuaternion(random);
    geF4q out;
    geF4q::slerp(out, 0.0f, q0, q1);
    expectNear(q0, out, 1e-6f);
    geF4q::slerp(out, 1.0f, q0, q1);
    expectNear(q1, out, 1e-5f);
    geF4q::slerp(out, 0.37f, q0, q1);
    EXPECT_NEAR(1.0f, out.dot(out), 1e-5f);
}

TEST(geAlgorithms, QuaternionAddAndScale)
{
    const geF4q p{1.0f, 2.0f, 3.0f, 4.0f};
    geF4q out;
    p.add(out, {0.5f, -2.0f, 1.0f, 0.0f});
    EXPECT_EQ((geF4q{1.5f, 0.0f, 4.0f, 4.0f}), out);
    geF4q::scaled(out, -2.0f, p);
    EXPECT_EQ((geF4q{-2.0f, -4.0f, -6.0f, -8.0f}), out);
}

TEST(geAlgorithms, PlaneIntersectionPointLiesOnBothPlanes)
{
    std::mt19937 random(13);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int trial = 0; trial < 100; ++trial)
    {
        SCOPED_TRACE(trial);
        // A plane is (n, w) with n · p + w = 0. The normals are not unit length, so the check
        // below divides by n.length() to turn the residue into a distance.
        const geF4v p1{unit(random), unit(random), unit(random), unit(random) * 5.0f};
        const geF4v p2{unit(random), unit(random), unit(random), unit(random) * 5.0f};
        geF3v point, direction;
        ASSERT_TRUE(planeIntersectionLine(p1, p2, point, direction));
        for (const geF4v& plane : {p1, p2})
        {
            const geF3v n{plane.x, plane.y, plane.z};
            EXPECT_NEAR(0.0f, (dot(n, point) + plane.w) / n.length(), 1e-3f);
            EXPECT_NEAR(0.0f, dot(n, direction), 1e-5f);
        }
        EXPECT_NEAR(1.0f, direction.length(), 1e-6f);
    }
}

TEST(geAlgorithms, PlaneIntersectionTiesZeroTheLaterCoordinate)
{
    // The coordinate set to 0 wins only by a strict lead of its squared
    // direction component: a tie with z goes to y or x, a tie of y with x to x.
    struct Case
    {
        const char* name;
        geF4v plane1;
        geF4v plane2;
        int zeroed; // 0 x, 1 y, 2 z
    };
    // The offsets keep the other two coordinates away from 0, so the zeroed one stands out. In the
    // first case x = 0 gives y = -2 and z = 1. In the last the squares are 1, 1 and about 1.002,
    // enough for z to win.
    const Case cases[] = {
        {"all three tie: x", {1.0f, -1.0f, 0.0f, -2.0f}, {0.0f, 1.0f, -1.0f, 3.0f}, 0},      // e = (1, 1, 1)
        {"z ties x above y: x", {1.0f, 0.0f, -1.0f, -2.0f}, {0.0f, 1.0f, 0.0f, 3.0f}, 0},    // e = (1, 0, 1)
        {"z ties y above x: y", {0.0f, 1.0f, -1.0f, -2.0f}, {1.0f, 0.0f, 0.0f, 3.0f}, 1},    // e = (0, -1, -1)
        {"y ties x above z: x", {0.0f, 0.0f, 1.0f, -2.0f}, {1.0f, -1.0f, 0.0f, 3.0f}, 0},    // e = (1, 1, 0)
        {"z leads by a little: z", {1.0f, -1.0f, 0.0f, -2.0f}, {0.0f, 1.001f, -1.0f, 3.0f}, 2}, // e = (1, 1, 1.001)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        geF3v point{9.0f, 9.0f, 9.0f}, direction;
        ASSERT_TRUE(planeIntersectionLine(c.plane1, c.plane2, point, direction));
        const float coordinates[] = {point.x, point.y, point.z};
        for (int i = 0; i < 3; ++i)
        {
            if (i == c.zeroed)
                EXPECT_EQ(coordinates[i], 0.0f) << "coordinate " << i;
            else
                EXPECT_NE(coordinates[i], 0.0f) << "coordinate " << i;
        }
        for (const geF4v& plane : {c.plane1, c.plane2})
            EXPECT_NEAR(plane.x * point.x + plane.y * point.y + plane.z * point.z + plane.w, 0.0f, 1e-5f);
    }
}

TEST(geAlgorithms, TriangleAreaMatchesTheCrossProduct)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-10.0f, 10.0f);
    for (int trial = 0; trial < 100; ++trial)
    {
        SCOPED_TRACE(trial);
        const geF3v a{unit(random), unit(random), unit(random)};
        const geF3v b{unit(random), unit(random), unit(random)};
        const geF3v c{unit(random), unit(random), unit(random)};
        const float expected = cross(b - a, c - a).length() / 2.0f;
        // The tolerance has a relative part for large triangles and a fixed part for slivers: an
        // expected area of 100 allows about 0.0101, one near 0 still allows 0.0001.
        EXPECT_NEAR(expected, triangleArea(a, b, c), expected * 1e-4f + 1e-4f);
    }
}

struct SphereCase
{
    const char* edge;
    geF3v centre;
    float radiusSquared;
    bool touches;
};

TEST(geAlgorithms, SegmentTouchesSphere)
{
    geSegment segment;
    segment.set({0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f});
    EXPECT_EQ(geF3v::unitX, segment.unit);
    EXPECT_EQ((geF3v{4.0f, 0.0f, 0.0f}), segment.direction);
    // Centre (2, 1, 0) has squared distance 5 from the start and lies 2 along the unit direction,
    // so its squared distance from the line is 5 - 4 = 1: radius squared 1 touches, 0.99 does not.
    // Centres past either end are judged by their distance to that end point.
    const SphereCase cases[] = {
        {"centre on the segment", {2.0f, 0.0f, 0.0f}, 0.01f, true},
        {"beside the middle, reaching", {2.0f, 1.0f, 0.0f}, 1.0f, true},
        {"beside the middle, too far", {2.0f, 1.0f, 0.0f}, 0.99f, false},
        {"behind the start, reaching it", {-1.0f, 0.0f, 0.0f}, 1.0f, true},
        {"behind the start, short of it", {-1.0f, 0.0f, 0.0f}, 0.99f, false},
        {"beyond the end, short of it", {5.0f, 0.0f, 0.0f}, 0.99f, false},
        {"beyond the end, diagonally, reaching", {5.0f, 1.0f, 0.0f}, 2.0f, true},
    };
    for (const SphereCase& c : cases)
    {
        SCOPED_TRACE(c.edge);
        EXPECT_EQ(c.touches, segment.touchesSphere(c.centre, c.radiusSquared));
    }
}

TEST(geAlgorithms, MapKeepsValuesPerBucketUntilCleared)
{
    coMapI2Is map;
    map.init(3);
    for (int v = 0; v < 10; ++v)
        map.add(1, v * 7);
    map.add(0, 5);
    map.add(-1, 8);
    EXPECT_EQ(63, map.get(1, 9));
    EXPECT_EQ(-1, map.get(1, 10));
    EXPECT_EQ(-1, map.get(1, -1));
    EXPECT_EQ(5, map.get(0, 0));
    // clear empties the buckets but keeps their number, so add works again without another init.
    map.clear();
    EXPECT_EQ(3, map.bucketCount());
    EXPECT_EQ(-1, map.get(1, 0));
    map.add(2, 4);
    EXPECT_EQ(4, map.get(2, 0));
}

TEST(geAlgorithms, ModulateMultipliesComponentWise)
{
    geF4v colour{0.5f, 1.0f, 0.25f, 2.0f};
    colour.modulate({2.0f, 0.5f, 4.0f, 0.0f});
    EXPECT_EQ((geF4v{1.0f, 0.5f, 1.0f, 0.0f}), colour);
}

} // namespace
