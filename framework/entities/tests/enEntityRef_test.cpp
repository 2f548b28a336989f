// Weak entity references: every holder of one entity is cleared when it
// dies, in whatever order holders came and went.

#include "framework/entities/enEntityRef.h"

#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using enEntityRefTest = EntityTest;

TEST_F(enEntityRefTest, EveryReferenceIsClearedWhenTheEntityIsDeleted)
{
    enEntity* entity = new enEntity;
    enEntityRef first(entity);
    auto middle = std::make_unique<enEntityRef>(entity);
    enEntityRef last;
    last = entity;
    enEntityRef copy(first);
    middle.reset(); // leaves the entity's list from its middle

    manager.clear();

    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(last.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(first);
}

TEST_F(enEntityRefTest, MovingAReferenceLeavesTheOldEntity)
{
    enEntity* a = new enEntity;
    enEntity* b = new enEntity;
    enEntityRef ref(a);
    enEntityRef other(b);
    ref = other; // now b
    ref.set(b);  // no change
    a->kill();
    manager.tick();
    manager.tick(); // a is deleted
    EXPECT_EQ(ref.get(), b);
    EXPECT_EQ(ref->getGroup(), b->getGroup());

    ref.set(nullptr);
    other = nullptr;
    manager.clear();
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(enEntityRefTest, ReferencesDestroyedBeforeTheEntityAreForgotten)
{
    enEntity* entity = new enEntity;
    for (int i = 0; i < 3; ++i)
        enEntityRef temporary(entity);
    {
        enEntityRef a(entity);
        enEntityRef b(entity);
    }
    enEntityRef survivor(entity);
    manager.clear(); // walks only the survivor
    EXPECT_EQ(survivor.get(), nullptr);
}

} // namespace
