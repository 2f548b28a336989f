/*
 * Checks how the matrix of a 2D part is blended between the pose of the last step and the current
 * one. Each test gives the transform a previous pose, through rememberPose or the constructor,
 * sets the part's matrix and computes at a fraction t. The fixture makes a fresh entity for each
 * test and empties the entity manager afterwards.
 */
#include "render/frame/wsDx2dTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

namespace
{
void expectRowsNear(const geF44m& actual, const geF44m& expected)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "row " << r << " column " << c;
}

geF44m turned(float angle, const geF3v& position, float scale = 1.0f)
{
    geF44m m = geF44m::identity;
    m.setRotation(geF3v::unitY, angle);
    // Scales the three axis rows alone; the position stays as given.
    for (int i = 0; i < 3; ++i)
        m.setRow(i, m.row(i) * scale);
    m.setPosition(position);
    return m;
}

class TwoDTransform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        entity = new enEntity();
        entity->set2d(std::make_unique<en2d>());
    }
    void TearDown() override
    {
        entity->kill();
        enEntityManager::instance().clear();
    }
    en2d& part() { return *entity->get2d(); }

    enEntity* entity = nullptr;
};

TEST_F(TwoDTransform, EndsOfTheStepGiveThePosesAndTheMiddleBlends)
{
    const geF44m before = turned(0.2f, {1.0f, 2.0f, 3.0f});
    const geF44m after = turned(0.8f, {3.0f, 2.0f, 7.0f});
    part().matrix = before;
    wsDx2dTransform transform;
    transform.rememberPose(*entity);
    EXPECT_EQ(transform.previous(), before);
    part().matrix = after;

    geF44m out;
    transform.compute(*entity, 0.0f, out);
    expectRowsNear(out, before);
    transform.compute(*entity, 1.0f, out);
    expectRowsNear(out, after);
    transform.compute(*entity, 0.5f, out);
    EXPECT_NEAR(out.m[3][0], 2.0f, 1e-6f);
    EXPECT_NEAR(out.m[3][2], 5.0f, 1e-6f);
    // Averaging the matrices element by element would shorten this row to cos 0.3, about 0.955, as
    // the poses lie 0.6 apart; unit length rules that out.
    EXPECT_NEAR(out.row(0).length(), 1.0f, 1e-6f);
    EXPECT_NEAR(dot(out.row(0), out.row(2)), 0.0f, 1e-6f);
    expectRowsNear(out, turned(0.5f, {2.0f, 2.0f, 5.0f}));
}

TEST_F(TwoDTransform, ScaleComesFromTheXRowAndHandednessIsKept)
{
    wsDx2dTransform transform(turned(0.0f, {}, 2.0f));
    part().matrix = turned(0.4f, {}, 2.0f);
    geF44m out;
    transform.compute(*entity, 0.3f, out);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out.row(i).length(), 2.0f, 1e-5f) << "row " << i;

    // A mirrored pose: x against y cross z stays mirrored.
    geF44m mirrored = geF44m::identity;
    mirrored.setRow(0, {-1.0f, 0.0f, 0.0f});
    wsDx2dTransform flipped(mirrored);
    part().matrix = mirrored;
    flipped.compute(*entity, 0.5f, out);
    // An x axis rebuilt as y cross z would come out as +1 here, so the sign has to be carried over
    // from the poses.
    EXPECT_EQ(out.row(0), (geF3v{-1.0f, 0.0f, 0.0f}));
}

TEST_F(TwoDTransform, WithoutInterpolationTheCurrentMatrixExactly)
{
    // The previous pose is far from the current one, so a trace of blending at 0.37 would break
    // the exact comparison.
    wsDx2dTransform transform(turned(1.0f, {5.0f, 5.0f, 5.0f}));
    geF44m skewed = geF44m::identity;
    skewed.m[0][1] = 0.25f; // not orthonormal: a blend would change it
    part().matrix = skewed;
    part().flags = static_cast<std::uint8_t>(part().flags & ~en2d::kInterpolated);
    geF44m out;
    transform.compute(*entity, 0.37f, out);
    EXPECT_EQ(out, skewed);
}
} // namespace
