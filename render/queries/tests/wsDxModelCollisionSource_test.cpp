// The collision world's view of the resource manager's compiled models.

#include "render/queries/wsDxModelCollisionSource.h"

#include "collision/world/enCollisionWorld.h"
#include "collision/tests/moBspTestTools.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "render/tests/wsDxTestResources.h"

#include <gtest/gtest.h>

namespace
{
// Follows a model from the holder through the source into a collision world, which pins the
// scenery's tree while it uses it.
TEST(wsDxModelCollisionSourceTest, AModelGivesItsCollisionPartsAndTheSceneryStaysPinned)
{
    wsDxTestResources resources;
    wsDxModel scenery;
    scenery.collision = std::make_unique<wsDxModelCollision>();
    scenery.collision->bspTree = std::make_unique<moBspTree>();
    // The model keeps ownership; this pointer only serves to check that the source hands out the
    // same tree and no copy.
    const moBspNode* tree = scenery.collision->bspTree.get();
    wsDxModel wheel;
    wheel.collision = std::make_unique<wsDxModelCollision>();
    wheel.collision->hulls = std::make_unique<moCollisionHulls>();
    wheel.collision->cylinder = std::make_unique<moCylinderTemplate>();
    wsDxModel bare;
    resources.models = {{enName("scenery").getId(), &scenery}, {enName("wheel").getId(), &wheel},
                        {enName("bare").getId(), &bare}};
    wsDxModelCollisionSource source([&]() { return &resources; });

    moModelCollision parts;
    ASSERT_TRUE(source.find(enName("scenery"), parts));
    EXPECT_EQ(parts.bspTree, tree);
    EXPECT_EQ(parts.hulls, nullptr);
    ASSERT_TRUE(source.find(enName("wheel"), parts));
    // The same parts object was filled with the scenery before, so the null shows that find also
    // clears what the new model lacks.
    EXPECT_EQ(parts.bspTree, nullptr);
    EXPECT_EQ(parts.hulls, wheel.collision->hulls.get());
    EXPECT_EQ(parts.cylinder, wheel.collision->cylinder.get());
    // "bare" is a model without collision data and "missing" is no model at all; both count as not
    // found.
    for (const char* name : {"bare", "missing"})
        EXPECT_FALSE(source.find(enName(name), parts)) << name;

    {
        // The inner scope ends the world before the pins are checked again, and before the
        // entities are cleared.
        enCollisionWorld world(&source);
        enEntity* landscape = new enEntity;
        landscape->setName(enName("Landscape"));
        landscape->get3d().setModelName(enName("scenery"));
        world.addModelInstance(landscape, nullptr, 0);
        // Adding the same instance a second time must not pin again, or one release would leave
        // the tree pinned.
        world.addModelInstance(landscape, nullptr, 0);
        EXPECT_EQ(world.bspTreeOf(landscape), tree);
        EXPECT_EQ(resources.pins, (std::map<std::int32_t, int>{{enName("scenery").getId(), 1}})) << "pinned once";
    }
    // The world let go of the tree when it went.
    EXPECT_EQ(resources.pins, (std::map<std::int32_t, int>{{enName("scenery").getId(), 0}}));
    enEntityManager::instance().clear();

    // Without a holder the source finds nothing, pinning has to pass quietly, and the generation
    // reads as uncounted.
    wsDxModelCollisionSource without([]() { return nullptr; });
    EXPECT_FALSE(without.find(enName("scenery"), parts));
    without.pin(enName("scenery"));
    EXPECT_EQ(without.generation(), moModelCollisionSource::kUncounted);
}

TEST(wsDxModelCollisionSourceTest, TheGenerationIsTheHoldersOfTheMoment)
{
    wsDxTestResources first;
    wsDxTestResources second;
    wsDxTestResources* holder = &first;
    // The lambda captures holder by reference, so assigning another holder below changes what the
    // source sees on its next call. A source that kept the first pointer would go on answering 7
    // instead of 9.
    wsDxModelCollisionSource source([&]() { return holder; });
    EXPECT_EQ(source.generation(), moModelCollisionSource::kUncounted) << "a holder that does not count";
    first.generation = 7;
    second.generation = 9;
    EXPECT_EQ(source.generation(), 7u);
    holder = &second;
    EXPECT_EQ(source.generation(), 9u);
    holder = nullptr;
    EXPECT_EQ(source.generation(), moModelCollisionSource::kUncounted);
}
} // namespace
