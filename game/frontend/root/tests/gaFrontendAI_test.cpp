// The frontend root: what its start opens and plays, the command line, and
// the race set-up it writes at launch (race kinds, local and split-screen
// players, replays, competitor cars, attract scenes, the return screen).

#include "game/frontend/root/gaFrontendAI.h"
#include "game/race/replay/gaReplayStore.h"

#include "core/broker/enParamNode.h"
#include "core/graphics/enCameraManager.h"
#include "core/tests/enLogCapture.h"
#include "core/text/enCommandLine.h"
#include "core/xml/enXmlElement.h"
#include "game/frontend/root/gaFrontendMusicCallback.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"
#include "physics/vehicledata/gaDefaultParamBrokerRegistration.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
constexpr std::int32_t kRootTestCar = 5;      // "HeskettMarauder"
constexpr std::int32_t kRootTestOtherCar = 4; // "OrlaneSirio"
} // namespace

// Drives the root through its public start and update and reads the outcome from the broker, the
// race data, the settings, the fader and the queue of scene loads. These are shared singletons, so
// a test that loops over cases has to drain or clear them between rounds.
class gaFrontendRootTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        // The command line, the player state and the replay store outlive a test, so they are
        // emptied here and again in TearDown. The root is built afterwards because its constructor
        // already writes broker values.
        enCommandLine::instance().clear();
        gaPlayerState::instance().resetForTests();
        gaReplayStore::instance().clear();
        root = std::make_unique<gaFrontendAI>();
        entity = new enEntity;
    }

    void TearDown() override
    {
        root.reset();
        gaReplayStore::instance().clear();
        enCommandLine::instance().clear();
        gaPlayerState::instance().resetForTests();
        gaFrontendTestWorld::TearDown();
    }

    static void arguments(std::initializer_list<const char*> list)
    {
        enCommandLine::instance().clear();
        for (const char* argument : list)
            enCommandLine::instance().add(argument);
    }

    // Registers the default parameters under the car's roster name. A test that reads the named
    // description of that car needs this first, or readNamed finds nothing.
    static void registerCarSet(std::int32_t car)
    {
        gaDefaultParamBrokerRegistration registration;
        enXmlElement params{enName(gaDefaultParamBrokerRegistration::kClassName)};
        enParamNode(&params).setString("CarModelDataFile", enName(gaPlayerState::instance().getCarName(car)));
        registration.readParams(nullptr, params);
    }

    // Raises the request flag and runs one update, which is how a launch is reached from outside;
    // launchRace lowers the flag again.
    void launch()
    {
        gaFrontendSettings::instance().setOutputRaceData(true);
        root->update(*entity);
    }

    bool flag(const char* path) { return broker.getBool(enName(path)); }
    std::int32_t number(const char* path) { return broker.getInt(enName(path)); }
    std::string text(const char* path)
    {
        const char* stored = broker.getStringText(path).getText();
        return stored != nullptr ? stored : "";
    }

    std::unique_ptr<gaFrontendAI> root;
    enEntity* entity = nullptr;
    gaRaceData& race = gaRaceData::instance();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    enFader& fader = enFader::instance();
};

// The fixture's own root has already written its defaults, so it is dropped and two values are
// made wrong before a fresh one is built. isDefined is checked as well, because an entry that was
// not written could also read as false or 0.
TEST_F(gaFrontendRootTest, ANewRootMakesItsValuesFalseAndZero)
{
    root.reset();
    broker.setBool(enName("Frontend/Running"), true);
    broker.setInt(enName("UI/Active"), 4);
    gaFrontendAI fresh;
    for (const char* path : {"Frontend/Active", "Frontend/OutputRaceData", "Frontend/Running", "Race/GhostPlayback",
                             "Race/Car0/RecordSpline", "Race/Car1/RecordSpline"})
    {
        EXPECT_TRUE(broker.isDefined(enName(path))) << path;
        EXPECT_FALSE(flag(path)) << path;
    }
    for (const char* path : {"UI/ChangeTo", "UI/Active", "UI/Control", "UI/LastControl"})
    {
        EXPECT_TRUE(broker.isDefined(enName(path))) << path;
        EXPECT_EQ(number(path), 0) << path;
    }
    EXPECT_EQ(gaFrontendAI::screenName(52), "Title");
    EXPECT_EQ(gaFrontendAI::screenName(-1), "");
}

TEST_F(gaFrontendRootTest, TheFirstStartOpensTheTitleAndHoldsTheMenuMusic)
{
    broker.setStringText("Settings/Player1Name", "ANNA");
    root->start(*entity);
    EXPECT_EQ(requestedScene(), "FrontendScreens/Title");
    EXPECT_EQ(waitingLoads(), 1u);
    EXPECT_TRUE(settings.getActive());
    EXPECT_TRUE(settings.getRunning());
    EXPECT_FLOAT_EQ(fader.fallSpeed, 0.85f);
    EXPECT_FLOAT_EQ(fader.riseSpeed, 0.85f);
    EXPECT_EQ(fader.state, enFader::kFalling);
    EXPECT_STREQ(fader.trackName.getText(), gaPlayerState::getMusicTrackName(2));
    EXPECT_TRUE(fader.loop);
    EXPECT_FALSE(fader.resettable);
    EXPECT_FALSE(flag("Frontend/StartFrontendMusic"));
    EXPECT_FALSE(flag("Controller/ForceFeedback/Enabled"));
    EXPECT_EQ(text("Settings/Player1Name"), "ANNA");

    // Already running and nowhere to return to: nothing more opens.
    fileTest::drainFileQueue();
    root->start(*entity);
    EXPECT_EQ(waitingLoads(), 0u);
}

// The flag changes both results of a first start: the main menu replaces the title, and the menu
// music is allowed to start.
TEST_F(gaFrontendRootTest, SkippedTitlesOpenTheMainMenuAndStartItsMusic)
{
    broker.setBool(enName("Frontend/SkipTitles"), true);
    root->start(*entity);
    EXPECT_EQ(requestedScene(), "FrontendScreens/ShortDemo/MainMenu");
    EXPECT_TRUE(flag("Frontend/StartFrontendMusic"));
}

// The screens' models stand at +z in front of the origin, +x to the right;
// a camera left as a race, the world's reset or a screen's reset left it
// looks the other way.
static void expectFacingTheModels(const enCamera& camera)
{
    // A point in front, to the right and a little below. From the origin, a row 2 of (0, 0, -1)
    // gives 20 in the first check and a row 0 of (1, 0, 0) gives 4.5 in the second; an identity
    // matrix gives -20 in the first and fails.
    const geF3v model(4.5f, -2.3f, 20.0f);
    const geF3v eye = camera.current.position();
    const geF3v toModel(model.x - eye.x, model.y - eye.y, model.z - eye.z);
    const auto dot = [](const geF3v& a, const geF3v& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    // Looking along -row 2, row 1 up, row 0 to the right.
    EXPECT_GT(-dot(toModel, camera.current.row(2)), 0.0f) << "the model is behind the camera";
    EXPECT_GT(dot(toModel, camera.current.row(0)), 0.0f) << "+x is not to the right";
    // Row 1 must be exactly upright, so a camera that is tilted or rolled fails even when the
    // model is in view.
    EXPECT_FLOAT_EQ(dot(geF3v(0.0f, 1.0f, 0.0f), camera.current.row(1)), 1.0f);
    // The dot product of the position with itself is the squared distance, which is zero only when
    // all three coordinates are.
    EXPECT_FLOAT_EQ(dot(eye, eye), 0.0f) << "not from the origin";
    EXPECT_EQ(camera.previous.row(2).z, camera.current.row(2).z) << "a still camera, not a blend from elsewhere";
}

TEST_F(gaFrontendRootTest, TheFirstViewLooksAtTheScreensModels)
{
    enCamera& camera = enCameraManager::instance().getCamera(0);
    // 0 is a start with nowhere to return to, and 11 is the way back from a race; both must set up
    // the camera.
    for (const std::int32_t returnScreen : {0, 11})
    {
        SCOPED_TRACE(returnScreen);
        // Switched off in each round, because a root that is already running would take start as
        // nothing to do.
        settings.setRunning(false);
        settings.setReturnScreen(returnScreen);
        // Identity looks along -z, away from the models, and the position is off the origin, so
        // the check passes only if start rewrites the whole view.
        camera.current = geF44m::identity;
        camera.current.setPosition(geF3v(100.0f, 5.0f, -30.0f));
        root->start(*entity);
        expectFacingTheModels(camera);
    }
    // Here no start follows: the update alone must turn the camera back.
    enCameraManager::instance().reset();
    root->update(*entity);
    SCOPED_TRACE("after a screen reset the cameras");
    expectFacingTheModels(camera);
}

TEST_F(gaFrontendRootTest, BackFromARaceTheReturnScreenOpensAndTheMenuMusicFollowsTheFade)
{
    settings.setRunning(false);
    settings.setReturnScreen(11);
    broker.setFloat(enName("Sound/Music/Volume"), 0.6f);
    root->start(*entity);
    EXPECT_EQ(requestedScene(), "FrontendScreens/RaceResults");
    // The return screen is used up by the start, so a later start does not open the results again.
    EXPECT_EQ(settings.getReturnScreen(), 0);
    EXPECT_TRUE(settings.getRunning());
    EXPECT_EQ(fader.listener, &gaFrontendMusicCallback::instance());
    EXPECT_FLOAT_EQ(fader.fallSpeed, 0.8f);
    EXPECT_EQ(fader.state, enFader::kFalling);

    // Plays the fader's part by hand: the race music has finished falling, so the menu music must
    // now be requested with its own track, speed and ceiling, the ceiling being the 0.6 stored
    // above.
    fader.listener->stopped();
    EXPECT_EQ(fader.state, enFader::kStartRequested);
    EXPECT_STREQ(fader.trackName.getText(), gaPlayerState::getMusicTrackName(1));
    EXPECT_FLOAT_EQ(fader.ceiling, 0.6f);
    EXPECT_FLOAT_EQ(fader.riseSpeed, 0.9f);
    EXPECT_TRUE(fader.loop);
    EXPECT_EQ(fader.listener, nullptr);
    EXPECT_FALSE(fader.resettable);
}

TEST_F(gaFrontendRootTest, TheCommandLineStartsNetworkGamesAndNamesThePlayer)
{
    // The two lengths lie on either side of the limit: 254 characters are accepted, 255 leave the
    // old name in place.
    const std::string longName(255, 'x');
    const std::string longestName(254, 'y');
    struct Case
    {
        const char* name;
        std::vector<const char*> args;
        bool host;
        bool client;
        std::int32_t address;
        const char* player; // "OLD": unchanged
    };
    const Case cases[] = {
        {"host in any case", {"-HOST"}, true, false, 0, "OLD"},
        {"client", {"-client", "10.0.0.5"}, false, true, 0x0A000005, "OLD"},
        {"client consumes its address", {"-Client", "-host"}, false, true, 0, "OLD"},
        {"client without address", {"-client"}, false, false, 0, "OLD"},
        {"unparsed parts read 0", {"-client", "10.x.0.5"}, false, true, 0x0A000000, "OLD"},
        {"a high address", {"-client", "255.255.255.254"}, false, true, static_cast<std::int32_t>(0xFFFFFFFEu), "OLD"},
        {"name", {"-name", "abc"}, false, false, 0, "ABC"},
        {"name last", {"-host", "-name"}, true, false, 0, "OLD"},
        {"name of 255 characters", {"-NAME", longName.c_str()}, false, false, 0, "OLD"},
        {"name of 254 characters", {"-name", longestName.c_str()}, false, false, 0, "YYYYYYYYYY"},
        {"all three", {"-client", "1.2.3.4", "-name", "bo", "-host"}, true, true, 0x01020304, "BO"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fileTest::drainFileQueue();
        // Without this the listing flag of an earlier case would stay on, and the root does not
        // read the command line while that flag is set. The fresh root is built after it, so its
        // defaults are written again.
        broker.clear();
        broker.setStringText("Settings/Player1Name", "OLD");
        enCommandLine::instance().clear();
        for (const char* argument : c.args)
            enCommandLine::instance().add(argument);
        gaFrontendAI fresh;
        fresh.start(*entity);
        EXPECT_EQ(flag("Internet/Host/Active"), c.host);
        EXPECT_EQ(flag("Internet/Client/Active"), c.client);
        EXPECT_EQ(flag("Internet/GameSpy/Active"), c.host || c.client);
        EXPECT_EQ(number("Internet/Host/IpAddress"), c.address);
        // Just the first ten characters are compared, which keeps the expected text for the
        // 254-character name short; the other names are shorter than that and compare whole.
        EXPECT_EQ(text("Settings/Player1Name").substr(0, 10), c.player);
        EXPECT_EQ(requestedScene(), c.host || c.client ? "FrontendScreens/InternetOptions" : "FrontendScreens/Title");
        EXPECT_EQ(settings.getReturnScreen(), 0);
    }
}

// The name argument must be ignored along with "-host". The key stays undefined, and reading it as
// text gives "Null".
TEST_F(gaFrontendRootTest, WhileTheInternetListingRunsTheCommandLineIsNotRead)
{
    broker.setBool(enName("Internet/GameSpy/Active"), true);
    arguments({"-host", "-name", "abc"});
    root->start(*entity);
    EXPECT_FALSE(flag("Internet/Host/Active"));
    EXPECT_FALSE(broker.isDefined(enName("Settings/Player1Name"))) << "no name stays no name";
    EXPECT_EQ(text("Settings/Player1Name"), "Null");
    EXPECT_EQ(requestedScene(), "FrontendScreens/Title");
}

TEST_F(gaFrontendRootTest, TheLaunchPicksTheScreenToComeBackTo)
{
    // Gives race 3 a known scene, so the check below proves that the scene comes from the race
    // table by race id.
    gaPlayerState::instance().setRaceEntry(3, gaRaceTableEntry{.scene = "Rally/Stage3"});
    struct Case
    {
        const char* name;
        std::int32_t type;
        bool replay;
        std::int32_t screen;
    };
    // Types 5, 7 and 8 fall within the league range and go back to screen 5 after a replay, type 2
    // goes to 25, and the races that are not replays go to 11.
    const Case cases[] = {
        {"championship replay", 5, true, 5}, {"invitation replay", 8, true, 5}, {"quick race replay", 2, true, 25},
        {"challenge replay", 7, true, 5},    {"quick race", 2, false, 11},     {"championship", 5, false, 11},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fileTest::drainFileQueue();
        race.setRaceType(c.type);
        race.setRaceId(3);
        broker.setBool(enName("FrontEnd/Replay"), c.replay);
        settings.setRunning(true);
        // Puts something in the store before the launch; otherwise an emptied store and an
        // untouched one would look the same.
        gaReplayStore::instance().allocCars(1);
        launch();
        // Compares two truth values: the samples must be gone exactly when the case is not a
        // replay.
        EXPECT_EQ(gaReplayStore::instance().carSamples() == nullptr, !c.replay)
            << "emptied before each race that is not a replay";
        EXPECT_FALSE(settings.getOutputRaceData());
        EXPECT_FALSE(settings.getRunning());
        EXPECT_EQ(settings.getReturnScreen(), c.screen);
        EXPECT_EQ(requestedScene(), "Rally/Stage3");
        EXPECT_EQ(waitingLoads(), 1u);
        EXPECT_EQ(flag("Race/PlaybackReplay"), c.replay);
        EXPECT_EQ(flag("Race/RecordReplay"), !c.replay);
        // The request is false after both kinds of launch; in a replay it was set and has been
        // consumed.
        EXPECT_FALSE(flag("FrontEnd/Replay"));
    }
}

TEST_F(gaFrontendRootTest, AttractRacesTurnThroughSixDemonstrationScenes)
{
    const struct
    {
        std::int32_t counter;
        const char* scene;
    } cases[] = {{0, "Racetest/france2"}, {1, "Racetest/italy2"},  {2, "Racetest/turkey3"}, {3, "Racetest/spain1"},
                 {4, "Racetest/turkeys1"}, {5, "Racetest/francew"}, {6, "Racetest/france2"}, {-1, "Racetest/france2"}};
    // Counter 6 checks the wrap to the first scene, and -1 checks the fallback for a negative
    // remainder; that case also leaves the counter at 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.counter);
        fileTest::drainFileQueue();
        broker.setBool(enName("Race/AttractMode"), true);
        broker.setInt(enName("Race/Attract"), c.counter);
        // Set to a quick race on purpose: the launch must replace it with 14 because attract mode
        // is on.
        race.setRaceType(2);
        launch();
        EXPECT_EQ(requestedScene(), c.scene);
        EXPECT_EQ(number("Race/Attract"), c.counter + 1);
        EXPECT_EQ(race.getRaceType(), 14);
        EXPECT_EQ(race.getNumCars(), 4);
        EXPECT_EQ(race.getNumPlayers(), 0);
        EXPECT_FALSE(flag("Race/RecordReplay")) << "attract races record nothing";
        for (std::int32_t car = 0; car < 4; ++car)
            EXPECT_EQ(race.getCarPlayerType(car), 2) << car;
    }
}

// Before the controller options ever ran, the players drive with the two
// keyboard layouts, one each, not both with the first.
TEST_F(gaFrontendRootTest, SplitScreenWithoutAChoiceGivesEachPlayerAKeyboardLayoutOfItsOwn)
{
    settings.setSplitScreen(true);
    race.setRaceType(2);
    race.setNumCars(2);
    race.setCarId(0, kRootTestCar);
    race.setCarId(1, kRootTestOtherCar);
    launch();
    // No copied device map was stored in this test, so these are the defaults of
    // getChosenDeviceMap, which must differ between the two players.
    EXPECT_EQ(number("Controller/DeviceMap/Player1"), 0);
    EXPECT_EQ(number("Controller/DeviceMap/Player2"), 1);
}

TEST_F(gaFrontendRootTest, SplitScreenGivesBothPlayersTheirCopiedDeviceMaps)
{
    settings.setSplitScreen(true);
    race.setRaceType(2);
    // One car more than there are players, so the same launch also shows what a computer car gets.
    race.setNumCars(3);
    race.setCarId(0, kRootTestCar);
    race.setCarId(1, kRootTestOtherCar);
    race.setCarId(2, kRootTestCar);
    broker.setInt(enName("Controller/DeviceMapCopy/Player1"), 11);
    broker.setInt(enName("Controller/DeviceMapCopy/Player2"), 12);
    // Starts one map at another level to show that the launch moves it back to the global one, not
    // just that it writes the value.
    broker.setLevel(enName("Controller/DeviceMap/Player1"), 3);
    launch();
    EXPECT_EQ(race.getCarDriverId(0), 30);
    EXPECT_EQ(race.getCarDriverId(1), 31);
    EXPECT_EQ(race.getNumPlayers(), 2);
    EXPECT_EQ(number("Controller/DeviceMap/Player1"), 11);
    EXPECT_EQ(number("Controller/DeviceMap/Player2"), 12);
    EXPECT_EQ(broker.getLevel(enName("Controller/DeviceMap/Player1")), 0);
    EXPECT_EQ(broker.getLevel(enName("Controller/DeviceMap/Player2")), 0);
    EXPECT_EQ(number("Controller/DeviceMap/Player3"), -2) << "the computer car has no controller";
    EXPECT_EQ(race.getCarPlayerType(0), 1);
    EXPECT_EQ(race.getCarPlayerType(1), 1);
    EXPECT_EQ(race.getCarPlayerType(2), 2);
    EXPECT_STREQ(race.getCarType(1).getText(), "OrlaneSirio");
    EXPECT_STREQ(race.getCarWheelType(0).getText(), "HeskettMarauder");
    EXPECT_EQ(number("Race/NumSplits"), 0);
    EXPECT_EQ(race.getNumNetworkPlayers(), 0);
}

TEST_F(gaFrontendRootTest, TheRaceKindsSetTheirCarsStartsAndFinishes)
{
    struct Case
    {
        std::int32_t type;
        std::int32_t cars; // -1: left as the screens wrote it (3)
        std::int32_t finishing;
        bool coop;
    };
    // Three cars are written before each launch, so a -1 row expects 3 afterwards. Practice (1)
    // and checkpoint (3) cut the grid to the one local player, and the league kinds raise it to 4.
    const Case cases[] = {{1, 1, 0, false}, {2, -1, 0, false}, {3, 1, 2, true},  {5, 4, 0, false}, {6, 4, 0, false},
                          {7, -1, 1, false}, {8, 4, 0, false}, {9, -1, 0, false}, {13, -1, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        fileTest::drainFileQueue();
        // Empties the broker so that nothing from the case before carries over, such as the coop
        // mode that type 3 switches on.
        broker.clear();
        race.setRaceType(c.type);
        race.setNumCars(3);
        launch();
        EXPECT_EQ(race.getNumCars(), c.cars < 0 ? 3 : c.cars);
        EXPECT_EQ(race.getFinishingType(), c.finishing);
        EXPECT_EQ(race.getCoopCountdownMode(), c.coop);
        EXPECT_EQ(race.getNumPlayers(), 1);
        // No competitors are set here, so their driver id reads 0 and replaces the player's 30 in
        // types 5, 6 and 8; the other kinds keep 30.
        EXPECT_EQ(race.getCarDriverId(0), c.type == 5 || c.type == 6 || c.type == 8 ? 0 : 30);
        EXPECT_EQ(number("Controller/DeviceMap/Player1"), -1) << "the only player's map";
    }
}

TEST_F(gaFrontendRootTest, LeagueRacesTakeTheCompetitorsCarsAndDrivers)
{
    gaCompetitorTable& competitors = gaCompetitorTable::instance();
    // Two cars in turn and driver ids 7 to 10 differ from slot to slot, so a mix-up of slots, or
    // the player's own 30 left in car 0, would show.
    for (std::int32_t i = 0; i < 4; ++i)
    {
        competitors.setCompetitorCarId(i, i % 2 == 0 ? kRootTestCar : kRootTestOtherCar);
        competitors.setCompetitorDriverId(i, 7 + i);
    }
    race.setRaceType(6);
    launch();
    for (std::int32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(race.getCarDriverId(i), 7 + i);
        EXPECT_EQ(race.getCarId(i), i % 2 == 0 ? kRootTestCar : kRootTestOtherCar);
        EXPECT_STREQ(race.getCarType(i).getText(), i % 2 == 0 ? "HeskettMarauder" : "OrlaneSirio");
        EXPECT_EQ(race.getCarClass(i), 2);
    }
}

TEST_F(gaFrontendRootTest, AReplayRewritesNoCar)
{
    race.setRaceType(2);
    race.setNumCars(2);
    // Neither a roster name nor a player type that prepareLocalCars would write, so any rewriting
    // of the cars changes them.
    race.setCarType(0, "Recorded");
    race.setCarPlayerType(1, 3);
    broker.setBool(enName("FrontEnd/Replay"), true);
    gaReplayStore::instance().allocCars(1);
    launch();
    EXPECT_STREQ(race.getCarType(0).getText(), "Recorded");
    EXPECT_EQ(race.getCarPlayerType(1), 3);
    EXPECT_NE(gaReplayStore::instance().carSamples(), nullptr) << "the replay keeps its recording";
}

TEST_F(gaFrontendRootTest, AChallengeAppliesNoStoredSetup)
{
    // Needed before the set-up is written and the base is read; the ASSERT below depends on it.
    registerCarSet(kRootTestCar);
    settings.setInQuickRaceMode(true); // the race car is "Race/Car0/CarID"
    gaVehicleDescription overrides;
    // The set-up value is added to the base spring rate: the quick race must end at base + 10000
    // and the challenge at the base alone.
    overrides.setup.values[0] = 10000.0f; // front spring rate
    gaVehicleParamBroker().writeNamedSetup("HeskettMarauder/Player1", overrides);
    gaVehicleDescription base;
    ASSERT_TRUE(gaVehicleParamBroker().readNamed("HeskettMarauder", base));
    // Both kinds race the same car with the same stored set-up, so the race type is the only
    // reason for a different result.
    for (const std::int32_t type : {2, 7})
    {
        SCOPED_TRACE(type);
        fileTest::drainFileQueue();
        race.setRaceType(type);
        race.setNumCars(1);
        race.setCarId(0, kRootTestCar);
        launch();
        gaVehicleDescription raced;
        ASSERT_TRUE(gaVehicleParamBroker().readCar(0, raced));
        EXPECT_FLOAT_EQ(raced.frontAxle.SpringRate, base.frontAxle.SpringRate + (type == 7 ? 0.0f : 10000.0f));
    }
}

TEST_F(gaFrontendRootTest, TheLaunchWritesMusicAndBestTimeAndLogsIt)
{
    race.setRaceType(2);
    race.setRaceId(4);
    broker.setFloat(enName("Progress/BestTimes/4"), 0.0f);
    enLogCapture log;
    launch();
    // Read back from the broker instead of assumed, so the test holds whatever time race 4 yields;
    // the log line must show that same value to four decimals.
    const float best = broker.getFloat(enName("Race/BestTime"));
    char expected[64];
    std::snprintf(expected, sizeof expected, "&&& Set float: %1.4f\n", static_cast<double>(best));
    EXPECT_NE(log.text().find(expected), std::string::npos) << log.text();
    const std::string music = race.getMusic().getText() != nullptr ? race.getMusic().getText() : "";
    // rfind with start position 0 can match only at the very beginning, so this is a prefix check
    // that leaves the track itself open.
    EXPECT_EQ(music.rfind("Music/", 0), 0u) << music;
}
