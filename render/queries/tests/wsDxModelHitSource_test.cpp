// The hit test's view of the resource manager's compiled models.

#include "render/queries/wsDxModelHitSource.h"

#include "collision/bsp/moBspTree.h"
#include "render/model/enIntArray.h"
#include "render/model/wsDxModel.h"
#include "render/tests/wsDxTestResources.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using FakeResources = wsDxTestResources;

// Checks which parts of a model reach the hit test's view: the pointers must be the model's own,
// not copies.
TEST(wsDxModelHitSourceTest, AModelGivesItsCollisionDataOrNothing)
{
    FakeResources resources;
    wsDxModel ground;
    ground.collision = std::make_unique<wsDxModelCollision>();
    ground.collision->triangles = std::make_unique<enIntArray>();
    // Three entries are enough here, since only the address of the list is compared and no
    // triangle is tested.
    ground.collision->triangles->init(3);
    ground.mesh = std::make_unique<wsDxMesh>();
    ground.mesh->positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    ground.bounds = std::make_unique<wsDxModelBounds>();
    wsDxModel scenery;
    scenery.collision = std::make_unique<wsDxModelCollision>();
    scenery.collision->bspTree = std::make_unique<moBspTree>();
    wsDxModel bare;
    // It has a collision part, but neither triangles nor a tree in it, so there is nothing to hit
    // and find refuses it like a model without collision.
    wsDxModel hullsOnly;
    hullsOnly.collision = std::make_unique<wsDxModelCollision>();
    resources.models = {{enName("ground").getId(), &ground},
                        {enName("scenery").getId(), &scenery},
                        {enName("bare").getId(), &bare},
                        {enName("hulls").getId(), &hullsOnly}};
    wsDxModelHitSource source([&]() { return &resources; });

    wsDxHitModel view;
    ASSERT_TRUE(source.find(enName("ground"), view));
    EXPECT_EQ(view.triangles, ground.collision->triangles.get());
    EXPECT_EQ(view.positions, ground.mesh->positions.data());
    EXPECT_EQ(view.positionCount, 3);
    EXPECT_EQ(view.bounds, ground.bounds.get());
    EXPECT_EQ(view.bspTree, nullptr);

    ASSERT_TRUE(source.find(enName("scenery"), view));
    // A tree is enough by itself: this model has no mesh and so no positions.
    EXPECT_EQ(view.bspTree, scenery.collision->bspTree.get());
    // The view was filled by "ground" just before, so the null shows that find leaves nothing of
    // the former model behind.
    EXPECT_EQ(view.triangles, nullptr);

    for (const char* name : {"bare", "hulls", "missing"})
        EXPECT_FALSE(source.find(enName(name), view)) << name;
    // With no holder to ask, even a name that was found above gives false.
    wsDxModelHitSource without([]() { return nullptr; });
    EXPECT_FALSE(without.find(enName("ground"), view));
}
} // namespace
