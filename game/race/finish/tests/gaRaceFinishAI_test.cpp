// The finishing rules, the results phase and the computer cars' completed
// times; network play through a double of the physics' network hook.
#include "game/race/finish/gaRaceFinishAI.h"

#include "core/services/enFader.h"
#include "core/sim/enRandom.h"
#include "framework/control/enController_Menu.h"
#include "framework/playback/enSoundEmitter.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <gtest/gtest.h>

namespace
{
// Takes the place of the physics' network hook: a test chooses which car it reports as local, and
// it counts the finish resets asked of it.
class gaRaceFinishNetworkDouble : public gaPhysicsNetwork
{
public:
    std::int32_t localCar() override { return ownCar; }
    void resetFinishState() override { ++finishResets; }
    std::int32_t ownCar = -1;
    int finishResets = 0;
};

class gaRaceFinishTest : public gaRaceTest
{
protected:
    // The base fixture is set up first, then the hook goes in. The frontend is marked active
    // because the results phase does not leave without it, as a later test shows by turning it
    // off.
    void SetUp() override
    {
        gaRaceTest::SetUp();
        gaPhysicsNetwork::install(&network);
        broker.setBool(enName("Frontend/Active"), true);
    }
    void TearDown() override
    {
        // The double is a member of this fixture and dies with it, so the hook is cleared before
        // anything else is torn down.
        gaPhysicsNetwork::install(nullptr);
        gaRaceTest::TearDown();
    }

    // Cars of these player types (1 local, 3 network, 2 computer).
    gaRaceFinishAI& startFinish(std::int32_t finishingType, const std::vector<std::int32_t>& playerTypes)
    {
        // The player counts are derived from the types, so a test can't give counts that
        // contradict its cars; computer cars add to neither.
        std::int32_t locals = 0;
        std::int32_t remotes = 0;
        for (std::size_t car = 0; car < playerTypes.size(); ++car)
        {
            broker.setInt(key("Race/Car%d/PlayerType", static_cast<int>(car)), playerTypes[car]);
            locals += playerTypes[car] == 1 ? 1 : 0;
            remotes += playerTypes[car] == 3 ? 1 : 0;
        }
        broker.setInt(enName("Race/NumCars"), static_cast<std::int32_t>(playerTypes.size()));
        broker.setInt(enName("Race/NumPlayers"), locals);
        broker.setInt(enName("Race/NumNetworkPlayers"), remotes);
        broker.setInt(enName("Race/FinishingType"), finishingType);
        auto behaviour = std::make_unique<gaRaceFinishAI>();
        // The reference is taken before the pointer is moved: the move hands over ownership but
        // leaves the object where it is, so tests can go on querying it.
        gaRaceFinishAI& made = *behaviour;
        m_entity = new enEntity;
        // The behaviour starts within this call, before any tick, so every key it reads at its
        // start has to be in the broker by now.
        m_entity->setAI(0, std::move(behaviour));
        return made;
    }

    // The format is a parameter because a car has two finished flags, one under Race and one under
    // Network, and tests set them separately.
    void finishCar(const char* format, int car) { broker.setBool(key(format, car), true); }
    std::int32_t finishType(int car) { return broker.getInt(key("Race/Car%d/FinishType", car)); }
    std::int32_t raceState(int car) { return broker.getInt(key("Race/Car%d/RaceState", car)); }

    // Searches the list of all controllers, since the behaviour gives no access to its own menu;
    // null when no menu controller exists.
    static enController_Menu* resultsMenu()
    {
        for (enController* controller : enController::list())
            if (auto* menu = dynamic_cast<enController_Menu*>(controller))
                return menu;
        return nullptr;
    }

    gaRaceFinishNetworkDouble network;
    enEntityRef m_entity;
};
} // namespace

// Type 0 waits for the players alone. The computer car gets both of its flags first to show that
// neither counts; the remote player is then held back until its network flag is set, while the
// local one needs only its race flag.
TEST_F(gaRaceFinishTest, AllPlayersMustFinishAndComputerCarsNeverCount)
{
    network.ownCar = 0;
    gaRaceFinishAI& finish = startFinish(0, {1, 3, 2});
    finishCar("Network/Car%d/Finished", 2);
    finishCar("Race/Car%d/Finished", 2);
    manager.tick();
    EXPECT_FALSE(finish.over()) << "a computer car finishing first changes nothing";
    EXPECT_EQ(finishType(2), 0);
    finishCar("Race/Car%d/Finished", 0);
    finishCar("Race/Car%d/Finished", 1); // another machine's car: its network flag counts
    manager.tick();
    EXPECT_FALSE(finish.over());
    finishCar("Network/Car%d/Finished", 1);
    manager.tick();
    EXPECT_TRUE(finish.over());
}

// Type 1 ends the race on the first finish by any car, here computer car 5, which type 0 would
// have ignored.
TEST_F(gaRaceFinishTest, TheFirstFinishStopsEveryCarOfTheRace)
{
    // Eight cars: those past the fourth were once left racing for good.
    gaRaceFinishAI& finish = startFinish(1, {1, 2, 2, 2, 2, 2, 2, 2});
    // The states are zeroed after the start, so that the 3 expected below can only come from the
    // rule.
    for (int car = 0; car < 8; ++car)
        broker.setInt(key("Race/Car%d/RaceState", car), 0);
    manager.tick();
    EXPECT_FALSE(finish.over());
    for (int car = 0; car < 8; ++car)
        EXPECT_EQ(raceState(car), 0) << car;
    finishCar("Race/Car%d/Finished", 5);
    manager.tick();
    EXPECT_TRUE(finish.over());
    for (int car = 0; car < 8; ++car)
        EXPECT_EQ(raceState(car), 3) << car;
    // The car that finished keeps finish type 0; the countdown test expects 1 for a car that ran
    // out of time.
    EXPECT_EQ(finishType(5), 0);
}

// Type 2 gives car 0 a time of 90 at its start, which is why the test sets its own times
// afterwards. Running out of time finishes a player by itself, with finish type 1, but the race
// goes on until the other player has finished too.
TEST_F(gaRaceFinishTest, ACountdownFailsAPlayerWithoutTimeAndFinishesOneWithTimeLeft)
{
    gaRaceFinishAI& finish = startFinish(2, {1, 1});
    EXPECT_EQ(broker.getFloat(enName("Race/Car0/Time")), 90.0f);
    broker.setFloat(enName("Race/Car0/Time"), 0.0f);
    broker.setFloat(enName("Race/Car1/Time"), 12.0f);
    manager.tick();
    EXPECT_EQ(finishType(0), 1);
    EXPECT_TRUE(broker.getBool(enName("Race/Car0/Finished")));
    EXPECT_EQ(raceState(0), 3);
    EXPECT_FALSE(finish.over());
    finishCar("Race/Car%d/Finished", 1);
    manager.tick();
    EXPECT_EQ(finishType(1), 0);
    EXPECT_TRUE(finish.over());
}

TEST_F(gaRaceFinishTest, WithNoPlayerExpectedTheRaceEndsOnTheFirstUpdateUnlessTheTypeIsUnknown)
{
    struct Case
    {
        std::int32_t type;
        bool over;
    };
    // Both cars are computer driven, so types 0 and 2 have nobody to wait for and end at once.
    // Type 1 still needs a finish, and 7 stands for a type without a rule.
    for (const Case c : {Case{0, true}, Case{2, true}, Case{1, false}, Case{7, false}})
    {
        SCOPED_TRACE(c.type);
        // Each case needs a fresh world and broker, or the flags and behaviour of the case before
        // would leak into it.
        resetWorld();
        resetRace();
        gaRaceFinishAI& finish = startFinish(c.type, {2, 2});
        // Time is left on both cars, so that a type 2 race can't end here because a car ran out of
        // it.
        broker.setFloat(enName("Race/Car0/Time"), 30.0f);
        broker.setFloat(enName("Race/Car1/Time"), 30.0f);
        manager.tick();
        EXPECT_EQ(finish.over(), c.over);
    }
}

// The three cases end at different moments: type -1 survives its start and is killed by the first
// update, while attract mode and an empty race kill the entity during the start, before any tick.
TEST_F(gaRaceFinishTest, NoFinishHandlingAttractModeOrNoCarsEndTheBehaviour)
{
    startFinish(-1, {1});
    EXPECT_FALSE(m_entity->isKilled());
    manager.tick();
    EXPECT_TRUE(m_entity->isKilled());

    resetWorld();
    resetRace();
    broker.setBool(enName("Race/AttractMode"), true);
    startFinish(0, {1});
    EXPECT_TRUE(m_entity->isKilled());
    EXPECT_FALSE(broker.getBool(enName("Race/Car0/Finished")));

    resetWorld();
    resetRace();
    startFinish(0, {});
    EXPECT_TRUE(m_entity->isKilled());
}

TEST_F(gaRaceFinishTest, TheResultsPhasePlaysTheJingleFadesTheMusicAndEndsOnItsOwn)
{
    broker.setFloat(enName("Sound/Music/Volume"), 0.6f);
    gaRaceFinishAI& finish = startFinish(0, {1, 2});
    // The jingle's emitter already exists after the start, silent and stopped; the results phase
    // only has to turn it up and play it.
    ASSERT_NE(finish.jingle(), nullptr);
    EXPECT_EQ(finish.jingle()->volume, 0.0f);
    EXPECT_FALSE(finish.jingle()->play);
    finishCar("Race/Car%d/Finished", 0);
    manager.tick();
    EXPECT_TRUE(finish.jingle()->play);
    EXPECT_TRUE(finish.jingle()->loop);
    // The jingle takes over the volume the music had before the fade, while the music has already
    // lost its first 0.09 on this same update.
    EXPECT_EQ(finish.jingle()->volume, 0.6f);
    EXPECT_TRUE(broker.getBool(enName("Sound/Music/FinishLoop")));
    EXPECT_NEAR(broker.getFloat(enName("Sound/Music/Volume")), 0.51f, 1e-6f);
    EXPECT_NEAR(enFader::instance().ceiling, 0.51f, 1e-6f);
    // The tick above was update 1, so counting begins at 2 to keep the numbers equal to the
    // updates of the phase.
    for (int update = 2; update <= 10; ++update)
        manager.tick();
    const float faded = broker.getFloat(enName("Sound/Music/Volume"));
    // The fade ends at the first value not above 0.01, so it may overshoot by less than one step
    // of 0.09. Such steps take 0.6 to 0.06 after six updates and to -0.03 after the seventh,
    // inside both bounds.
    EXPECT_LE(faded, 0.01f);
    EXPECT_GT(faded, 0.01f - 0.09f);

    for (int update = 11; update <= 1348; ++update)
        manager.tick();
    EXPECT_FALSE(finish.done());
    manager.tick(); // 1349
    EXPECT_TRUE(finish.done());
    EXPECT_EQ(broker.getFloat(enName("Sound/Music/Volume")), 0.6f) << "the saved volume back";
    EXPECT_FALSE(broker.getBool(enName("Sound/Music/FinishLoop")));
    EXPECT_FALSE(enFader::instance().resettable);
    EXPECT_EQ(enSceneManager::instance().getRequestedScene(), enName("Frontend"));
    EXPECT_EQ(network.finishResets, 1);
    manager.tick();
    EXPECT_EQ(network.finishResets, 1) << "nothing after the leave";
}

// With only a computer car the race is over on update 1, so updates of the phase and ticks of the
// test are the same number. A select on the tenth is ignored and not remembered: it takes the one
// on the 17th to leave.
TEST_F(gaRaceFinishTest, ASelectEndsThePhaseFromItsSeventeenthUpdate)
{
    gaRaceFinishAI& finish = startFinish(0, {2});
    for (int update = 1; update <= 9; ++update)
        manager.tick();
    enController_Menu* menu = resultsMenu();
    ASSERT_NE(menu, nullptr);
    menu->select = true;
    manager.tick(); // 10
    EXPECT_FALSE(finish.done());
    menu->select = false;
    for (int update = 11; update <= 16; ++update)
        manager.tick();
    menu->select = true;
    manager.tick(); // 17
    EXPECT_TRUE(finish.done());
}

TEST_F(gaRaceFinishTest, LeavingKillsTheRaceGroupAndTheChatAndCompletesTheResults)
{
    // One entity is in the race group, one is known only by its name and one is neither, so the
    // last shows that leaving spares the rest of the world.
    auto* raceEntity = new enEntity;
    raceEntity->setGroup(gaRaceFinishAI::kRaceGroup);
    auto* chat = new enEntity;
    chat->setName(enName("ChatConsole"));
    auto* keeper = new enEntity;
    gaRaceFinishAI& finish = startFinish(0, {1, 2});
    finishCar("Race/Car%d/Finished", 0);
    manager.tick();
    enController_Menu* menu = resultsMenu();
    ASSERT_NE(menu, nullptr);
    // Select is held from the second update on rather than pressed late, and the phase has still
    // ended by the 17th.
    menu->select = true;
    for (int update = 2; update <= 17; ++update)
        manager.tick();
    ASSERT_TRUE(finish.done());
    EXPECT_TRUE(raceEntity->isKilled());
    EXPECT_TRUE(chat->isKilled());
    EXPECT_FALSE(keeper->isKilled());
    EXPECT_TRUE(broker.getBool(enName("Race/Car1/Finished"))) << "the computer car's time completed";
}

// SetUp marked the frontend active, so it is turned off before the behaviour starts. The 1400
// updates run past the 1350 of a full phase.
TEST_F(gaRaceFinishTest, WithoutTheFrontendThePhaseNeverLeaves)
{
    broker.setBool(enName("Frontend/Active"), false);
    broker.setFloat(enName("Sound/Music/Volume"), 0.6f);
    gaRaceFinishAI& finish = startFinish(0, {2});
    for (int update = 1; update <= 1400; ++update)
        manager.tick();
    EXPECT_FALSE(finish.done());
    // The music has faded by now, so a phase begun a second time would have given the jingle that
    // lower volume instead of 0.6.
    EXPECT_EQ(finish.jingle()->volume, 0.6f) << "the phase began once";
    EXPECT_EQ(network.finishResets, 0);
}

TEST_F(gaRaceFinishTest, AComputerCarIsCreditedTheRestOfTheCourseAtCarZerosPace)
{
    gaRaceFinishAI& finish = startFinish(0, {1, 2, 2});
    broker.setFloat(enName("Race/Car0/Time"), 200.0f);
    broker.setFloat(enName("Race/Car1/Time"), 100.0f);
    broker.setFloat(enName("Race/Car1/Progress"), 0.75f);
    broker.setBool(enName("Race/Car2/Finished"), true);
    broker.setFloat(enName("Race/Car2/Time"), 150.0f);

    // The draws are made here first, in the order and ranges completeResults uses, and the
    // generator is reset again so that the call gets the same values. A changed draw order there
    // breaks this test.
    enRandom& random = enRandom::instance();
    random.reset();
    const auto up = static_cast<float>(random.getIntRange(0, 60));
    const auto down = static_cast<float>(random.getIntRange(0, 30));
    const float fraction = random.getFloatRange(0.0f, 0.1f);
    random.reset();
    finish.completeResults();
    const float time = broker.getFloat(enName("Race/Car1/Time"));
    // Car 1 has a quarter of the course left, which at car 0's 200 for the whole adds 50 to its
    // 100. The two whole-number draws are scaled by the same quarter.
    EXPECT_FLOAT_EQ(time, 100.0f + 0.25f * 200.0f + 0.25f * up - 0.25f * down + fraction);
    // The bounds fit draws of at most 59 and 29: 150 - 29 / 4 = 142.75, and 150 + 59 / 4 + 0.1 =
    // 164.85.
    EXPECT_GE(time, 142.75f);
    EXPECT_LE(time, 164.85f);
    EXPECT_TRUE(broker.getBool(enName("Race/Car1/Finished")));
    EXPECT_EQ(broker.getFloat(enName("Race/Car2/Time")), 150.0f) << "a finished car keeps its time";
    EXPECT_EQ(broker.getFloat(enName("Race/Car0/Time")), 200.0f) << "players keep theirs";
}
