/*
 * Checks the triangles that wsDxShadow::addCaster writes for a car box above a land database:
 * their number, height, colour, alpha and texture coordinates. Each case that calls it builds its
 * own land, places the box with a world matrix, passes both in with a shadow record and reads the
 * vertex list back. A shadow faded to nothing still yields vertices, with alpha 0, whereas a part
 * that casts none yields an empty list.
 */
#include "render/effects/wsDxShadow.h"

#include "render/queries/moLandDatabase.h"
#include "render/effects/tests/wsDxTestGround.h"
#include "render/model/wsDxModelBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Flat ground at y = 0 from -50 to 50 in 10-unit squares (stored normals
// up), and a bridge deck at y = 5 over -5 <= x <= 5 when asked for.
moLandDatabase makeGround(bool bridge)
{
    moLandDatabase land;
    land.reset({-50, 0, -50}, {50, 5, 50});
    wsDxAddFlatGround(land, 0.0f, enName("ground"));
    // The deck lies over the car's place at x = 3, z = 4, so an area query by x and z finds it
    // along with the ground.
    if (bridge)
    {
        land.addTriangle({-5, 5, -5}, {5, 5, 5}, {-5, 5, 5}, enName("bridge"));
        land.addTriangle({-5, 5, -5}, {5, 5, -5}, {5, 5, 5}, enName("bridge"));
    }
    land.compactCells();
    return land;
}

// A 2 by 4 car box around its origin, 1 high.
wsDxModelBounds carBox()
{
    wsDxModelBounds box;
    box.boxMinimum = {-1, -0.5f, -2};
    box.boxMaximum = {1, 0.5f, 2};
    return box;
}

// Only the translation row changes, so the box stays upright; at height 0.5 its underside, half a
// unit below the origin, just touches ground at y = 0.
geF44m placedAt(float height)
{
    geF44m world = geF44m::identity;
    world.setRow(3, {3, height, 4});
    return world;
}

// A set drops repeats, so comparing it with a single value proves that all vertices share that
// alpha.
std::set<std::uint32_t> alphas(const std::vector<wsDxEffectVertex>& vertices)
{
    std::set<std::uint32_t> found;
    for (const wsDxEffectVertex& v : vertices)
        found.insert(v.diffuse >> 24);
    return found;
}
} // namespace

TEST(wsDxShadow, alphaFadesWithHeightAboveTheGround)
{
    moLandDatabase land = makeGround(false);
    const en3d::ShadowRecord casts{1, 0};
    struct Case
    {
        float height;
        std::uint32_t alpha;
    };
    // Resting on the ground gives 160 and a height of 2.6 half of that; at 3.1 and 9.0 the
    // vertices are still written, but with alpha 0.
    for (const Case& c : {Case{0.5f, 160u}, Case{2.6f, 80u}, Case{3.1f, 0u}, Case{9.0f, 0u}})
    {
        SCOPED_TRACE(c.height);
        std::vector<wsDxEffectVertex> vertices;
        wsDxShadow().addCaster(vertices, &casts, placedAt(c.height), carBox(), land);
        ASSERT_FALSE(vertices.empty());
        EXPECT_EQ(vertices.size() % 3, 0u);
        EXPECT_EQ(alphas(vertices), std::set<std::uint32_t>{c.alpha});
        for (const wsDxEffectVertex& v : vertices)
        {
            EXPECT_EQ(v.diffuse & 0xffffffu, 0u); // black
            EXPECT_FLOAT_EQ(v.position.y, 0.1f);
        }
    }
}

TEST(wsDxShadow, tiltWeakensTheShadowAndOnItsSideThereIsNone)
{
    EXPECT_EQ(wsDxShadow::alphaFor(1.0f, 1.0f), 160u);
    EXPECT_EQ(wsDxShadow::alphaFor(0.5f, 1.0f), 80u);
    EXPECT_EQ(wsDxShadow::alphaFor(1.0f, 0.0f), 0u);

    moLandDatabase land = makeGround(false);
    const en3d::ShadowRecord casts{1, 0};
    geF44m onSide = placedAt(0.5f);
    // Row 1, the box's own y axis, now points along -x and has no height part, which brings the
    // alpha to 0.
    onSide.setRow(0, {0, 1, 0});
    onSide.setRow(1, {-1, 0, 0});
    std::vector<wsDxEffectVertex> vertices;
    wsDxShadow().addCaster(vertices, &casts, onSide, carBox(), land);
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(alphas(vertices), std::set<std::uint32_t>{0u});

    geF44m tilted = placedAt(0.5f);
    // With s = 0.7071 both rows keep length 1, so this is a turn of 45 degrees without scaling.
    const float s = std::sqrt(0.5f);
    tilted.setRow(0, {s, s, 0});
    tilted.setRow(1, {-s, s, 0});
    vertices.clear();
    wsDxShadow().addCaster(vertices, &casts, tilted, carBox(), land);
    ASSERT_FALSE(vertices.empty());
    for (std::uint32_t alpha : alphas(vertices))
    {
        EXPECT_GT(alpha, 0u);
        EXPECT_LT(alpha, 160u);
    }
}

TEST(wsDxShadow, groundUnderTheCarIsMappedAndABridgeAboveIsSkipped)
{
    moLandDatabase land = makeGround(true);
    const en3d::ShadowRecord casts{1, 0};
    std::vector<wsDxEffectVertex> vertices;
    wsDxShadow().addCaster(vertices, &casts, placedAt(0.5f), carBox(), land);
    ASSERT_FALSE(vertices.empty());
    // The triangles come from the area the land database gives around the car.
    const std::vector<std::int32_t> expected = land.queryArea(3, 4, 0.5f * std::sqrt(3.5f * 3.5f + 6.0f * 6.0f));
    std::size_t ground = 0;
    // Both ground and deck are level, so the y of one corner tells them apart.
    for (std::int32_t index : expected)
        ground += land.triangles()[static_cast<std::size_t>(index)].corners[0].y == 0.0f ? 1 : 0;
    EXPECT_LT(ground, expected.size()); // the bridge was among them
    EXPECT_EQ(vertices.size(), ground * 3);
    for (const wsDxEffectVertex& v : vertices)
        EXPECT_LT(v.position.y, 1.0f);
}

TEST(wsDxShadow, nonCastersLeaveNoShadow)
{
    moLandDatabase land = makeGround(false);
    const en3d::ShadowRecord receivesOnly{0, 1};
    std::vector<wsDxEffectVertex> vertices;
    // Both calls share one list, so its being empty covers the missing record and the receive-only
    // one together.
    wsDxShadow().addCaster(vertices, nullptr, placedAt(0.5f), carBox(), land);
    wsDxShadow().addCaster(vertices, &receivesOnly, placedAt(0.5f), carBox(), land);
    EXPECT_TRUE(vertices.empty());
}

TEST(wsDxShadow, footprintSpansTheImage)
{
    // One big triangle whose corner sits at the footprint's far corner.
    moLandDatabase land;
    land.reset({0, 0, 0}, {100, 0, 100});
    // The car's place (3, 4) plus the half extents 1.75 and 3 puts this corner at (4.75, 7), where
    // u and v must both reach 1.
    land.addTriangle({3 + 1.75f, 0, 4 + 3.0f}, {-60, 0, 60}, {60, 0, 60}, enName("ground"));
    const en3d::ShadowRecord casts{1, 0};
    std::vector<wsDxEffectVertex> vertices;
    wsDxShadow().addCaster(vertices, &casts, placedAt(0.5f), carBox(), land);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_FLOAT_EQ(vertices[2].u, 1.0f); // stored corners are reversed: the first source corner is last
    EXPECT_FLOAT_EQ(vertices[2].v, 1.0f);
}
