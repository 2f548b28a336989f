/*
 * Checks how a model instance gets its world matrix for a frame. SetUp has the instance remember a
 * pose at x = 0 and then moves the entity to x = 10, so each test starts with two different poses
 * to blend. The tests then call interpolate with a fraction and compare the world with the plain
 * blend, with a callback's pose or with the current matrix.
 */
#include "render/model/wsDxModelInstance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "render/model/wsDxPoseBlend.h"

namespace
{
bool same(const geF44m& a, const geF44m& b)
{
    // Compares bit for bit, so even 0 and -0 differ; both sides must come from the same
    // computation.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Gives a fixed pose and keeps what it was asked with.
class FixedPose final : public en3d::InterpolationCallback
{
public:
    void blend(enEntity&, float fraction, const geF44m& previous, geF44m& out) override
    {
        askedFraction = fraction;
        askedPrevious = previous;
        out = geF44m::identity;
        out.setPosition(geF3v(9.0f, 9.0f, 9.0f));
    }

    float askedFraction = -1.0f;
    geF44m askedPrevious;
};

class ModelInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        entity = new enEntity(); // the manager deletes it
        geF44m before = geF44m::identity;
        before.setPosition(geF3v(0.0f, 0.0f, 0.0f));
        entity->get3d().transform = before;
        // Must come before the second transform is set, or both ends of the blend would be equal.
        instance.rememberPose(*entity);
        geF44m now = geF44m::identity;
        now.setPosition(geF3v(10.0f, 0.0f, 0.0f));
        entity->get3d().transform = now;
    }

    void TearDown() override
    {
        entity->kill();
        enEntityManager::instance().clear();
    }

    en3d& part() { return entity->get3d(); }

    enEntity* entity = nullptr;
    wsDxModelInstance instance{true};
};

TEST_F(ModelInstance, StartsWithItsDrawFlags)
{
    EXPECT_EQ(instance.depthTest, 1);
    EXPECT_EQ(instance.depthWrite, 1);
    EXPECT_EQ(instance.fogAllowed, 1);
    EXPECT_EQ(wsDxModelInstance(false).fogAllowed, 0);
    EXPECT_TRUE(same(wsDxModelInstance(false).previousPose, geF44m::identity));
}

TEST_F(ModelInstance, BlendsFromTheRememberedPose)
{
    instance.interpolate(*entity, 0.25f);
    geF44m expected;
    wsDxBlendPose(instance.previousPose, part().getMatrix(), 0.25f, expected);
    EXPECT_TRUE(same(instance.world, expected));
    // From x = 0 to x = 10 at a fraction of 0.25 gives 2.5.
    EXPECT_FLOAT_EQ(instance.world.row(3).x, 2.5f);
}

TEST_F(ModelInstance, ACallbackReplacesTheBlend)
{
    auto callback = std::make_unique<FixedPose>();
    // Taken before the move, since the unique_ptr is empty afterwards; the part keeps the object
    // alive.
    FixedPose* probe = callback.get();
    part().setInterpolationCallback(std::move(callback));
    instance.interpolate(*entity, 0.5f);
    EXPECT_EQ(instance.world.row(3), geF3v(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(probe->askedFraction, 0.5f);
    EXPECT_TRUE(same(probe->askedPrevious, instance.previousPose));
}

TEST_F(ModelInstance, WithoutBlendingTheWorldIsTheCurrentMatrixEvenWithACallback)
{
    part().setInterpolationCallback(std::make_unique<FixedPose>());
    // With the flag off the callback must not be asked; its pose at (9, 9, 9) would show in the
    // world.
    part().flags &= ~en3d::kInterpolated;
    instance.interpolate(*entity, 0.5f);
    EXPECT_TRUE(same(instance.world, part().getMatrix()));
}
} // namespace
