/*
 * Checks which HUD scene the loader requests for a given race setup, and how a HUD's record
 * decides whether its widgets live and which car they show. The loader and the visibility rule act
 * as soon as the widget is placed, so those tests never step. A requested scene is recognised by a
 * read waiting in the shared file queue, which is why the queue is drained around each test.
 */
#include "game/race/hud/gaHudLoader.h"

#include "core/files/enASyncFileQueue.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/tests/enLogCapture.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/hud/gaHudAiSpeedCounter.h"
#include "game/race/hud/tests/gaHudTest.h"

namespace
{
class gaHudLoaderTest : public gaHudTest
{
protected:
    void SetUp() override
    {
        gaHudTest::SetUp();
        fileTest::drainFileQueue();
        enSceneManager::instance().scenePath(enName("Default"), scratch);
    }

    void TearDown() override
    {
        enLogCapture quiet; // the HUD scenes are not on disk
        fileTest::drainFileQueue();
        gaHudTest::TearDown();
    }

    // The scene the loader asked for, "" when none.
    static std::string loadedScene()
    {
        // The requested scene's name counts just while a read is queued. Without this check a
        // scene asked for by an earlier case, whose read is already drained, could pass for a new
        // request.
        if (enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::reads) == 0)
            return "";
        return enSceneManager::instance().getRequestedScene().getText();
    }

    enName scratch;
};

struct gaHudLoaderCase
{
    bool frontendActive;
    bool attract;
    std::int32_t players;
    const char* scene;
};

TEST_F(gaHudLoaderTest, PicksTheHudSceneByPlayersAndAttractModeAndAlwaysRemovesItself)
{
    // Attract mode outranks the number of players, so even 0 or 3 players get its scene. Otherwise
    // one player gets Hud0, two get Hud1 and other counts load nothing.
    const gaHudLoaderCase cases[] = {
        {false, false, 1, ""},
        {false, true, 1, ""},
        {true, true, 0, "Hud/AttractMode"},
        {true, true, 1, "Hud/AttractMode"},
        {true, true, 3, "Hud/AttractMode"},
        {true, false, 1, "Hud/Hud0"},
        {true, false, 2, "Hud/Hud1"},
        {true, false, 0, ""},
        {true, false, 3, ""},
    };
    for (const gaHudLoaderCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.frontendActive) + " " + std::to_string(c.attract) + " " + std::to_string(c.players));
        {
            // Drains the read queued by the previous row, so that it is not counted for this one.
            // The capture ends with the block and does not swallow what the loader logs.
            enLogCapture quiet;
            fileTest::drainFileQueue();
        }
        enBroker::instance().setBool(enName("Frontend/Active"), c.frontendActive);
        enBroker::instance().setBool(enName("Race/AttractMode"), c.attract);
        gaRaceData::instance().setNumPlayers(c.players);
        gaHudLoader& loader = place<gaHudLoader>(0, {}, false);
        EXPECT_EQ(loadedScene(), c.scene);
        EXPECT_TRUE(entityOf(loader).isKilled());
    }
}

TEST_F(gaHudLoaderTest, KeepsItsParametersWithANullLocationWhenNew)
{
    const std::unique_ptr<enXmlElement> element = gaHudLoader().writeParams();
    const enParamNode node(element.get());
    enName location;
    ASSERT_TRUE(node.getString("HudXml Location / Name", location));
    EXPECT_STREQ(location.getText(), "Null");
    // Starts at -1 so that a 0 can have come only from the written parameters.
    std::int32_t hud = -1;
    ASSERT_TRUE(node.getInt("Hud No", hud));
    EXPECT_EQ(hud, 0);
}

TEST_F(gaHudLoaderTest, AWidgetOfAHiddenHudRemovesItsEntityAndOneNeverWrittenShows)
{
    gaRaceData::instance().setHudVisable(1, false);
    EXPECT_TRUE(entityOf(place<gaHudAiSpeedCounter>(1)).isKilled());
    EXPECT_FALSE(entityOf(place<gaHudAiSpeedCounter>(0)).isKilled());
    gaRaceData::instance().setHudVisable(2, true);
    EXPECT_FALSE(entityOf(place<gaHudAiSpeedCounter>(2)).isKilled());
}

TEST_F(gaHudLoaderTest, TwoWidgetsOfDifferentHudsShowTheCarsTheirRecordsName)
{
    // The cars are crossed on purpose: a widget that took its HUD number for the car number would
    // show 010 and 020 the other way round.
    gaRaceData::instance().setHudPlayerId(0, 1);
    gaRaceData::instance().setHudPlayerId(1, 0);
    enBroker::instance().setInt(enName("Settings/SpeedUnits"), 1);
    output(0).values.forwardSpeed = 10.0f / 3.6f;
    output(1).values.forwardSpeed = 20.0f / 3.6f;
    gaHudAiSpeedCounter& first = place<gaHudAiSpeedCounter>(0);
    gaHudAiSpeedCounter& second = place<gaHudAiSpeedCounter>(1);
    EXPECT_EQ(step(first), "020");
    EXPECT_EQ(step(second), "010");
}
}
