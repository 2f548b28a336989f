// The 3D part and the entity's owned attachments: defaults, what a new
// model name drops, the track producer's owner, bounds from the renderer, and
// the particle spawn list's order.

#include "framework/entities/en3d.h"

#include "core/graphics/enHardwareServices.h"
#include "framework/effects/enParticleSpawnList.h"

#include <gtest/gtest.h>

namespace
{

TEST(en3dTest, Defaults)
{
    en3d part;
    EXPECT_EQ(part.getMatrix(), geF44m::identity);
    // The flags are compared as a whole, so an additional default flag would fail here as well as
    // a lost one.
    EXPECT_EQ(part.flags, en3d::kVisible | en3d::kZBuffered | en3d::kInterpolated | en3d::kFogAllowed);
    EXPECT_EQ(part.draw2d, 0);
    const std::int32_t words[] = {0, 4, 0, 0};
    for (int i = 0; i < en3d::kRenderWordCount; ++i)
        EXPECT_EQ(part.renderWords[i], words[i]);
    EXPECT_EQ(part.getModelName().getId(), 0);
    EXPECT_EQ(part.getAnimation(), nullptr);
    EXPECT_EQ(part.getModelInstance(), nullptr);
}

TEST(en3dTest, OnlyANewModelNameDropsTheModelInstance)
{
    en3d part;
    part.setModelName(enName("car"));
    part.setModelInstance(std::make_unique<enPoseKeeper>());
    // Setting the same name again must be harmless: the instance goes only when the name really
    // differs.
    part.setModelName(enName("car"));
    EXPECT_NE(part.getModelInstance(), nullptr);
    part.setModelName(enName("truck"));
    EXPECT_EQ(part.getModelInstance(), nullptr);
    EXPECT_EQ(part.getModelName(), enName("truck"));
}

TEST(en3dTest, TrackProducerKnowsItsPartAndResetClearsItsFlags)
{
    en3d part;
    auto maker = std::make_unique<enTyreTracks>();
    // Taken before the move, which hands over ownership but leaves the object at the same address,
    // so the pointer stays good while the part holds it.
    enTyreTracks* attached = maker.get();
    attached->produces = true;
    attached->receives = true;
    part.setTrackMaker(std::move(maker));
    EXPECT_EQ(part.getTrackMaker(), attached);
    EXPECT_EQ(attached->getOwner(), &part);
    attached->reset();
    EXPECT_FALSE(attached->produces);
    EXPECT_FALSE(attached->receives);
    // The owner is the link to the part, not a setting, so it survives the reset.
    EXPECT_EQ(attached->getOwner(), &part);
}

TEST(en3dTest, BoundsComeFromTheRenderer)
{
    struct BoundsRenderer : enHardware
    {
        const wsDxModelBounds* getModelBounds(en3d* part) override
        {
            asked = part;
            // The renderer's own address serves as a recognisable result. It is only compared,
            // never read through, so no real bounds have to be built.
            return reinterpret_cast<const wsDxModelBounds*>(this);
        }
        en3d* asked = nullptr;
    };
    en3d part;
    // With no test renderer installed yet, the part has no bounds to give.
    EXPECT_EQ(part.getBounds(), nullptr);
    BoundsRenderer renderer;
    enHardwareServices::instance().install(&renderer, nullptr);
    EXPECT_EQ(part.getBounds(), reinterpret_cast<const wsDxModelBounds*>(&renderer));
    EXPECT_EQ(renderer.asked, &part);
    // Must come before the local renderer goes out of scope, because the services hold its
    // address.
    enHardwareServices::instance().restoreDefaults();
}

TEST(enParticleSpawnListTest, TakesRequestsOldestFirst)
{
    enParticleSpawnList list;
    enParticleSpawnList::Entry entry;
    // An empty list reports false instead of handing out an entry.
    EXPECT_FALSE(list.takeOldest(entry));

    enParticleSpawnRequest request;
    request.position = {1.0f, 2.0f, 3.0f};
    list.add(request, 4);
    // Changed after the first add to show that the list keeps copies: the first entry must still
    // have 0 here and only the second has 9.
    request.countMax = 9.0f;
    list.add(request, -1);
    EXPECT_EQ(list.getCount(), 2);

    ASSERT_TRUE(list.takeOldest(entry));
    EXPECT_EQ(entry.typeIndex, 4);
    EXPECT_EQ(entry.request.position, (geF3v{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(entry.request.countMax, 0.0f);
    ASSERT_TRUE(list.takeOldest(entry));
    EXPECT_EQ(entry.typeIndex, -1) << "an unknown type is queued too";
    EXPECT_EQ(entry.request.countMax, 9.0f);
    // Taking an entry also removes it, so two takes empty the list.
    EXPECT_EQ(list.getCount(), 0);
}

} // namespace
