// The race's surface names looked up once into physics' surface table,
// which the wheels then use.

#include "game/race/effects/gaSurfaceTypeLookup.h"

#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicle/gaVehicleWheel.h"
#include "physics/vehicle/tests/gaCarTest.h"

#include <array>
#include <string>

namespace
{
// A surface tag with the index it is installed at. Index 7 is left free, which makes rock the name
// that cannot be found.
struct Named
{
    const char* tag;
    std::int32_t index;
};

// Every name but rock, at the index given.
constexpr Named kSurfaces[] = {
    {"$surfacetype(tarmac)", 0}, {"$surfacetype(harddirt)", 1}, {"$surfacetype(gravel)", 2},
    {"$surfacetype(grass)", 3},  {"$surfacetype(mud)", 4},      {"$surfacetype(metal)", 5},
    {"$surfacetype(rubber)", 6}, {"$surfacetype(hay)", 8},      {"$surfacetype(water)", 9},
};

// Puts a new surface list in the broker in place of any earlier one. The shift moves all indices:
// with 1, tarmac lands at 1 and water at 10, so a second reading of the list could not go
// unnoticed.
void installSurfaces(std::int32_t shift = 0)
{
    auto parser = std::make_unique<enSurfaceTypeParser>();
    for (const Named& named : kSurfaces)
        parser->setSurface(named.index + shift, enName(named.tag), 1, 1, 0.2f, enName(), true);
    enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
}

// Level ground of one material under any point.
class LevelGround : public enGroundSource
{
public:
    struct Level
    {
        enName material;
        float height;
    };

    // The entity and the position are ignored: each level adds the same square of 100 by 100
    // around the origin, so the car has to stay within 50 of it.
    void trianglesUnder(enEntity*, const geF3v&, std::vector<enGroundTriangle>& triangles) override
    {
        for (const Level& level : levels)
        {
            const float h = level.height;
            // The square is split along the diagonal between corners 1 and 3, and the two
            // triangles together cover it without a gap.
            const geF3v corners[4] = {{-50, h, -50}, {50, h, -50}, {50, h, 50}, {-50, h, 50}};
            // Wound so that the plane's normal points up.
            for (const auto& [a, b, c] : {std::array{0, 1, 3}, std::array{2, 3, 1}})
            {
                enGroundTriangle t;
                t.material = level.material.getId();
                t.vertices[0] = corners[a];
                t.vertices[1] = corners[b];
                t.vertices[2] = corners[c];
                triangles.push_back(t);
            }
        }
    }

    std::vector<Level> levels;
};

class gaSurfaceTypeLookupTest : public gaCarTest
{
protected:
    // The looked-up table outlives a single test, so it is forgotten both before and after. A
    // result left behind would make ensure() return early in the next test and hide what that test
    // installs.
    void SetUp() override
    {
        gaCarTest::SetUp();
        gaSurfaceTypeLookup::forget();
    }
    void TearDown() override
    {
        gaSurfaceTypeLookup::forget();
        gaCarTest::TearDown();
    }
};

TEST_F(gaSurfaceTypeLookupTest, TheTenNamesGiveTheirIndicesOnceAndAMissingOneNone)
{
    installSurfaces();
    ASSERT_TRUE(gaSurfaceTypeLookup::ensure());
    // Nine kinds of ground, with water checked on its own below, make up the ten names. Rock is
    // not in the list and must come out as -1 without failing the whole lookup.
    const std::array<std::pair<gaSurfaceTypes::Ground, std::int32_t>, 9> expected = {{
        {gaSurfaceTypes::kTarmac, 0}, {gaSurfaceTypes::kHardDirt, 1}, {gaSurfaceTypes::kGravel, 2},
        {gaSurfaceTypes::kGrass, 3}, {gaSurfaceTypes::kMud, 4}, {gaSurfaceTypes::kMetal, 5},
        {gaSurfaceTypes::kRubber, 6}, {gaSurfaceTypes::kRock, -1}, {gaSurfaceTypes::kHay, 8},
    }};
    for (const auto& [kind, index] : expected)
    {
        SCOPED_TRACE(kind);
        EXPECT_EQ(gaSurfaceTypes::ground(kind), index);
    }
    EXPECT_EQ(gaSurfaceTypes::water(), 9);

    // Reading the shifted list would give 1 for tarmac and 10 for water. The old 0 and 9 show that
    // a finished lookup is kept.
    installSurfaces(1); // a new list is not looked at again
    EXPECT_TRUE(gaSurfaceTypeLookup::ensure());
    EXPECT_EQ(gaSurfaceTypes::ground(gaSurfaceTypes::kTarmac), 0);
    EXPECT_EQ(gaSurfaceTypes::water(), 9);
}

TEST_F(gaSurfaceTypeLookupTest, WithoutASurfaceListNothingIsSetAndALaterCallLooksAgain)
{
    // A failed call must not count as done. Otherwise the indices would stay at kNone for good
    // when the list arrives later than the first call.
    EXPECT_FALSE(gaSurfaceTypeLookup::ensure());
    EXPECT_FALSE(gaSurfaceTypeLookup::isDone());
    EXPECT_EQ(gaSurfaceTypes::water(), gaSurfaceTypes::kNone);
    EXPECT_EQ(gaSurfaceTypes::ground(gaSurfaceTypes::kHay), gaSurfaceTypes::kNone);
    installSurfaces();
    EXPECT_TRUE(gaSurfaceTypeLookup::ensure());
    EXPECT_EQ(gaSurfaceTypes::ground(gaSurfaceTypes::kHay), 8);
}

TEST_F(gaSurfaceTypeLookupTest, AWheelInTheLookedUpWaterGetsItsWaterDepth)
{
    installSurfaces();
    LevelGround ground;
    // The water lies half a metre above the tarmac, so a wheel standing on the ground is under its
    // surface.
    ground.levels = {{enName("lookupTest_$surfacetype(tarmac)"), 0.0f},
                     {enName("lookupTest_$surfacetype(water)"), 0.5f}};
    // The cache is shared and keeps a plain pointer to a local object, so the previous source has
    // to be put back before this test returns.
    enGroundSource* previous = enSurfaceCache::instance().installGroundSource(&ground);
    auto* landscape = new enEntity;
    landscape->setName(enName("landscape"));
    gaCar& car = makeCar({0.0f, 0.63f, 0.0f});
    car.landscapeName = enName("landscape");

    // The water triangles are already there, but no surface is known as water yet. The same car
    // then gets its depth after ensure(), so the wheels pick up the index without being built
    // again.
    car.prepareStep();
    EXPECT_EQ(car.wheel(0).waterDepth, 0.0f) << "water not yet known";
    gaSurfaceTypeLookup::ensure();
    car.prepareStep();
    for (int w = 0; w < 4; ++w)
    {
        SCOPED_TRACE(w);
        EXPECT_GT(car.wheel(w).waterDepth, 0.0f);
    }
    enSurfaceCache::instance().installGroundSource(previous);
}
}
