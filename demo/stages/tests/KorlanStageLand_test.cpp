// The land around every stage: under the road and its verges everywhere,
// close under the land beside the road so that it follows the road's crests
// and dips, out to the world's edge on every side with hills there above
// every road, and the same grid from the same stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "demo/stages/KorlanStageLand.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/KorlanStageTable.h"

namespace
{
constexpr float kLandAlongStep = 2.5f;  // m between the road's probed places
constexpr float kLandUnderRoad = 0.25f; // m: the least the land lies under the road's surface
// Across the road: its middle, its edges and the verges' outer edges.
constexpr float kLandRoadAcross[] = {0.0f, KorlanStageShape::kRoadHalfWidth,
                                     KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth};
// On the land strip beside the road, well inside the world's edge: the land
// around keeps close to the road's height there.
constexpr float kLandBesideAcross = KorlanStageShape::reach() - 6.0f;
constexpr float kLandMostOffBeside = 3.0f; // m up or down
// The hills at the world's edge stand this far over the highest road at least.
constexpr float kLandRimOverRoad = 20.0f; // m

// Each stage's road and land, made once for the tests that walk them all.
struct LandOfStage
{
    explicit LandOfStage(const StageDescription& stage) : shape(stage), land(shape) {}
    KorlanStageShape shape;
    KorlanStageLand land;
};

const std::vector<std::unique_ptr<LandOfStage>>& everyStagesLand()
{
    static const std::vector<std::unique_ptr<LandOfStage>> lands = [] {
        std::vector<std::unique_ptr<LandOfStage>> made;
        for (const StageDescription& stage : korlanStages())
            made.push_back(std::make_unique<LandOfStage>(stage));
        return made;
    }();
    return lands;
}

float highestRoad(const KorlanStageShape& shape)
{
    float highest = shape.sections().front().centre.y;
    for (const StageSection& s : shape.sections())
        highest = std::max(highest, s.centre.y);
    return highest;
}

TEST(KorlanStageLandTest, TheLandLiesUnderTheRoadAndItsVergesOnEveryStage)
{
    for (const auto& made : everyStagesLand())
    {
        const KorlanStageShape& shape = made->shape;
        const KorlanStageLand& land = made->land;
        SCOPED_TRACE(shape.stage().scene);
        int above = 0;
        for (float along = shape.firstAlong(); along <= shape.lastAlong(); along += kLandAlongStep)
            for (float across : kLandRoadAcross)
                for (float side : {-1.0f, 1.0f})
                {
                    const geF3v road = shape.groundPoint(along, side * across);
                    const float ground = land.heightAt(road.x, road.z);
                    if (ground > road.y - kLandUnderRoad && ++above <= 3)
                        ADD_FAILURE() << "the land at " << ground << " m over the road at " << road.y << " m, "
                                      << along << " m along, " << side * across << " m across";
                }
        EXPECT_EQ(above, 0) << "places where the land covers the road";
    }
}

TEST(KorlanStageLandTest, BesideTheRoadTheLandFollowsItsCrestsAndDips)
{
    for (const auto& made : everyStagesLand())
    {
        const KorlanStageShape& shape = made->shape;
        const KorlanStageLand& land = made->land;
        SCOPED_TRACE(shape.stage().scene);
        int away = 0;
        for (float along = shape.firstAlong(); along <= shape.lastAlong(); along += kLandAlongStep)
            for (float side : {-1.0f, 1.0f})
            {
                const geF3v beside = shape.groundPoint(along, side * kLandBesideAcross);
                const float ground = land.heightAt(beside.x, beside.z);
                const bool close = std::fabs(ground - beside.y) <= kLandMostOffBeside;
                if (!close && ++away <= 3)
                    ADD_FAILURE() << "the land at " << ground << " m beside the road at " << beside.y << " m, "
                                  << along << " m along";
            }
        EXPECT_EQ(away, 0) << "places where the land leaves the road's height";
    }
}

TEST(KorlanStageLandTest, TheLandReachesPastEveryRoadToHillsAtTheWorldsEdge)
{
    for (const auto& made : everyStagesLand())
    {
        const KorlanStageShape& shape = made->shape;
        const KorlanStageLand& land = made->land;
        SCOPED_TRACE(shape.stage().scene);
        const float lowX = land.cornerX(0), highX = land.cornerX(land.columns());
        const float lowZ = land.cornerZ(0), highZ = land.cornerZ(land.rows());
        for (const StageSection& s : shape.sections())
        {
            const float toEdge = std::min({s.centre.x - lowX, highX - s.centre.x, s.centre.z - lowZ, highZ - s.centre.z});
            ASSERT_GE(toEdge, KorlanStageLand::kMargin) << "the land ends " << toEdge << " m from the road, "
                                                        << s.along << " m along";
        }
        const float rim = highestRoad(shape) + kLandRimOverRoad;
        float lowestEdge = land.cornerHeight(0, 0);
        for (int i = 0; i <= land.columns(); ++i)
            lowestEdge = std::min({lowestEdge, land.cornerHeight(i, 0), land.cornerHeight(i, land.rows())});
        for (int j = 0; j <= land.rows(); ++j)
            lowestEdge = std::min({lowestEdge, land.cornerHeight(0, j), land.cornerHeight(land.columns(), j)});
        EXPECT_GT(lowestEdge, rim) << "a gap in the hills at the world's edge";
    }
}

TEST(KorlanStageLandTest, TheSameStageGivesTheSameLand)
{
    const LandOfStage& made = *everyStagesLand()[1];
    const KorlanStageLand& first = made.land;
    const KorlanStageLand second(made.shape);
    ASSERT_EQ(first.columns(), second.columns());
    ASSERT_EQ(first.rows(), second.rows());
    for (int i = 0; i <= first.columns(); ++i)
        for (int j = 0; j <= first.rows(); ++j)
            ASSERT_EQ(first.cornerHeight(i, j), second.cornerHeight(i, j)) << i << ", " << j;
}

// heightAt is the drawn surface: at a corner its height, on a cell's edge
// the straight blend of the edge's ends, inside the triangle's plane.
TEST(KorlanStageLandTest, HeightsBetweenCornersAreTheDrawnTriangles)
{
    const KorlanStageShape shape(korlanSprintStage());
    const KorlanStageLand land(shape);
    // Near the world's edge, on the rising hills: corners of four heights.
    const int i = 3, j = land.rows() / 3;
    const float x0 = land.cornerX(i), z0 = land.cornerZ(j), cell = KorlanStageLand::kCell;
    const float h00 = land.cornerHeight(i, j), h10 = land.cornerHeight(i + 1, j);
    const float h01 = land.cornerHeight(i, j + 1), h11 = land.cornerHeight(i + 1, j + 1);
    ASSERT_NE(h00, h10);
    ASSERT_NE(h10, h11);
    ASSERT_NE(h01, h11);
    EXPECT_FLOAT_EQ(land.heightAt(x0, z0), h00);
    EXPECT_NEAR(land.heightAt(x0 + 0.5f * cell, z0), 0.5f * (h00 + h10), 1e-3f);
    EXPECT_NEAR(land.heightAt(x0, z0 + 0.5f * cell), 0.5f * (h00 + h01), 1e-3f);
    // The diagonal from the low corner to the high corner splits the cell.
    EXPECT_NEAR(land.heightAt(x0 + 0.5f * cell, z0 + 0.5f * cell), 0.5f * (h00 + h11), 1e-3f);
    // A quarter in along x near the low edge: the triangle of h00, h10, h11.
    EXPECT_NEAR(land.heightAt(x0 + 0.5f * cell, z0 + 0.25f * cell), h00 + 0.5f * (h10 - h00) + 0.25f * (h11 - h10),
                1e-3f);
    // Outside the grid: the edge's height.
    EXPECT_FLOAT_EQ(land.heightAt(land.cornerX(0) - 50.0f, land.cornerZ(0) - 50.0f), land.cornerHeight(0, 0));
}
} // namespace
