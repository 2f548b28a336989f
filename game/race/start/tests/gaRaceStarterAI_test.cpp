// The race start: what the starter makes and writes update by update, the
// countdown's timing on top of it, the start grid and the race music.
#include "game/race/start/gaRaceStarterAI.h"

#include "core/graphics/enCameraManager.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en2d.h"
#include "framework/playback/enSoundEmitter.h"
#include "game/race/attract/gaTransitionAI.h"
#include "game/race/ghost/gaVehicleSplineRecordAI.h"
#include "game/race/start/gaRaceMusicStarter.h"
#include "game/race/start/gaRaceStartCountdownAI.h"
#include "game/race/tests/gaRaceTest.h"
#include "game/race/text/gaLocal.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace
{
// Hatches a starter on an entity of its own and reads the results back from the broker, where the
// starter and the countdown write each car's state, lock and pose.
class gaRaceStarterTest : public gaRaceTest
{
protected:
    void SetUp() override
    {
        gaRaceTest::SetUp();
        gaLocal::instance().setLanguage(0);
    }

    // The race scene's egg hatches: the starter's entity, started.
    enEntity& hatchStarter(int cars, int players = 1)
    {
        // The starter does its whole start inside setAI, so counts, flags and markers must be in
        // place before this helper is called.
        broker.setInt(enName("Race/NumCars"), cars);
        broker.setInt(enName("Race/NumPlayers"), players);
        auto* entity = new enEntity;
        entity->setName(enName("Starter"));
        auto starter = std::make_unique<gaRaceStarterAI>();
        // A plain pointer into a behaviour the entity owns. The starter removes itself on update
        // 23, so the pointer must not be used after that; m_starterEntity tells whether the entity
        // is still there.
        m_starter = starter.get();
        entity->setAI(0, std::move(starter));
        m_starterEntity = entity;
        return *entity;
    }

    std::int32_t raceState(int car) { return broker.getInt(key("Race/Car%d/RaceState", car)); }
    bool startLock(int car) { return broker.getBool(key("Race/Car%d/StartLock", car)); }
    // Reads the pose from the broker, so it works without a car entity. The tests check isDefined
    // where a car may not have been placed.
    geF3v gridPlace(int car) { return broker.getMatrix(key("Race/Car%d/Transform", car)).position(); }

    gaRaceStarterAI* m_starter = nullptr;
    enEntityRef m_starterEntity;
};

// Finds the first emitter with this sound, or null when there is none. The pointer stays the sound
// manager's business and may be used only while the emitter exists.
enSoundEmitter* emitterOf(const char* sound)
{
    for (enSoundEmitter* emitter : enSoundManager::instance().getEmitters())
    {
        if (emitter->soundName == enName(sound))
            return emitter;
    }
    return nullptr;
}

bool visible(const enEntity* entity)
{
    // A missing entity or one without a 2D part counts as hidden, so a text that was not made
    // simply reads as not shown.
    return entity != nullptr && entity->get2d() != nullptr && (entity->get2d()->flags & en2d::kVisible) != 0;
}
} // namespace

TEST_F(gaRaceStarterTest, StartMakesTheRaceEntitiesAndShowsTheLoadingPicture)
{
    // Both replay flags are read while the starter starts; set after hatchStarter they would make
    // no recorder or playback.
    broker.setBool(enName("Race/RecordReplay"), true);
    broker.setBool(enName("Race/PlaybackReplay"), true);
    enEntity& entity = hatchStarter(2, 2);

    EXPECT_TRUE(broker.getBool(enName("BeenInRace")));
    // One camera view for each of the two players, and each view is snapped once so that it does
    // not travel from its old place.
    EXPECT_EQ(enCameraManager::instance().getCamerasInUse(), 2);
    EXPECT_EQ(enCameraManager::instance().getCamera(0).snapCount, 1);
    EXPECT_EQ(enCameraManager::instance().getCamera(1).snapCount, 1);
    EXPECT_FALSE(broker.getBool(enName("Race/NetworkSyncActive")));
    // The value alone would not show that it was written. The starter has to write the false, so
    // that a flag left from an earlier network race cannot hold the countdown.
    EXPECT_TRUE(broker.isDefined(enName("Race/NetworkSyncActive")));
    EXPECT_EQ(manager.findEntity(enName("NetworkSyncEnforcer")), nullptr);
    for (const char* name : {"RaceStartTimer", "ReplayRecorder", "ReplayPlayback", "RaceLimits"})
        EXPECT_NE(manager.findEntity(enName(name)), nullptr) << name;
    // The two replay behaviours tick at different priorities, 1 for recording and 5 for playback,
    // so their places in an update are fixed and do not hang on the order they were made in.
    EXPECT_EQ(manager.findEntity(enName("ReplayRecorder"))->getTickPriority(), 1);
    EXPECT_EQ(manager.findEntity(enName("ReplayPlayback"))->getTickPriority(), 5);
    EXPECT_FALSE(m_starter->noCountdown());

    ASSERT_NE(entity.get2d(), nullptr);
    EXPECT_EQ(m_starter->loadingPicture(), entity.get2d());
    EXPECT_EQ(entity.getDrawPriority(), 1);
    const en2d& picture = *entity.get2d();
    EXPECT_EQ(picture.drawMode, en2d::kDrawOnFrame);
    enName bank;
    bank.setFromPath("frontend/loadingscreens/loading_1");
    EXPECT_EQ(picture.getRuns().back().imageBank, bank);
    // The picture is a text run of a single code 0, the first image of its bank.
    EXPECT_EQ(picture.getRuns().back().codes, std::vector<std::uint16_t>{0});

    // Without players one camera view is used.
    resetWorld();
    // The replay flags of the first half must go too, or the checks below would find a recorder
    // and a playback again.
    resetRace();
    hatchStarter(1, 0);
    EXPECT_EQ(enCameraManager::instance().getCamerasInUse(), 1);
    EXPECT_EQ(manager.findEntity(enName("ReplayRecorder")), nullptr);
    EXPECT_EQ(manager.findEntity(enName("ReplayPlayback")), nullptr);
}

TEST_F(gaRaceStarterTest, StartTimingFromTheGridHoldToTheReleaseAndTheCountdownsEnd)
{
    hatchStarter(3);
    // Held as a reference because the loop runs one update past the countdown's end on 221; the
    // plain pointers below are read no later than their owner is known to exist.
    enEntityRef countdownEntity(manager.findEntity(enName("RaceStartTimer")));
    ASSERT_TRUE(countdownEntity);
    auto* countdown = dynamic_cast<gaRaceStartCountdownAI*>(countdownEntity->getAI(0));
    ASSERT_NE(countdown, nullptr);
    // Set after the emitter was made, which starts at volume 0. The 0.7 found at each beep
    // therefore proves that the volume is fetched when the beep is played.
    broker.setFloat(enName("Sound/SFX/Volume"), 0.7f);
    enSoundEmitter* beep = emitterOf("start1");
    ASSERT_NE(beep, nullptr);
    EXPECT_FALSE(beep->loop);
    EXPECT_EQ(beep->volume, 0.0f);
    for (int car = 0; car < 3; ++car)
        EXPECT_TRUE(startLock(car)) << "locked from the countdown's start";

    std::map<int, int> firstShown; // step -> update
    std::vector<std::pair<int, float>> beeps; // update, pitch
    for (int update = 1; update <= 222; ++update)
    {
        SCOPED_TRACE(update);
        manager.tick();
        if (update <= 23)
        {
            // Updates 1 to 10 write race state 1 and 11 to 23 write 2. From 24 on the starter is
            // gone and the countdown alone keeps the 2.
            const std::int32_t expected = update <= 10 ? 1 : 2;
            for (int car = 0; car < 3; ++car)
                ASSERT_EQ(raceState(car), expected);
        }
        // None on update 5 and all 300 on update 6 pins the fade to one exact update, made in one
        // go.
        if (update == 5)
            EXPECT_TRUE(madeBehaviours<gaTransitionAI>().empty());
        if (update == 6)
        {
            const std::vector<gaTransitionAI*> blocks = madeBehaviours<gaTransitionAI>();
            ASSERT_EQ(blocks.size(), 300u);
            enName image;
            image.setFromPath("misc/fade/block32");
            for (const gaTransitionAI* block : blocks)
            {
                EXPECT_EQ(block->inMode, 1);
                EXPECT_EQ(block->outMode, 1);
                EXPECT_EQ(block->extraHold, 10);
                EXPECT_EQ(block->imageBank, image);
            }
        }
        if (update == 22)
            EXPECT_FALSE(m_starterEntity->isKilled());
        // A killed entity can still be asked on the update it ended; the reference falls empty
        // with the next tick, which is why 23 and 24 are checked in different ways.
        if (update == 23)
            EXPECT_TRUE(m_starterEntity->isKilled());
        if (update == 24)
            EXPECT_FALSE(m_starterEntity) << "the starter is gone after its 23rd update";

        for (int step = 0; step < 4 && update < 221; ++step)
        {
            // A text stays visible for many updates, so the first sighting is kept and later ones
            // are passed over. Update 221 is left out because the countdown ends on it.
            if (!firstShown.count(step) && visible(countdown->text(0, step)))
                firstShown[step] = update;
        }
        // The update is tested first so that the emitter is not touched once the countdown has
        // gone.
        if (update <= 221 && beep->play)
        {
            beeps.emplace_back(update, beep->pitch);
            EXPECT_EQ(beep->volume, 0.7f);
            // Without this the request would stay set and every later update would be recorded as
            // another beep.
            beep->play = false; // as the sound manager does when it has played
        }
        // The starter's last write is on update 23; the cars must stay held and locked without a
        // gap until the countdown lets them go on 154, one update after "GO!" appears.
        if (update >= 24 && update < 154)
        {
            ASSERT_EQ(raceState(0), 2);
            ASSERT_TRUE(startLock(0));
        }
        if (update >= 154 && update <= 221)
        {
            // All cars are released on the same update, so none gains a start.
            for (int car = 0; car < 3; ++car)
            {
                ASSERT_EQ(raceState(car), 0);
                ASSERT_FALSE(startLock(car));
                ASSERT_EQ(broker.getLevel(key("Race/Car%d/StartLock", car)), 0);
            }
        }
        if (update == 220)
            EXPECT_FALSE(countdownEntity->isKilled());
        if (update == 221)
        {
            EXPECT_TRUE(countdownEntity->isKilled()) << "the countdown goes on update 221";
            // The texts are entities of their own, so the countdown has to end them along with
            // itself or they would stay on the screen.
            EXPECT_TRUE(manager.findEntity(enName("CountdownTimer"))->isKilled());
            EXPECT_TRUE(manager.findEntity(enName("NetworkCountdownTimer"))->isKilled());
        }
    }
    // The steps are 34 updates apart: 51, 85, 119 and 153.
    EXPECT_EQ(firstShown, (std::map<int, int>{{0, 51}, {1, 85}, {2, 119}, {3, 153}}));
    // Each beep comes 11 updates after its text, 51 + 11 = 62 up to 153 + 11 = 164, and the one
    // for "GO!" is higher in pitch.
    EXPECT_EQ(beeps, (std::vector<std::pair<int, float>>{{62, 0.8f}, {96, 0.8f}, {130, 0.8f}, {164, 1.0f}}));
}

TEST_F(gaRaceStarterTest, InAttractModeEveryCarRacesFromTheFirstUpdateWithoutACountdown)
{
    // Must be set before hatching, because the starter decides at its start whether there is a
    // countdown.
    broker.setBool(enName("Race/AttractMode"), true);
    hatchStarter(2);
    EXPECT_EQ(manager.findEntity(enName("RaceStartTimer")), nullptr);
    EXPECT_TRUE(m_starter->noCountdown());
    for (int update = 1; update <= 23; ++update)
    {
        manager.tick();
        for (int car = 0; car < 2; ++car)
        {
            // State 0 is also what the cars end up with after a countdown, so the test first makes
            // sure that it was written at all from update 1 on.
            ASSERT_TRUE(broker.isDefined(key("Race/Car%d/RaceState", car)));
            ASSERT_EQ(raceState(car), 0) << "update " << update;
        }
        if (update == 6)
            EXPECT_EQ(madeBehaviours<gaTransitionAI>().size(), 300u) << "the fade still covers the start";
    }
    // The locks belong to the countdown; with none made, nothing locks the cars.
    EXPECT_FALSE(startLock(0));
}

TEST_F(gaRaceStarterTest, ANetworkRaceStartsTheSynchronisation)
{
    // This flag is what makes the race a network race for the starter: it raises NetworkSyncActive
    // and adds the enforcer that lowers it again.
    broker.setBool(enName("FrontEnd/Network/Browse"), true);
    hatchStarter(2);
    EXPECT_TRUE(broker.getBool(enName("Race/NetworkSyncActive")));
    EXPECT_NE(manager.findEntity(enName("NetworkSyncEnforcer")), nullptr);
}

TEST_F(gaRaceStarterTest, RaceMusicFollowsTheFadeOutAndRisesToTheMusicVolumeNoHigher)
{
    broker.setString(enName("Race/Music"), enName("Music/TooTuff"));
    broker.setFloat(enName("Sound/Music/Volume"), 0.6f);
    enFader& fader = enFader::instance();
    // Sets the fader up as if menu music were playing at full level, so that the start has
    // something to fade out.
    fader.state = enFader::kHeld;
    fader.level = 1.0f;
    fader.trackName = enName("Music/Frontend");
    hatchStarter(1);
    // The fader calls its listener when the fall has ended, and that is how the race track gets
    // requested. The starter itself only starts the fall.
    EXPECT_EQ(fader.listener, &gaRaceMusicStarter::instance());
    EXPECT_EQ(fader.fallSpeed, 0.95f);
    EXPECT_EQ(fader.state, enFader::kFalling);

    int updates = 0;
    // The limit keeps a fader that does not get to the request from hanging the test; the
    // assertion after the loop then reports it.
    while (fader.state != enFader::kStartRequested && updates < 100)
    {
        fader.update();
        ++updates;
    }
    ASSERT_EQ(fader.state, enFader::kStartRequested) << "the race music follows the fade-out";
    EXPECT_EQ(fader.trackName, enName("Music/TooTuff"));
    EXPECT_EQ(fader.ceiling, 0.6f);
    EXPECT_EQ(fader.riseSpeed, 0.9f);
    // The listener takes itself off once it has made its request, so a later fade-out does not
    // start the race music again.
    EXPECT_EQ(fader.listener, nullptr);
    EXPECT_EQ(fader.level, 0.0f);

    fader.state = enFader::kRising; // as the music player does once the track plays
    float highest = 0.0f;
    for (int update = 0; update < 60; ++update)
    {
        fader.update();
        // The final level alone would miss a level that rose above 0.6 and was then cut back, so
        // the highest one is kept as well.
        highest = std::max(highest, fader.level);
    }
    EXPECT_EQ(highest, 0.6f);
    EXPECT_EQ(fader.level, 0.6f);
    EXPECT_EQ(fader.state, enFader::kHeld);
}

TEST_F(gaRaceStarterTest, WithoutRaceMusicTheMenuMusicOnlyFadesOut)
{
    enFader::instance().state = enFader::kHeld;
    hatchStarter(1);
    // With no "Race/Music" in the broker no listener is set, so nothing asks for a track when the
    // fall ends.
    EXPECT_EQ(enFader::instance().listener, nullptr);
    EXPECT_EQ(enFader::instance().state, enFader::kFalling);
}

// The grid -------------------------------------------------------------------

TEST_F(gaRaceStarterTest, MarkersTwelveApartGiveTwoCarsARowRowsEightApartLastCarFirst)
{
    // The distance of 12 divided by the spacing of 6 gives two places a row, and the midpoint is x
    // = 6.
    markers("StartArea", {{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
    hatchStarter(4);
    // Rows start at the midpoint, the next place 6 towards the first marker;
    // the cars face across the line, rows stand 8 behind.
    EXPECT_EQ(gridPlace(3), geF3v(6.0f, 0.0f, 0.0f)) << "slot 0";
    // Car c of four takes slot 3 - c. Car 2 is on slot 1, the second place of the first row: 6 - 6
    // = 0.
    EXPECT_EQ(gridPlace(2), geF3v(0.0f, 0.0f, 0.0f)) << "slot 1";
    // Slot 2 is 2 / 2 = row 1 with remainder 0, so the car is back at the midpoint and 8 behind
    // the line.
    EXPECT_EQ(gridPlace(1), geF3v(6.0f, 0.0f, -8.0f)) << "slot 2";
    EXPECT_EQ(gridPlace(0), geF3v(0.0f, 0.0f, -8.0f)) << "slot 3";
    const geF44m& pose = broker.getMatrix(enName("Race/Car0/Transform"));
    // The line runs along x and the rows go towards -z, so the cars face +z and the rotation is
    // the identity.
    EXPECT_EQ(pose.row(0), geF3v(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pose.row(1), geF3v(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(pose.row(2), geF3v(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(pose.m[3][3], 1.0f);
    // No ghost was asked for, so no slot is taken and four cars fill slots 0 to 3.
    EXPECT_FALSE(broker.getBool(enName("Race/GhostPlayback")));
}

TEST_F(gaRaceStarterTest, AGhostsSlotStaysEmptyAndTheCarsMoveBehindIt)
{
    // placeCars is static and needs the markers alone, so the ghost's slot can be tested without
    // loading a recording.
    const enMarkerList& area = markers("StartArea", {{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
    // Four cars and the ghost on slot 1: five slots.
    gaRaceStarterAI::placeCars(area, 4, 5, 1);
    EXPECT_EQ(gridPlace(3), geF3v(6.0f, 0.0f, 0.0f)) << "slot 0";
    // Slot 1 is passed over and the cars after it move up by one: cars 3, 2, 1 and 0 get slots 0,
    // 2, 3 and 4. Slot 4 is the first place of row 2, which gives z = -16.
    EXPECT_EQ(gridPlace(2), geF3v(6.0f, 0.0f, -8.0f)) << "slot 2";
    EXPECT_EQ(gridPlace(1), geF3v(0.0f, 0.0f, -8.0f)) << "slot 3";
    EXPECT_EQ(gridPlace(0), geF3v(6.0f, 0.0f, -16.0f)) << "slot 4";
}

TEST_F(gaRaceStarterTest, RowLengthsFollowTheMarkerDistance)
{
    struct Case
    {
        const char* name;
        float distance;
        geF3v car0; // 3 cars: car 0 takes slot 2
    };
    // Slot 2 worked out for each distance: 4 gives the minimum of two a row, so row 1 at midpoint
    // 2; 18 gives three a row, 9 - 2 * 6 = -3; 60 gives ten a row, 30 - 2 * 6 = 18.
    const Case cases[] = {
        {"closer than 6 gives two a row", 4.0f, {2.0f, 0.0f, -8.0f}},
        {"18 apart gives three a row", 18.0f, {-3.0f, 0.0f, 0.0f}},
        {"60 apart puts every car in the first row", 60.0f, {18.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the poses and the markers of the case before, so that each pose read below comes
        // from its own case.
        resetRace();
        const enMarkerList& area = markers("StartArea", {{0.0f, 0.0f, 0.0f}, {c.distance, 0.0f, 0.0f}});
        // A ghost slot of -1 matches no slot, so three cars fill slots 0 to 2 and both counts are
        // equal.
        gaRaceStarterAI::placeCars(area, 3, 3, -1);
        EXPECT_EQ(gridPlace(0), c.car0);
    }
}

TEST_F(gaRaceStarterTest, PlacingMovesTheCarEntityAndStartsItsSplineRecorder)
{
    markers("StartArea", {{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
    // The car entity must exist under this name before the start, because placing looks it up to
    // move it. Car 0 has no entity here and is still placed in the broker.
    auto* car1 = new enEntity;
    car1->setName(enName("Car1"));
    broker.setBool(enName("Race/Car1/RecordSpline"), true);
    hatchStarter(2);
    // Of two cars car 1 gets slot 0, the midpoint. The pose goes to the entity as well as to the
    // broker.
    EXPECT_EQ(car1->get3d().transform.position(), geF3v(6.0f, 0.0f, 0.0f));
    enEntity* recorder = manager.findEntity(enName("SplineRecorder1"));
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->getTickPriority(), 0);
    auto* record = dynamic_cast<gaVehicleSplineRecordAI*>(recorder->getAI(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->car(), 1);
    EXPECT_EQ(record->gridSlot(), 0);
    // A recorder is made for a car with its own RecordSpline flag, and that flag was set for car 1
    // alone.
    EXPECT_EQ(manager.findEntity(enName("SplineRecorder0")), nullptr);
    ASSERT_EQ(gaSplineManager::instance().recordings().size(), 1u);
    EXPECT_EQ(gaSplineManager::instance().recordings()[0].carIndex, 1);
}

TEST_F(gaRaceStarterTest, WithoutTwoStartMarkersNoCarIsPlaced)
{
    {
        // The capture must begin before the starter hatches, as the message is logged during the
        // start. The block ends it before the second case opens its own.
        enLogCapture log;
        hatchStarter(2);
        // The track limits, missing here too, say so on their own line.
        EXPECT_NE(log.text().find("StartArea:  No markerlist found!  Exiting\n"), std::string::npos);
        EXPECT_FALSE(broker.isDefined(enName("Race/Car0/Transform")));
    }
    resetWorld();
    resetRace();
    // The list exists but holds one marker, and a row needs two to have a direction. The grid is
    // then skipped without the message about a missing list.
    markers("StartArea", {{5.0f, 0.0f, 0.0f}});
    enLogCapture log;
    hatchStarter(2);
    EXPECT_EQ(log.text().find("StartArea"), std::string::npos);
    EXPECT_FALSE(broker.isDefined(enName("Race/Car0/Transform")));
    EXPECT_FALSE(broker.isDefined(enName("Race/Car1/Transform")));
}

TEST_F(gaRaceStarterTest, ADebugRaceTakesCarZerosStoredPoseInsteadOfTheGrid)
{
    markers("StartArea", {{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
    broker.setBool(enName("Race/Debug"), true);
    geF44m stored = geF44m::identity;
    stored.setPosition({1.0f, 2.0f, 3.0f});
    // The stored pose is under "Physics/" and the placed one under "Race/", so the checks below
    // show that the starter copied it.
    broker.setMatrix(enName("Physics/Car0/Transform"), stored);
    hatchStarter(2);
    EXPECT_EQ(gridPlace(0), geF3v(1.0f, 2.0f, 3.0f));
    // The stored pose replaces the whole grid, so car 1 gets no pose although markers are there.
    EXPECT_FALSE(broker.isDefined(enName("Race/Car1/Transform")));
    EXPECT_EQ(manager.findEntity(enName("RaceStartTimer")), nullptr) << "a debug race has no countdown";

    // With no stored pose the grid is built and car 0's pose may be saved.
    resetWorld();
    resetRace();
    markers("StartArea", {{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
    broker.setBool(enName("Race/Debug"), true);
    hatchStarter(2);
    // Car 0 of two is on slot 1, 6 - 6 = 0, which shows that the grid was used.
    EXPECT_EQ(gridPlace(0), geF3v(0.0f, 0.0f, 0.0f));
    // The pose is marked to be saved in the file "dev", so a later debug race can find it and
    // start from there.
    EXPECT_TRUE(broker.getSaveFlag(enName("Physics/Car0/Transform")));
    EXPECT_EQ(broker.getSaveFile(enName("Physics/Car0/Transform")), enName("dev"));
}

TEST_F(gaRaceStarterTest, AGhostThatCannotRaceReservesNoSlot)
{
    markers("StartArea", {{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
    // The ghost is asked for but no recording is there to load. The starter must take the flag
    // back and write -1, as others would otherwise reckon with a ghost that does not race.
    broker.setBool(enName("Race/GhostPlayback"), true);
    hatchStarter(2);
    EXPECT_FALSE(broker.getBool(enName("Race/GhostPlayback")));
    EXPECT_EQ(broker.getInt(enName("Race/Ghost/StartPosition")), -1);
    EXPECT_NE(manager.findEntity(enName("GhostCar")), nullptr);
    // Had the ghost kept a slot, there would be three slots for two cars and one of them would
    // stay empty.
    EXPECT_EQ(gridPlace(1), geF3v(6.0f, 0.0f, 0.0f)) << "slot 0 is a car's";
}

TEST_F(gaRaceStarterTest, AStartTypeReadAsTrueSkipsTheGrid)
{
    markers("StartArea", {{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
    // The type of the stored value matters as well as the value: a bool true skips the grid, while
    // the int 1 below does not.
    broker.setBool(enName("Race/StartType"), true);
    hatchStarter(2);
    EXPECT_FALSE(broker.isDefined(enName("Race/Car0/Transform")));

    resetWorld();
    resetRace();
    markers("StartArea", {{0.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}});
    broker.setInt(enName("Race/StartType"), 1); // as the facade writes it: read as 0
    hatchStarter(2);
    // The markers are the same as above, so the way the start type was stored is the one thing
    // that decides whether the cars are placed.
    EXPECT_TRUE(broker.isDefined(enName("Race/Car0/Transform")));
}
