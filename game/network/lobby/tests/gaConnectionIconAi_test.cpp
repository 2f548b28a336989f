// The trouble icon's fade with Internet/NetworkTrouble.

#include "game/network/lobby/gaConnectionIconAi.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <gtest/gtest.h>

namespace
{
// The entity carries a 2D part beside its model, so each visibility check can demand that both
// agree.
class gaConnectionIconTest : public testing::Test
{
protected:
    void SetUp() override
    {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        icon = new enEntity;
        icon->set2d(std::make_unique<en2d>());
        icon->setAI(0, std::make_unique<gaConnectionIconAi>());
    }
    void TearDown() override
    {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
    }

    // Steps until the model's visibility is the one asked for; the steps taken.
    int stepsUntilShown(bool shown, int limit = 100)
    {
        // Updates before it checks, so 1 means the first step already gave the wanted state; -1
        // means the limit ran out.
        for (int step = 1; step <= limit; ++step)
        {
            icon->getAI(0)->update(*icon);
            const bool pictureShown = (icon->get2d()->flags & en2d::kVisible) != 0;
            if (((icon->get3d().flags & en3d::kVisible) != 0) == shown && pictureShown == shown)
                return step;
        }
        return -1;
    }
    // The cast holds because SetUp puts this type in slot 0.
    const gaConnectionIconAi& behaviour() const { return static_cast<const gaConnectionIconAi&>(*icon->getAI(0)); }

    enEntity* icon = nullptr;
};

TEST_F(gaConnectionIconTest, FadesInIn25StepsAndIsHidden40StepsAfterTheTroubleEnds)
{
    EXPECT_EQ(icon->getDrawPriority(), 0);
    EXPECT_EQ(icon->get2d()->colour, geF4v(1.0f, 1.0f, 1.0f, 0.0f));
    // Alpha is clamped at 0, so fading out from 0 leaves it there.
    EXPECT_EQ(stepsUntilShown(false), 1) << "no trouble, no icon";

    enBroker::instance().setBool(enName("Internet/NetworkTrouble"), true);
    // One step lifts alpha to 0.04, already past the 0.01 from which the icon shows.
    EXPECT_EQ(stepsUntilShown(true), 1);
    // Steps 2 to 24 bring alpha to about 0.96; the 25th, below, fills it.
    for (int step = 2; step < 25; ++step)
        icon->getAI(0)->update(*icon);
    EXPECT_LT(behaviour().alpha(), 1.0f);
    icon->getAI(0)->update(*icon);
    EXPECT_EQ(behaviour().alpha(), 1.0f) << "full after 25 steps";
    EXPECT_EQ(icon->get2d()->colour, geF4v(1.0f, 1.0f, 1.0f, 1.0f));

    enBroker::instance().setBool(enName("Internet/NetworkTrouble"), false);
    // After 39 steps alpha is about 1 - 39 * 0.025 = 0.025, still shown; the 40th takes it to
    // about 0.
    EXPECT_EQ(stepsUntilShown(false), 40);
    EXPECT_LT(behaviour().alpha(), 0.01f);
}
} // namespace
