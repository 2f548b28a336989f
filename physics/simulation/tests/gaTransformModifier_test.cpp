// The base drawing-time modifier: the entity's pose between its previous
// and current matrices, as the renderer asks for it.

#include "core/geometry/tests/geExpect.h"
#include "framework/entities/enEntity.h"
#include "physics/simulation/gaTransformModifier.h"
#include "physics/tests/gaPhysicsTest.h"
#include "render/model/wsDxPoseBlend.h"

#include <cmath>

namespace
{

using gaTransformModifierTest = gaPhysicsTest;

TEST_F(gaTransformModifierTest, BlendsFromThePreviousMatrixToTheEntitysCurrentOne)
{
    auto* entity = new enEntity;
    // The blend runs from no turn at the origin to a quarter turn about y at (4, 2, 0).
    geF44m previous = geF44m::identity;
    previous.setPosition({0, 0, 0});
    geF44m current;
    current.setRotation(geF3v::unitY, 1.5707964f);
    current.setPosition({4, 2, 0});
    entity->get3d().transform = current;
    entity->get3d().setInterpolationCallback(std::make_unique<gaTransformModifier>());
    // The entity holds the modifier through the unique_ptr; this pointer only borrows it.
    en3d::InterpolationCallback* modifier = entity->get3d().getInterpolationCallback();

    // Half of the 90 degree turn is 45 degrees, whose sine and cosine are both sqrt(0.5), about
    // 0.7071. Averaging the two matrices entry by entry would give 0.5 instead, and a row too
    // short.
    const float half = std::sqrt(0.5f);
    const struct
    {
        const char* edge;
        float fraction;
        geF3v position;
        geF3v row0;
    } cases[] = {
        {"0: the previous pose", 0.0f, {0, 0, 0}, {1, 0, 0}},
        {"1: the current pose", 1.0f, {4, 2, 0}, current.row(0)},
        {"0.5: halfway, turned by half, unit axes", 0.5f, {2, 1, 0}, {half, 0, half}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        geF44m out;
        // Only the previous matrix is passed in; the current one is taken from the entity.
        modifier->blend(*entity, c.fraction, previous, out);
        expectNear(c.position, out.position());
        expectNear(c.row0, out.row(0), 1e-6f);
        EXPECT_NEAR(out.row(1).length(), 1.0f, 1e-6f);
        geF44m shared;
        // The modifier has to agree with the renderer's own blend exactly, hence a comparison
        // without tolerance.
        wsDxBlendPose(previous, current, c.fraction, shared);
        EXPECT_EQ(out, shared);
    }
}

} // namespace
