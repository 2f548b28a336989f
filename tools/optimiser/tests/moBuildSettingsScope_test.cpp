/*
 * Checks that a compile does not leak its settings into the program that called it. Plane
 * thickness, hull thickness and axis split depth are read and written through static calls, so a
 * change by one caller is seen by the next. The fixture saves the three values, clears the broker
 * and installs its own set before each test, then puts the saved ones back. One test changes the
 * values by hand inside a scope, the other runs a whole compile.
 */
#include "tools/optimiser/moBuildSettingsScope.h"

#include "collision/bsp/moBspBuildNode.h"
#include "collision/hulls/moHullKernel.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "render/model/wsDxModel.h"
#include "tools/optimiser/moOptimiser.h"
#include "tools/optimiser/tests/moTerrainModel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Values no build picks by itself, so a leak shows.
constexpr float kCallerPlaneThickness = 0.00037f;
constexpr float kCallerHullThickness = 0.00041f;
constexpr std::int32_t kCallerAxisSplitDepth = 17;
// What a stage's broker asks the build for.
constexpr float kBuildPlaneThickness = 0.004f;
constexpr float kBuildHullThickness = 0.003f;
// A small ground with a few walls: enough for a BSP, quick to compile.
constexpr int kTerrainTriangles = 200;
constexpr std::uint32_t kTerrainSeed = 3;
constexpr int kTerrainBoxes = 10;

struct BuildSettings
{
    float plane;
    float hull;
    std::int32_t axisSplitDepth;
};

// The braces fill BuildSettings by position, so the order here must follow the order of its
// members: two floats swapped would still compile.
BuildSettings settingsNow()
{
    return {moPlaneThickness::get(), moHullKernel::thickness(), moBspBuildNode::axisSplitDepth()};
}

void setSettings(const BuildSettings& settings)
{
    moPlaneThickness::set(settings.plane);
    moHullKernel::setThickness(settings.hull);
    moBspBuildNode::setAxisSplitDepth(settings.axisSplitDepth);
}

void expectSettings(const BuildSettings& expected)
{
    const BuildSettings now = settingsNow();
    // Exact comparison is meant: a restored setting is the saved value itself, so no rounding is
    // allowed for.
    EXPECT_EQ(now.plane, expected.plane);
    EXPECT_EQ(now.hull, expected.hull);
    EXPECT_EQ(now.axisSplitDepth, expected.axisSplitDepth);
}

class BuildSettingsScope : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before setSettings, or TearDown would hand the test's own values to whatever
        // runs next.
        m_before = settingsNow();
        enBroker::instance().clear();
        setSettings(kCaller);
    }
    void TearDown() override
    {
        enBroker::instance().clear();
        setSettings(m_before);
    }

    static constexpr BuildSettings kCaller{kCallerPlaneThickness, kCallerHullThickness, kCallerAxisSplitDepth};

private:
    BuildSettings m_before{};
};

TEST_F(BuildSettingsScope, PutsBackWhatWasChangedInside)
{
    {
        // The inner block ends the scope's life before the last check. The check inside it shows
        // that the new values did take hold.
        const moBuildSettingsScope scope;
        setSettings({0.5f, 0.25f, -3});
        expectSettings({0.5f, 0.25f, -3});
    }
    expectSettings(kCaller);
}

// A compile applies the broker's thicknesses and sets the split depth from
// the ground's extent; none of it outlives the compile.
TEST_F(BuildSettingsScope, ACompileLeavesTheSettingsAsItFoundThem)
{
    enBroker& broker = enBroker::instance();
    broker.setFloat(enName("BSP/PlaneThickness"), kBuildPlaneThickness);
    broker.setFloat(enName("ConvexHull/PlaneThickness"), kBuildHullThickness);
    const std::unique_ptr<moModel> terrain = moTerrainModel::make(kTerrainTriangles, kTerrainSeed, kTerrainBoxes);
    enLogCapture log;
    const std::unique_ptr<wsDxModel> model = moOptimiser().optimise(*terrain);
    ASSERT_NE(model, nullptr);
    // A collision result shows that collision was really built; a compile that skipped it could
    // pass the last check without having touched a setting.
    EXPECT_NE(model->collision, nullptr);
    expectSettings(kCaller);
}
} // namespace
