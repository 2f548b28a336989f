// The five kinds of menu effect on scripted draws: how long a line of squares
// lives, when a zoom ends, the swirl's brightness, a number strip's digits,
// and a grid's fade in and out.

#include "game/frontend/effects/gaFEEffectBlockGrid.h"
#include "game/frontend/effects/gaFEEffectBlockSwirl.h"
#include "game/frontend/effects/gaFEEffectNumberStrip.h"
#include "game/frontend/effects/gaFEEffectNumbers.h"
#include "game/frontend/effects/gaFEEffectSquareLine.h"
#include "game/frontend/effects/gaFEEffectSquareZoom.h"
#include "game/frontend/effects/tests/gaFEEffectsScriptedRandom.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Gives each test its own pool inside the test world. The pool is made after the world is set up
// and deleted before it is torn down; effects are locals of the test bodies, so they have returned
// their shapes by then.
class gaFEEffectKindsTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        m_pool = std::make_unique<gaFEEffectPool>();
    }
    void TearDown() override
    {
        m_pool.reset();
        gaFrontendTestWorld::TearDown();
    }

    // Reads the entity without a check, so it suits entries that the pool could supply.
    static float kindsAlpha(const enEntityRef& entity) { return entity->get2d()->colour.w; }
    // Joins the codes in entity order, from the head backwards, not in the order seen on the
    // screen. A strip moving right has its head on the right, so its text comes out reversed.
    static std::string kindsDigits(const gaFEEffectNumberStrip& strip)
    {
        std::string shown;
        for (const enEntityRef& entity : strip.entities())
            for (const en2dRun& run : entity->get2d()->getRuns())
                shown.append(run.codes.begin(), run.codes.end());
        return shown;
    }

    std::unique_ptr<gaFEEffectPool> m_pool;
    gaFEEffectsScriptedRandom m_random;
};

TEST_F(gaFEEffectKindsTest, AOneSquareLineFromTheLeftLivesUntilItHasPassedTheRightEdge)
{
    // n = 1, depth 35, horizontal and forward, any height.
    m_random.fractions = {0.0f, 0.5f};
    m_random.coins = {true, true};
    gaFEEffectSquareLine line(*m_pool, m_random);
    const float size = line.getSize();
    // Fraction 0.5 of the range 10 to 60 is depth 35, which makes the side about 18.3.
    EXPECT_FLOAT_EQ(size, 64.0f * 10.0f / 35.0f);
    // The head goes from half a side before the left edge to half a side past the right one: about
    // 658.3 units at 2.857 per update, truncated to 230.
    const auto life = static_cast<std::int32_t>((640.0f + size / 2.0f + size / 2.0f) / line.getSpeed());
    EXPECT_EQ(line.getLife(), life);
    ASSERT_EQ(line.entities().size(), 1u);
    int updates = 0;
    // The bound keeps a line that never finishes from hanging the test.
    while (!line.isFinished() && updates < 10000)
    {
        line.update();
        ++updates;
    }
    // The line finishes when its life falls below 0, hence one update more than the life.
    EXPECT_EQ(updates, life + 1);
    const enEntity& square = *line.entities()[0].get();
    // The last draw is 230 steps from the start, at x of about 648, within one step of the end at
    // about 649.1.
    EXPECT_GT(square.get2d()->matrix.m[3][0], 640.0f + size / 2.0f - line.getSpeed()) << "it left on the right";
    EXPECT_NEAR(kindsAlpha(line.entities()[0]), 0.1f, 0.01f);
}

TEST_F(gaFEEffectKindsTest, AZoomFromDepthSixtySevenEndsInItsFiftyEighthUpdate)
{
    gaFEEffectSquareZoom zoom(*m_pool, m_random);
    zoom.setStartDepth(67.0f);
    int updates = 0;
    while (!zoom.isFinished() && updates < 1000)
    {
        zoom.update();
        ++updates;
    }
    // After 57 updates the depth is 67 - 57 * 1.16 = 0.88, still above 0.1; the 58th takes it to
    // -0.28.
    EXPECT_EQ(updates, 58);
}

TEST_F(gaFEEffectKindsTest, ASwirlIsDarkAtItsStartAndBrightestAtMidLife)
{
    // Angular speed 0.035 (fraction 0.5): a life of 89 updates.
    gaFEEffectBlockSwirl swirl(*m_pool, m_random);
    const std::int32_t life = swirl.getLife();
    ASSERT_NEAR(life, 89, 1);
    EXPECT_FLOAT_EQ(swirl.getBrightness(), 0.0f);
    swirl.update();
    // An update draws the brightness that getBrightness gave before it, so the first draw is still
    // dark.
    EXPECT_FLOAT_EQ(kindsAlpha(swirl.entities()[0]), 0.0f);
    // Counts from 1 because one update has already run; with a life of 89 the swirl has had 44
    // updates after the loop.
    for (std::int32_t i = 1; i < life / 2; ++i)
        swirl.update();
    // The envelope falls by 2 over the life, so the tolerance is one update's share of it, about
    // 0.0022 for a life of 89.
    EXPECT_NEAR(swirl.getBrightness(), 0.1f, 0.1f * 2.0f / static_cast<float>(life));
    swirl.update();
    EXPECT_NEAR(kindsAlpha(swirl.entities()[0]), 0.1f, 0.1f * 2.0f / static_cast<float>(life));
    for (std::int32_t i = 0; i < life && !swirl.isFinished(); ++i)
        swirl.update();
    EXPECT_TRUE(swirl.isFinished());
}

TEST_F(gaFEEffectKindsTest, ANumberStripShowsOnlyItsLowestDigitsInReadingOrder)
{
    const struct
    {
        const char* name;
        bool forward;
        const char* before; // 999 shown
        const char* after;  // 1004: only 004
    } cases[] = {{"left to right", true, "999", "400"}, {"right to left", false, "999", "004"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Three digits, counter 999, digits 1 2 3, no gaps, increment 5.
        m_random.fractions = {0.0f, 0.9995f, 0.1f, 0.2f, 0.3f, 0.5f};
        // Three digits leave two places for a gap, so two flips are scripted.
        m_random.coins = {false, false};
        gaFEEffectNumberStrip strip(*m_pool, m_random, true, c.forward, 5.0f, 0.5f);
        ASSERT_EQ(strip.getDigitCount(), 3);
        EXPECT_EQ(strip.isReversed(), !c.forward);
        // The counter is drawn from 0 to 999, where 0.9995 gives 999; it then replaces all three
        // of the drawn digits.
        EXPECT_EQ(strip.getValue(), 999);
        // Three digits halve to an exponent of 1, so the increment is drawn below 10 and 0.5 gives
        // 5.
        EXPECT_EQ(strip.getIncrement(), 5);
        strip.update();
        EXPECT_EQ(kindsDigits(strip), c.before);
        // The first update added 5 after drawing 999, so this one is the first to show 1004.
        strip.update();
        EXPECT_EQ(kindsDigits(strip), c.after);
        EXPECT_FLOAT_EQ(kindsAlpha(strip.entities()[0]), 0.15f);
    }
}

TEST_F(gaFEEffectKindsTest, NumbersComeAsOneStripOrAPairRunningOppositeWays)
{
    m_random.coins = {true};
    gaFEEffectNumbers single(*m_pool, m_random);
    EXPECT_EQ(single.strips().size(), 1u);
    // The first flip picks the pair, the next two make it horizontal with the near strip going
    // forward; the far strip gets the opposite direction.
    m_random.coins = {false, true, true};
    gaFEEffectNumbers pair(*m_pool, m_random);
    ASSERT_EQ(pair.strips().size(), 2u);
    EXPECT_NE(pair.strips()[0]->isReversed(), pair.strips()[1]->isReversed());
    // Ends without a bound, since each update shortens the life of every strip still running.
    while (!pair.isFinished())
        pair.update();
    EXPECT_TRUE(pair.strips()[0]->isFinished() && pair.strips()[1]->isFinished());
}

TEST_F(gaFEEffectKindsTest, AOneBlockGridFadesInOverThirtyUpdatesAndOutOverItsLast)
{
    // One column, one row, a level held at 1, a life of 60 updates.
    m_random.fractions = {0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f};
    m_random.fallback = 1.0f;
    gaFEEffectBlockGrid grid(*m_pool, m_random);
    ASSERT_EQ(grid.getColumns(), 1);
    ASSERT_EQ(grid.getRows(), 1);
    ASSERT_EQ(grid.getLife(), 60);
    for (std::int32_t update = 0; update < 60; ++update)
    {
        SCOPED_TRACE(update);
        grid.update();
        // The fade is 0 at update 0, 29/30 at 29, full at 30 and 1/30 at 59, so the last draw is
        // dim but not yet dark.
        const float fade = update < 30 ? update / 30.0f : (60 - update) / 30.0f;
        EXPECT_NEAR(kindsAlpha(grid.entities()[0]), 0.3f * fade, 1e-5f);
        EXPECT_GE(grid.levels()[0], gaFEEffectBlockGrid::kLowestLevel);
        EXPECT_LE(grid.levels()[0], gaFEEffectBlockGrid::kHighestLevel);
    }
    EXPECT_TRUE(grid.isFinished());
}
