// The demonstration race from its start to the frontend, and the fade blocks
// that sweep the screen before it ends.
#include "game/race/attract/gaAttractModeAI.h"

#include "behaviours/ui/tests/uiTestTools.h"
#include "core/files/enASyncFileQueue.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en2d.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/attract/gaTransitionAI.h"
#include "game/race/tests/gaRaceTest.h"

#include <gtest/gtest.h>

namespace
{
// Runs the behaviour on an entity of its own. Broker keys that start reads, such as the length and
// the car count, must be set before place(), because start has already run when it returns.
class gaAttractModeTest : public gaRaceTest
{
protected:
    enEntity& place()
    {
        auto* entity = new enEntity;
        auto attract = std::make_unique<gaAttractModeAI>();
        // Taken before the move, which hands the behaviour to the entity; the pointer is good only
        // as long as the entity keeps it.
        m_attract = attract.get();
        entity->setAI(0, std::move(attract));
        return *entity;
    }

    // Reads a camera request and clears it, as the camera manager does.
    bool takeRequest(const char* key)
    {
        // Clearing after the read makes each raised request count once; a flag left true would be
        // recorded again on every following step.
        const bool raised = broker.getBool(enName(key));
        broker.setBool(enName(key), false);
        return raised;
    }

    // Scene loads are seen as queued file reads, so tests compare the count with one taken earlier
    // rather than with a fixed number.
    std::size_t sceneLoads() const { return enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::reads); }

    gaAttractModeAI* m_attract = nullptr;
};

// Gives the blocks a fake renderer whose bank holds one 32 by 32 image, so that sizes and
// positions can be checked by hand.
class gaTransitionTest : public gaRaceTest
{
protected:
    // A block of the attract fade, its image 32 by 32.
    gaTransitionAI& block(float x, float y, std::int32_t mode, std::int32_t extraHold)
    {
        enName bank;
        bank.setFromPath("misc/fade/block32");
        // The bank has to be in place before setAI, since start measures image 0 there; a second
        // block in the same test reuses it.
        if (renderer.banks.empty())
        {
            renderer.banks[bank].addFrame(32, 32);
            enHardwareServices::instance().install(&renderer, nullptr);
        }
        auto made = std::make_unique<gaTransitionAI>(x, y);
        made->inMode = mode;
        made->outMode = mode;
        made->extraHold = extraHold;
        made->imageBank = bank;
        gaTransitionAI& behaviour = *made;
        m_entity = new enEntity;
        m_entity->setAI(0, std::move(made));
        return behaviour;
    }

    FakeBankRenderer renderer;
    // Held as a reference so that a test can still ask isKilled after the tick in which the block
    // removes its entity.
    enEntityRef m_entity;
};
} // namespace

TEST_F(gaAttractModeTest, UndefinedTimeRunsFortyTwoHundredStepsChangingCamerasOnTheWay)
{
    broker.setBool(enName("Race/AttractMode"), true);
    place();
    EXPECT_EQ(m_attract->countdown(), 4200);
    const std::size_t before = sceneLoads();
    std::vector<int> next;
    std::vector<int> switches;
    for (int step = 1; step <= 4200; ++step)
    {
        manager.tick();
        if (takeRequest("Camera0/Next"))
            next.push_back(m_attract->countdown());
        if (takeRequest("Camera0/Switch"))
            switches.push_back(m_attract->countdown());
        if (step < 4200)
            ASSERT_FALSE(m_attract->done()) << step;
    }
    std::vector<int> expectedNext;
    // The first tick already leaves 4199, so 4200 itself raises nothing; the requests come at 3900
    // and every 300 below, the last at 0 on the step that also leaves for the frontend.
    for (int count = 3900; count >= 0; count -= 300)
        expectedNext.push_back(count);
    std::vector<int> expectedSwitches;
    // 4125 is 13 × 300 + 225, the first value under 4200 that leaves a remainder of 225.
    for (int count = 4125; count >= 225; count -= 300)
        expectedSwitches.push_back(count);
    EXPECT_EQ(next, expectedNext);
    EXPECT_EQ(switches, expectedSwitches);

    EXPECT_TRUE(m_attract->done());
    EXPECT_EQ(sceneLoads(), before + 1);
    EXPECT_EQ(enSceneManager::instance().getRequestedScene(), enName("Frontend"));
    EXPECT_FALSE(broker.getBool(enName("Race/AttractMode")));
    EXPECT_EQ(broker.getInt(enName("Frontend/ReturnScreen")), 1);
    EXPECT_TRUE(broker.getBool(enName("Frontend/StartFrontendMusic")));

    // One tick past the end, with the countdown still at 0, a multiple of 300: only the done flag
    // keeps the camera request down.
    manager.tick();
    EXPECT_EQ(sceneLoads(), before + 1) << "done: nothing more";
    EXPECT_FALSE(broker.getBool(enName("Camera0/Next")));
}

TEST_F(gaAttractModeTest, TheFadeComesTwentyFourStepsBeforeTheEnd)
{
    broker.setBool(enName("Race/AttractMode"), true);
    broker.setInt(enName("Race/AttractTime"), 30);
    // A recording is put in so that the empty list at the end proves finishRace was called.
    gaSplineManager::instance().addRecording(enName(), enName(), 0, 0);
    place();
    // Five ticks bring the countdown from 30 to 25, one above the fade mark.
    for (int step = 1; step <= 5; ++step)
    {
        manager.tick();
        ASSERT_TRUE(madeBehaviours<gaTransitionAI>().empty()) << step;
    }
    manager.tick(); // countdown 24
    const std::vector<gaTransitionAI*> blocks = madeBehaviours<gaTransitionAI>();
    ASSERT_EQ(blocks.size(), 300u);
    enName image;
    image.setFromPath("misc/fade/block32");
    for (const gaTransitionAI* b : blocks)
    {
        EXPECT_EQ(b->inMode, 2);
        EXPECT_EQ(b->outMode, 2);
        EXPECT_EQ(b->extraHold, 30);
        EXPECT_EQ(b->imageBank, image);
    }
    // These 24 ticks take the countdown from 24 to 0.
    for (int step = 7; step <= 30; ++step)
        manager.tick();
    EXPECT_TRUE(m_attract->done());
    EXPECT_TRUE(gaSplineManager::instance().recordings().empty()) << "the race is finished";
}

TEST_F(gaAttractModeTest, TitleModeThreeReturnsToTheTitleWithoutMenuMusic)
{
    broker.setBool(enName("Race/AttractMode"), true);
    // Three steps start below the fade mark, so this run reaches the frontend without making any
    // blocks.
    broker.setInt(enName("Race/AttractTime"), 3);
    broker.setInt(enName("Frontend/TitleMode"), 3);
    place();
    for (int step = 0; step < 3; ++step)
        manager.tick();
    EXPECT_TRUE(m_attract->done());
    EXPECT_EQ(broker.getInt(enName("Frontend/ReturnScreen")), 52);
    EXPECT_FALSE(broker.getBool(enName("Frontend/StartFrontendMusic")));
}

TEST_F(gaAttractModeTest, OutsideAttractModeItRemovesItself)
{
    // No tick is needed: start itself kills the entity while place() is running.
    enEntityRef entity(&place());
    EXPECT_TRUE(entity->isKilled());
}

TEST_F(gaAttractModeTest, ALengthBelowOneRunsTheUsualLength)
{
    broker.setBool(enName("Race/AttractMode"), true);
    broker.setInt(enName("Race/AttractTime"), -300);
    place();
    EXPECT_EQ(m_attract->countdown(), 4200);
}

TEST_F(gaAttractModeTest, TheLastCarHomeEndsTheDemonstrationSoonAfter)
{
    broker.setBool(enName("Race/AttractMode"), true);
    broker.setInt(enName("Race/NumCars"), 4);
    place();
    // These steps also let every car be read as not finished, without which the finishes below
    // would not count.
    for (int step = 0; step < 100; ++step)
        manager.tick();
    EXPECT_EQ(m_attract->countdown(), 4100);
    // The cars come home out of order, one per tick, which takes the countdown from 4100 to 4097
    // and no further.
    for (int car : {2, 0, 1})
    {
        broker.setBool(enName(("Race/Car" + std::to_string(car) + "/Finished").c_str()), true);
        manager.tick();
    }
    EXPECT_EQ(m_attract->countdown(), 4097) << "three cars home of four cut nothing";
    broker.setBool(enName("Race/Car3/Finished"), true);
    int steps = 0;
    // The cut and the first decrement happen in the same tick, 4097 to 120 to 119, so exactly 120
    // ticks remain. The bound of 4200 ends the loop if the cut never comes.
    while (!m_attract->done() && steps < 4200)
    {
        manager.tick();
        ++steps;
    }
    EXPECT_TRUE(m_attract->done());
    EXPECT_EQ(steps, gaAttractModeAI::kAfterFinishSteps);
    EXPECT_FALSE(broker.getBool(enName("Race/AttractMode")));
}

TEST_F(gaAttractModeTest, AFinishLeftOverFromTheRaceBeforeEndsNothing)
{
    broker.setBool(enName("Race/AttractMode"), true);
    broker.setInt(enName("Race/AttractTime"), 600);
    broker.setInt(enName("Race/NumCars"), 1);
    // Raised before place(), so the behaviour never sees this car unfinished and the 200 ticks
    // only take 600 down to 400.
    broker.setBool(enName("Race/Car0/Finished"), true);
    place();
    for (int step = 0; step < 200; ++step)
        manager.tick();
    EXPECT_EQ(m_attract->countdown(), 400);
    // Cleared by the new race's finish area, then set again by a real finish.
    broker.setBool(enName("Race/Car0/Finished"), false);
    // This tick reads the flag as false and marks the car as racing, leaving 399; the next one
    // sees it finished, cuts to 120 and takes one step off.
    manager.tick();
    broker.setBool(enName("Race/Car0/Finished"), true);
    manager.tick();
    EXPECT_EQ(m_attract->countdown(), gaAttractModeAI::kAfterFinishSteps - 1);
}

// A race's car count is data: a count past the line-up's eight watches eight
// cars, says so once, and their finish ends the demonstration as usual.
TEST_F(gaAttractModeTest, ACarCountPastEightWatchesEightAndSaysSo)
{
    broker.setBool(enName("Race/AttractMode"), true);
    broker.setInt(enName("Race/NumCars"), 2000000);
    // The capture must exist before place(), since the message is written while start counts the
    // cars.
    enLogCapture log;
    place();
    EXPECT_EQ(log.text(), "gaAttractModeAI: 2000000 cars, watching the first 8\n");
    // One tick with no flag set marks the eight cars as racing; finishes raised before it would be
    // taken for leftovers.
    manager.tick();
    for (int car = 0; car < 8; ++car)
        broker.setBool(enName(("Race/Car" + std::to_string(car) + "/Finished").c_str()), true);
    int steps = 0;
    while (!m_attract->done() && steps < 4200)
    {
        manager.tick();
        ++steps;
    }
    EXPECT_EQ(steps, gaAttractModeAI::kAfterFinishSteps) << "the eight cars home end it";
    EXPECT_FALSE(broker.isDefined(enName("Race/Car8/Finished"))) << "no car past the eighth is looked at";
}

// Blocks ---------------------------------------------------------------------

TEST_F(gaTransitionTest, DelayAndHoldFollowTheBlocksPlaceByMode)
{
    struct Case
    {
        float x, y;
        std::int32_t mode;
        std::int32_t delay, hold;
    };
    // Sums are written as x part plus y part. In mode 0 both factors are equal, so delay and hold
    // match: 320 × 0.5 × 0.125 is 20 and 240 × 0.5 × 0.125 is 15. Mode 5 is outside the table and
    // gives 0 for both.
    const Case cases[] = {
        {0.0f, 0.0f, 2, 0, 0},
        {608.0f, 448.0f, 2, 17, 33}, // nearest(9.5) is 10, plus 7; 19 + 14
        {0.0f, 0.0f, 1, 8 + 6, 4 + 3},
        {608.0f, 448.0f, 1, 0, 0},
        {320.0f, 240.0f, 0, 0, 0},
        {0.0f, 0.0f, 0, 20 + 15, 20 + 15},
        {0.0f, 0.0f, 5, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " mode " << c.mode);
        EXPECT_EQ(gaTransitionAI::outDistance(c.mode, c.x, c.y), c.delay);
        EXPECT_EQ(gaTransitionAI::inDistance(c.mode, c.x, c.y), c.hold);
    }
}

TEST_F(gaTransitionTest, TheTopLeftBlockGrowsHoldsAndGoes)
{
    // Mode 2 measures from this very corner, so the delay is 0 and the hold is the extra 30 alone.
    gaTransitionAI& b = block(0.0f, 0.0f, 2, 30);
    EXPECT_EQ(b.delay(), 0);
    EXPECT_EQ(b.hold(), 30);
    const en2d& part = *m_entity->get2d();
    EXPECT_EQ(m_entity->getDrawPriority(), 0);
    EXPECT_EQ(part.drawMode, en2d::kDrawOnFrame);
    EXPECT_NE(part.flags & en2d::kVisible, 0);
    EXPECT_EQ(part.getRuns().back().codes, std::vector<std::uint16_t>{0});

    // The level passes 0.29, 0.58 and 0.87; the fourth step would make 1.16 and is cut to 1.
    for (int tick = 1; tick <= 3; ++tick)
    {
        manager.tick();
        ASSERT_LT(b.level(), 1.0f) << tick;
    }
    manager.tick();
    EXPECT_EQ(b.level(), 1.0f) << "full on its 4th step";
    // At full size the centring offset cancels out, 16 - 16, and the image sits on the block's own
    // corner.
    EXPECT_EQ(part.matrix.position(), geF3v(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(part.matrix.m[0][0], 1.0f);
    EXPECT_EQ(part.colour.w, 1.0f);
    // Uses up the other 26 steps of the hold, in which the clamp keeps the level at 1.
    for (int tick = 5; tick <= 30; ++tick)
        manager.tick();
    EXPECT_EQ(b.level(), 1.0f) << "held while the hold lasts";
    // The hold is spent, so these ticks shrink the block to 0.71, 0.42 and 0.13.
    for (int tick = 1; tick <= 3; ++tick)
    {
        manager.tick();
        ASSERT_FALSE(m_entity->isKilled()) << tick;
    }
    EXPECT_NEAR(b.level(), 1.0f - 3 * 0.29f, 1e-6f);
    // Shrinking about its centre.
    const float level = b.level();
    // At level 0.13 the corner lies at 16 - 2.08 = 13.92, nearly at the centre of the square.
    EXPECT_NEAR(part.matrix.position().x, 16.0f - 16.0f * level, 1e-5f);
    EXPECT_NEAR(part.matrix.m[1][1], level, 1e-6f);
    EXPECT_NEAR(part.colour.w, level, 1e-6f);
    // 0.13 less 0.29 falls below 0, which is what removes the entity.
    manager.tick();
    EXPECT_TRUE(m_entity->isKilled()) << "removed on the 4th step after the hold";
}

TEST_F(gaTransitionTest, TheBottomRightBlockWaitsItsDelayFirst)
{
    gaTransitionAI& b = block(608.0f, 448.0f, 2, 30);
    EXPECT_EQ(b.delay(), 17);
    // The place gives 19 + 14 = 33 steps, and the extra 30 come on top.
    EXPECT_EQ(b.hold(), 63);
    for (int tick = 1; tick <= 17; ++tick)
    {
        manager.tick();
        ASSERT_EQ(b.level(), 0.0f) << tick;
    }
    // During the delay the level is 0, so the image has no size and its position is the centre of
    // the square, 16 pixels in from the corner.
    EXPECT_EQ(m_entity->get2d()->matrix.position(), geF3v(608.0f + 16.0f, 448.0f + 16.0f, 0.0f));
    // The 18th tick is the first of the hold and the first that grows the block.
    manager.tick();
    EXPECT_NEAR(b.level(), 0.29f, 1e-6f);
}
