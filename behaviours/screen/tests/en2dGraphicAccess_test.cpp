/*
 * The accessor is tested through its shared instance on entities made fresh for each test. One
 * test leaves out the entity or its 2D part and expects untouched outputs; the others write
 * through the accessor and then read the part's own fields, so that a setter is not checked by its
 * getter alone.
 */
#include "behaviours/screen/en2dGraphicAccess.h"

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

namespace
{
class en2dGraphicAccessTest : public EntityTest
{
};

TEST_F(en2dGraphicAccessTest, WithoutAPartNothingChangesAndOutputsStay)
{
    en2dGraphicAccess& access = en2dGraphicAccess::instance();
    enEntity& bare = *new enEntity;
    // The cast gives both list elements the type enEntity*, without which the braced list has no
    // single type to deduce.
    for (enEntity* entity : {static_cast<enEntity*>(nullptr), &bare})
    {
        SCOPED_TRACE(entity ? "no 2D part" : "no entity");
        EXPECT_FALSE(access.hasGraphic(entity));
        float x = 7.0f;
        float y = -2.0f;
        access.getPosition(entity, x, y);
        EXPECT_EQ(x, 7.0f);
        EXPECT_EQ(y, -2.0f);
        access.setPosition(entity, 1.0f, 2.0f);
        access.setColour(entity, 0.1f, 0.2f, 0.3f, 0.4f);
        access.setVisible(entity, false);
    }
    // The setters must not make a part on demand either.
    EXPECT_EQ(bare.get2d(), nullptr);
}

TEST_F(en2dGraphicAccessTest, PositionKeepsZAndSetsTheFourthComponent)
{
    en2dGraphicAccess& access = en2dGraphicAccess::instance();
    enEntity& entity = *new enEntity;
    entity.set2d(std::make_unique<en2d>());
    en2d& part = *entity.get2d();
    part.matrix.m[3][2] = 9.0f;
    // Zero beforehand, so the 1 checked at the end can come from setPosition alone.
    part.matrix.m[3][3] = 0.0f;

    access.setPosition(&entity, 3.0f, -4.0f);
    float x = 0.0f;
    float y = 0.0f;
    access.getPosition(&entity, x, y);
    EXPECT_TRUE(access.hasGraphic(&entity));
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, -4.0f);
    EXPECT_EQ(part.matrix.m[3][2], 9.0f);
    EXPECT_EQ(part.matrix.m[3][3], 1.0f);
}

TEST_F(en2dGraphicAccessTest, ColourReachesTheRendererAndVisibilityIsBitZero)
{
    en2dGraphicAccess& access = en2dGraphicAccess::instance();
    enEntity& entity = *new enEntity;
    entity.set2d(std::make_unique<en2d>());
    en2d& part = *entity.get2d();
    const std::int32_t revision = part.getAppearanceRevision();

    access.setColour(&entity, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(part.colour.x, 0.1f);
    EXPECT_EQ(part.colour.w, 0.4f);
    EXPECT_GT(part.getAppearanceRevision(), revision);

    // The remaining bits are taken as found, so the test holds whatever flags a new part starts
    // with.
    const std::uint8_t others = part.flags & ~en2d::kVisible;
    access.setVisible(&entity, false);
    EXPECT_EQ(part.flags, others);
    access.setVisible(&entity, true);
    EXPECT_EQ(part.flags, others | en2d::kVisible);
}
}
