// Vectors, 4x4 matrices, the scalar-last quaternion form and the point
// array: the edge cases that callers rely on, and a few oracles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>

#include "core/geometry/geF2v.h"
#include "core/geometry/geF3vArray.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geQuaternionXyzw.h"
#include "core/geometry/geTolerances.h"
#include "core/geometry/tests/geExpect.h"

namespace
{

constexpr float kPi = 3.14159265f;

geF44m matrixWithRows(const geF3v& r0, const geF3v& r1, const geF3v& r2, const geF3v& pos)
{
    geF44m m = geF44m::identity;
    m.setRow(0, r0);
    m.setRow(1, r1);
    m.setRow(2, r2);
    m.setPosition(pos);
    return m;
}

// The 16 elements are all distinct and the fourth column is not (0, 0, 0, 1), so a dropped term or
// a swapped index shows up in a product. With seed 1 they run from -1 to 4.55.
geF44m someMatrix(float seed)
{
    geF44m m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = seed + static_cast<float>(i * 4 + j) * 0.37f - 2.0f;
    return m;
}

void expectOrthonormalRightHanded(const geF44m& m)
{
    const geF3v r0 = m.row(0), r1 = m.row(1), r2 = m.row(2);
    EXPECT_NEAR(1.0f, r0.length(), 1e-6f);
    EXPECT_NEAR(1.0f, r1.length(), 1e-6f);
    EXPECT_NEAR(1.0f, r2.length(), 1e-6f);
    EXPECT_NEAR(0.0f, dot(r0, r1), 1e-6f);
    EXPECT_NEAR(0.0f, dot(r1, r2), 1e-6f);
    EXPECT_NEAR(0.0f, dot(r0, r2), 1e-6f);
    // Lengths and dot products alone would also pass a mirrored set; r0 × r1 must be r2 and not
    // -r2.
    expectNear(r2, cross(r0, r1));
}

// out = a, out = b and out = a = b give what a separate out gets.
void expectAliasingHarmless(
    void (*product)(const geF44m&, const geF44m&, geF44m&), const geF44m& a, const geF44m& b)
{
    geF44m expected, expectedSquare;
    product(a, b, expected);
    product(a, a, expectedSquare);
    geF44m intoA = a, intoB = b, square = a;
    product(intoA, b, intoA);
    product(a, intoB, intoB);
    product(square, square, square);
    EXPECT_EQ(expected, intoA);
    EXPECT_EQ(expected, intoB);
    EXPECT_EQ(expectedSquare, square);
}

void expectOrthonormaliseLeavesAlone(geF44m m, bool expectedResult)
{
    const geF44m before = m;
    EXPECT_EQ(expectedResult, m.orthonormalise());
    EXPECT_EQ(before, m);
}

const geEdgeCase kValueTypeEdges[] = {
    {"normalising the zero vector gives the zero vector",
        []
        {
            geF3v v{0.0f, 0.0f, 0.0f};
            v.normalise(v);
            EXPECT_EQ(geF3v::zero, v);
        }},
    {"a squared length of exactly 2^-23 counts as zero, just above it does not",
        []
        {
            geF3v out{9.0f, 9.0f, 9.0f};
            geF3v{0x1p-12f, 0x1p-12f, 0.0f}.normalise(out); // 2^-24 + 2^-24
            EXPECT_EQ(geF3v::zero, out);
            geF3v{0x1p-11f, 0.0f, 0.0f}.normalise(out);
            EXPECT_EQ(geF3v::unitX, out);
        }},
    {"normalize2d keeps (0.6, 0.8) and any near-unit vector exactly",
        []
        {
            geF2v v{0.6f, 0.8f};
            // 0.6f and 0.8f are rounded, so their squared length need not be exactly 1; inside the
            // unit tolerance the vector is passed through, since a division could change the last
            // bit.
            normalize2d(v, v);
            EXPECT_EQ(0.6f, v.x);
            EXPECT_EQ(0.8f, v.y);
            geF2v nearUnit{1.0000005f, 0.0f}; // squared length within the unit tolerance
            geF2v out;
            normalize2d(nearUnit, out);
            EXPECT_EQ(1.0000005f, out.x);
        }},
    {"normalize2d of a tiny vector is zero, of a long one is unit",
        []
        {
            geF2v out{5.0f, 5.0f};
            // The squared length 2^-26 is below geEpsilon, so the result is zero. For (3, 4) the
            // division by 5 really happens, hence EXPECT_FLOAT_EQ, which allows 4 units in the
            // last place.
            normalize2d({0x1p-13f, 0.0f}, out);
            EXPECT_EQ(0.0f, out.x);
            EXPECT_EQ(0.0f, out.y);
            normalize2d({3.0f, 4.0f}, out);
            EXPECT_FLOAT_EQ(0.6f, out.x);
            EXPECT_FLOAT_EQ(0.8f, out.y);
        }},
    {"a geF4v copy keeps a fourth word that holds an integer bit pattern",
        []
        {
            const uint32_t pattern = 0x7F800001u; // a signalling NaN if read as a float
            geF4v v{1.0f, 2.0f, 3.0f, 0.0f};
            // memcpy moves the bits without a float load. Loading and storing a signalling NaN as
            // a float can set its quiet bit, giving 0x7FC00001. A NaN also compares unequal to
            // itself, so the words are read back and compared as integers.
            std::memcpy(&v.w, &pattern, sizeof pattern);
            geF4v copy = v;
            geF4v copied;
            copied.copyFrom(v);
            uint32_t a = 0, b = 0;
            std::memcpy(&a, &copy.w, sizeof a);
            std::memcpy(&b, &copied.w, sizeof b);
            EXPECT_EQ(pattern, a);
            EXPECT_EQ(pattern, b);
        }},
    {"setXYZW takes a point's three values and the fourth apart, over every old value",
        []
        {
            geF4v v{9.0f, 9.0f, 9.0f, 9.0f};
            v.setXYZW({1.5f, -2.0f, 3.25f}, 1.0f);
            EXPECT_EQ((geF4v{1.5f, -2.0f, 3.25f, 1.0f}), v);
            v.setXYZW(geF3v::unitZ, 0.0f);
            EXPECT_EQ((geF4v{0.0f, 0.0f, 1.0f, 0.0f}), v);
        }},
    {"transposed swaps rows and columns, also in place, and turns a rotation back",
        []
        {
            geF33m m;
            m.set(1, 2, 3, 4, 5, 6, 7, 8, 9);
            geF33m t;
            m.transposed(t);
            geF33m expected;
            expected.set(1, 4, 7, 2, 5, 8, 3, 6, 9);
            EXPECT_EQ(expected, t);
            // In place, mirrored elements have to be exchanged: writing 4 to [0][1] and then
            // reading it for [1][0] would lose the 2.
            m.transposed(m);
            EXPECT_EQ(expected, m);
            geF33m turn;
            turn.setRotation(0.7f, geF3v::unitY);
            geF33m back;
            turn.transposed(back);
            geF33m product;
            turn.multiply(back, product);
            expectNear(geF33m::identity, product);
        }},
    {"mul with out equal to a or to b equals mul into a separate matrix",
        []
        {
            expectAliasingHarmless(geF44m::mul, someMatrix(0.5f), someMatrix(-1.25f));
        }},
    {"mulOrientation with out equal to a or to b equals a separate out, keeping a's row 3",
        []
        {
            const geF44m a = someMatrix(0.75f), b = someMatrix(2.0f);
            expectAliasingHarmless(geF44m::mulOrientation, a, b);
            geF44m expected;
            geF44m::mulOrientation(a, b, expected);
            // Row 3 of the result is a's, and so is the fourth element of rows 0 to 2. Row 3 of b
            // still takes part, multiplied by a's fourth column, which is 0 in those rows of an
            // affine matrix but not here.
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(a.m[3][j], expected.m[3][j]);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(a.m[i][3], expected.m[i][3]);
            // The fourth term of each sum is included.
            EXPECT_EQ(a.m[1][0] * b.m[0][2] + a.m[1][1] * b.m[1][2] + a.m[1][2] * b.m[2][2] +
                          a.m[1][3] * b.m[3][2],
                expected.m[1][2]);
        }},
    {"orthonormalise leaves perpendicular rows of other lengths unchanged",
        []
        {
            // The rows are perpendicular but have lengths 2, 0.5 and 3, and they stay so: a true
            // result does not promise unit rows.
            expectOrthonormaliseLeavesAlone(matrixWithRows({2.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f},
                                                {0.0f, 0.0f, 3.0f}, {1.0f, 2.0f, 3.0f}),
                true);
        }},
    {"orthonormalise of three equal rows is false and changes nothing",
        []
        {
            // Equal rows span a single line, so no perpendicular set can be built from them. The
            // false result comes with an untouched matrix, position included.
            expectOrthonormaliseLeavesAlone(matrixWithRows({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f},
                                                {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}),
                false);
        }},
    {"orthonormalise keeps row 1 when rows 0 and 1 are the most nearly perpendicular",
        []
        {
            geF44m m = matrixWithRows(
                {1.0f, 0.0f, 0.1f}, {0.0f, 2.0f, 0.0f}, {0.3f, 0.1f, 1.0f}, {7.0f, 8.0f, 9.0f});
            m.m[0][3] = 0.25f; // fourth column is not touched
            EXPECT_TRUE(m.orthonormalise());
            EXPECT_EQ(geF3v::unitY, m.row(1));
            // The dot products were 0 for rows 0 and 1, 0.2 for rows 1 and 2, and 0.4 for rows 0
            // and 2. Row 2 is therefore rebuilt as row 0 × row 1 = (1, 0, 0.1) × (0, 2, 0) =
            // (-0.2, 0, 2), normalised.
            expectNear(normalised({-0.1f, 0.0f, 1.0f}), m.row(2));
            expectOrthonormalRightHanded(m);
            EXPECT_EQ(0.25f, m.m[0][3]);
            EXPECT_EQ((geF3v{7.0f, 8.0f, 9.0f}), m.position());
        }},
    {"orthonormalise keeps row 2 when rows 1 and 2 are the most nearly perpendicular",
        []
        {
            // Rows 1 and 2 have dot product 0.05, against 0.3 for rows 0 and 2 and 1.015 for rows
            // 0 and 1. Row 2 is kept and row 1 moves slightly, while row 0, which began near Y,
            // ends close to X.
            geF44m m = matrixWithRows(
                {0.2f, 1.0f, 0.3f}, {0.0f, 1.0f, 0.05f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
            EXPECT_TRUE(m.orthonormalise());
            EXPECT_EQ(geF3v::unitZ, m.row(2));
            expectOrthonormalRightHanded(m);
            EXPECT_GT(m.m[1][1], 0.99f);
        }},
    {"invertAffineMatrix44 of a matrix whose row 0 is zero gives the identity",
        []
        {
            geF44m m = someMatrix(1.0f);
            m.setRow(0, geF3v::zero);
            geF44m out = someMatrix(3.0f);
            invertAffineMatrix44(m, out);
            EXPECT_EQ(geF44m::identity, out);
        }},
    {"buildLookAtMatrix44 with the eye on the target or up along the view gives the identity",
        []
        {
            geF44m out = someMatrix(1.0f);
            buildLookAtMatrix44({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, geF3v::unitY, out);
            EXPECT_EQ(geF44m::identity, out);
            // The first call left the identity in out, so it is refilled; otherwise a second call
            // that wrote nothing would pass. Here the view direction is (0, 5, 0), parallel to up,
            // and their cross product gives no side axis.
            out = someMatrix(1.0f);
            buildLookAtMatrix44({1.0f, 2.0f, 3.0f}, {1.0f, 7.0f, 3.0f}, geF3v::unitY, out);
            EXPECT_EQ(geF44m::identity, out);
        }},
    {"quaternionFromTo of equal directions is (0, 0, 0, 1)",
        []
        {
            geF4v q{5.0f, 5.0f, 5.0f, 5.0f};
            quaternionFromTo(geF3v::unitY, geF3v::unitY, q);
            EXPECT_EQ((geF4v{0.0f, 0.0f, 0.0f, 1.0f}), q);
        }},
    {"quaternionFromTo from (0, -1, 0) to (0, 1, 0) is (0, 0, -1, 0)",
        []
        {
            geF4v q{5.0f, 5.0f, 5.0f, 5.0f};
            // A half turn has w = cos 90° = 0. Its axis is to × X = (0, 1, 0) × (1, 0, 0) = (0, 0,
            // -1); the sign follows from the order of the product.
            quaternionFromTo({0.0f, -1.0f, 0.0f}, geF3v::unitY, q);
            EXPECT_EQ((geF4v{0.0f, 0.0f, -1.0f, 0.0f}), q);
        }},
    {"quaternionFromTo from (0, 0, -1) to (0, 0, 1) takes the first axis, to x X: (0, 1, 0, 0)",
        []
        {
            geF4v q{5.0f, 5.0f, 5.0f, 5.0f};
            quaternionFromTo({0.0f, 0.0f, -1.0f}, geF3v::unitZ, q);
            EXPECT_EQ((geF4v{0.0f, 1.0f, 0.0f, 0.0f}), q);
        }},
    {"quaternionFromTo from (-1, 0, 0) to (1, 0, 0) falls to the second axis: (0, 0, 1, 0)",
        []
        {
            geF4v q{5.0f, 5.0f, 5.0f, 5.0f};
            // to × X is zero here, so the axis comes from to × Y = (1, 0, 0) × (0, 1, 0) = (0, 0,
            // 1).
            quaternionFromTo({-1.0f, 0.0f, 0.0f}, geF3v::unitX, q);
            EXPECT_EQ((geF4v{0.0f, 0.0f, 1.0f, 0.0f}), q);
        }},
    {"quaternionFromTo of opposite directions is a unit half turn whatever out held",
        []
        {
            const geF3v to = normalised({0.3f, -0.4f, 0.866f});
            geF4v q{100.0f, -7.0f, 3.0f, 42.0f};
            quaternionFromTo(-to, to, q);
            EXPECT_NEAR(1.0f, q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1e-6f);
            EXPECT_EQ(0.0f, q.w);
            geF44m m;
            quaternionToMatrix44(q, m);
            geF3v turned;
            transformPointMatrix44(m, -to, turned);
            expectNear(to, turned, 1e-5f);
        }},
    {"find with a first index above the end index is false",
        []
        {
            geF3vArray points;
            points.append({1.0f, 1.0f, 1.0f});
            points.append({2.0f, 2.0f, 2.0f});
            int index = 77;
            // A failed find leaves the index as it was, so the return value has to be tested
            // before the index is used.
            EXPECT_FALSE(points.find({1.0f, 1.0f, 1.0f}, 2, 1, index));
            EXPECT_EQ(77, index);
        }},
    {"bounds of an empty array are two zero corners",
        []
        {
            geF3vArray points;
            geF3v lo{1.0f, 1.0f, 1.0f}, hi{2.0f, 2.0f, 2.0f};
            points.bounds(lo, hi);
            EXPECT_EQ(geF3v::zero, lo);
            EXPECT_EQ(geF3v::zero, hi);
        }},
};

TEST(geValueTypes, EdgeCasesOfTheConventions)
{
    runEdgeCases(std::begin(kValueTypeEdges), std::end(kValueTypeEdges));
}

TEST(geValueTypes, NamedConstants)
{
    EXPECT_EQ(1.1920929e-7f, geEpsilon);
    EXPECT_EQ(1.1920929e-6f, geUnitTolerance);
    EXPECT_EQ(0.9999999f, geNearOne);
    EXPECT_EQ((geF3v{1.0f, 0.0f, 0.0f}), geF3v::unitX);
    EXPECT_EQ((geF3v{0.0f, 1.0f, 0.0f}), geF3v::unitY);
    EXPECT_EQ((geF3v{0.0f, 0.0f, 1.0f}), geF3v::unitZ);
    EXPECT_EQ(1.0f, geF44m::identity.m[3][3]);
    EXPECT_EQ(0.0f, geF44m::identity.m[3][0]);
    EXPECT_EQ(1.0f, geF44m::identity.m[1][1]);
    EXPECT_EQ(0.0f, geF44m::identity.m[1][0]);
}

TEST(geValueTypes, RowVectorsTakeThePositionFromRow3)
{
    geF44m m = geF44m::identity;
    m.setRotation(geF3v::unitZ, kPi / 2.0f);
    m.setPosition({10.0f, 20.0f, 30.0f});
    geF3v p{1.0f, 0.0f, 0.0f};
    transformPointMatrix44(m, p, p);
    // Under p' = p·M the rotation turns by -90 degrees about Z.
    expectNear({10.0f, 19.0f, 30.0f}, p);
    EXPECT_EQ(0.0f, m.m[0][3]);
    EXPECT_EQ(1.0f, m.m[3][3]);
}

TEST(geValueTypes, ProductAppliesTheLeftMatrixFirst)
{
    geF44m turn = geF44m::identity, move = geF44m::identity, both;
    turn.setRotation(geF3v::unitZ, kPi / 2.0f);
    move.setPosition({5.0f, 0.0f, 0.0f});
    // (1, 0, 0) turns to (0, -1, 0) and then moves to (5, -1, 0). The other order would move to
    // (6, 0, 0) first and end at (0, -6, 0).
    geF44m::mul(turn, move, both);
    geF3v p;
    transformPointMatrix44(both, geF3v::unitX, p);
    expectNear({5.0f, -1.0f, 0.0f}, p);
}

TEST(geValueTypes, ScaleWritesColumnsZeroToTwoOnly)
{
    const geF44m m = someMatrix(1.0f);
    geF44m out = someMatrix(-5.0f);
    const geF44m before = out;
    geF44m::scale(m, 2.0f, out);
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(2.0f * m.m[i][j], out.m[i][j]);
        // The fourth column keeps what out held before, not what m holds, so a caller with a fresh
        // output must fill it. Row 3 is scaled along with the others, position included.
        EXPECT_EQ(before.m[i][3], out.m[i][3]);
    }
}

TEST(geValueTypes, InvertAffineUndoesRotationScaleAndTranslation)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int trial = 0; trial < 50; ++trial)
    {
        SCOPED_TRACE(trial);
        geF44m m;
        // The + 2 keeps the z of the axis at 1 or more, so it cannot be too short to normalise.
        m.setRotation(
            normalised({unit(random), unit(random), unit(random) + 2.0f}), unit(random) * 3.0f);
        geF44m::scale(m, 1.5f + unit(random), m);
        // The position is set after the scaling because scale multiplies row 3 as well.
        m.setPosition({unit(random) * 10.0f, unit(random) * 10.0f, unit(random) * 10.0f});
        geF44m inverse, product;
        invertAffineMatrix44(m, inverse);
        geF44m::mul(m, inverse, product);
        expectNear(geF44m::identity, product, 1e-4f);
        geF44m inPlace = m;
        invertAffineMatrix44(inPlace, inPlace);
        EXPECT_EQ(inverse, inPlace);
    }
}

TEST(geValueTypes, LookAtPointsRow2AtTheTarget)
{
    const geF3v eye{1.0f, 2.0f, 3.0f}, target{4.0f, 2.0f, -1.0f};
    geF44m out;
    // The up vector is not perpendicular to the view direction (0.6, 0, -0.8); row 1 becomes a
    // perpendicular near it, which is why the check on m[1][1] is just a lower bound.
    buildLookAtMatrix44(eye, target, {0.1f, 1.0f, 0.0f}, out);
    expectOrthonormalRightHanded(out);
    expectNear(normalised(target - eye), out.row(2));
    EXPECT_GT(out.m[1][1], 0.9f);
    EXPECT_EQ(eye, out.position());
    EXPECT_EQ(0.0f, out.m[2][3]);
}

TEST(geValueTypes, PerpendicularUnitRemovesTheAxisComponent)
{
    geF3v out;
    // The axis has length 2, so the part to remove is (8 / 4) · (0, 2, 0) = (0, 4, 0), leaving (3,
    // 0, 0). In the second call nothing is left, and the result is zero, not a unit vector.
    perpendicularUnit({3.0f, 4.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, out);
    EXPECT_EQ(geF3v::unitX, out);
    perpendicularUnit({0.0f, 4.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, out);
    EXPECT_EQ(geF3v::zero, out);
}

TEST(geValueTypes, QuaternionFromToTurnsFromIntoTo)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int trial = 0; trial < 100; ++trial)
    {
        SCOPED_TRACE(trial);
        const geF3v from = normalised({unit(random), unit(random), unit(random)});
        const geF3v to = normalised({unit(random), unit(random), unit(random)});
        geF4v q;
        // quaternionFromTo expects unit directions, hence the normalising above. The check then
        // goes through the matrix, so it ties the quaternion, the matrix and the row-vector
        // transform to one convention.
        quaternionFromTo(from, to, q);
        geF44m m;
        quaternionToMatrix44(q, m);
        geF3v turned;
        transformPointMatrix44(m, from, turned);
        expectNear(to, turned, 2e-5f);
        EXPECT_EQ(1.0f, m.m[3][3]);
        EXPECT_EQ(0.0f, m.m[3][0]);
    }
}

TEST(geValueTypes, QuaternionMatrixMatchesAxisAngleRotation)
{
    const geF3v axis = normalised({1.0f, 2.0f, -0.5f});
    const float angle = 0.7f;
    const float s = std::sin(angle / 2.0f);
    geF44m fromAxis, fromQuaternion;
    fromAxis.setRotation(axis, angle);
    quaternionToMatrix44(
        {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)}, fromQuaternion);
    // The comparison is exact, so setRotation and quaternionToMatrix44 must keep to matching
    // arithmetic; a reordering in one of them can break it. Unlike geF33m and geF4q, these two
    // turn the same way.
    EXPECT_EQ(fromAxis, fromQuaternion);
}

TEST(geValueTypes, NormaliseQuaternion)
{
    geF4v q{0.0f, 3.0f, 0.0f, 4.0f};
    normaliseQuaternion(q, q);
    expectNear({0.0f, 0.6f, 0.0f, 0.8f}, q);
    normaliseQuaternion({0x1p-13f, 0.0f, 0.0f, 0.0f}, q);
    EXPECT_EQ((geF4v{0.0f, 0.0f, 0.0f, 0.0f}), q);
    geF4v identity;
    setIdentityQuaternion(identity);
    EXPECT_EQ((geF4v{0.0f, 0.0f, 0.0f, 1.0f}), identity);
}

class geF3vArrayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Points 0 and 2 are equal, which the find test uses to tell the first match from a later
        // one.
        for (const geF3v& p : {geF3v{1.0f, 5.0f, -2.0f}, geF3v{-3.0f, 0.0f, 4.0f},
                 geF3v{1.0f, 5.0f, -2.0f}, geF3v{2.0f, -6.0f, 0.5f}})
            points.append(p);
    }
    geF3vArray points;
};

TEST_F(geF3vArrayTest, BoundsCoverEveryPoint)
{
    geF3v lo, hi;
    points.bounds(lo, hi);
    // Each axis is bounded on its own: -3 comes from point 1, -6 from point 3 and -2 from points 0
    // and 2, so the corner is not itself a point of the array.
    EXPECT_EQ((geF3v{-3.0f, -6.0f, -2.0f}), lo);
    EXPECT_EQ((geF3v{2.0f, 5.0f, 4.0f}), hi);
}

TEST_F(geF3vArrayTest, FindScansTheClampedRange)
{
    int index = -1;
    EXPECT_TRUE(points.find({1.0f, 5.0f, -2.0f}, -5, 100, index));
    EXPECT_EQ(0, index);
    EXPECT_TRUE(points.find({1.0f, 5.0f, -2.0f}, 1, 4, index));
    EXPECT_EQ(2, index);
    // The end index is exclusive: the match at 2 is outside [1, 2). In the first search, -5 and
    // 100 are clamped to 0 and 4.
    EXPECT_FALSE(points.find({1.0f, 5.0f, -2.0f}, 1, 2, index));
    EXPECT_FALSE(points.find({1.0f, 5.0f, -2.0f}, 3, 100, index));
    EXPECT_FALSE(points.find({7.0f, 7.0f, 7.0f}, 0, 4, index));
}

TEST_F(geF3vArrayTest, RotateXTurnsYTowardsZ)
{
    // The angle is in degrees, unlike the radians of setRotation. (y, z) becomes (-z, y): (5, -2)
    // gives (2, 5) and (0, 4) gives (-4, 0).
    points.rotateX(90.0f);
    expectNear({1.0f, 2.0f, 5.0f}, points[0], 1e-5f);
    expectNear({-3.0f, -4.0f, 0.0f}, points[1], 1e-5f);
}

} // namespace

#include "core/tests/enLogCapture.h"

namespace
{

TEST(geF3vArrayDump, WritesSizeCapacityAndOneIndentedLinePerPoint)
{
    geF3vArray points;
    // dump prints the capacity, so it is fixed here; otherwise the text would depend on how append
    // grows the array.
    points.reserve(4);
    points.append({1.0f, -2.5f, 0.125f});
    points.append({10.0f, 0.0f, 3.333f});
    enLogCapture log;
    points.dump();
    points.dump("Frame");
    // 0.125 lies exactly between two hundredths and prints as 0.12, the even digit. A title passed
    // to dump replaces the default geF3v.
    EXPECT_EQ("geF3v(Size 2 Capacity 4)\n{\n"
              "   0 [1.00 -2.50 0.12]\n"
              "   1 [10.00 0.00 3.33]\n"
              "}\n"
              "Frame(Size 2 Capacity 4)\n{\n"
              "   0 [1.00 -2.50 0.12]\n"
              "   1 [10.00 0.00 3.33]\n"
              "}\n",
        log.text());
    EXPECT_EQ(0, enLog::indent);
}

} // namespace
