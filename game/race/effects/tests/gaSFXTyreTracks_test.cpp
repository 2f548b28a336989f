// Track points behind the wheels: strength, breaks in water and in the
// air, the budget switch and the track texture of a material.

#include "game/race/effects/gaSFXTyreTracks.h"

#include "core/collision/enSurfaceTypeParser.h"
#include "game/race/effects/gaSFXCoordinator.h"
#include "game/race/effects/tests/gaCarEffectsTest.h"
#include "game/race/effects/tests/gaFakeModels.h"

#include <vector>

namespace
{
// Keeps what the wheel hands in: true for a point added, false for a break.
class RecordingTracks : public enTyreTracks
{
public:
    // One call from the behaviour. The texture is what the lookup answered for a mud material at
    // that moment, or an empty name when no lookup was given.
    struct Call
    {
        bool added;
        enTrackPoint point;
        enName texture;
    };

    void addPoint(const enTrackPoint& point, const SurfaceLookup& lookup) override { record(true, point, lookup); }
    void lift(const enTrackPoint& point, const SurfaceLookup& lookup) override { record(false, point, lookup); }

    std::vector<Call> calls;

private:
    void record(bool added, const enTrackPoint& point, const SurfaceLookup& lookup)
    {
        calls.push_back({added, point, lookup ? lookup(enName("ttTest_$surfacetype(mud)")) : enName()});
        kept = lookup;
    }

public:
    SurfaceLookup kept; // the last lookup given, as a producer may keep it
};

class gaSFXTyreTracksTest : public gaCarEffectsTest
{
protected:
    void SetUp() override
    {
        gaCarEffectsTest::SetUp();
        // The wheel is 0.2 thick along its z axis. Half of that, 0.1, is the length the side
        // vector of a track point is expected to have.
        models.add("vehicles\\test\\wheel", {-0.3f, -0.3f, -0.1f}, {0.3f, 0.3f, 0.1f});
        for (int w = 0; w < 4; ++w)
        {
            wheels[w]->get3d().setModelName(enName("vehicles\\test\\wheel"));
            auto maker = std::make_unique<RecordingTracks>();
            // The wheel's model owns the producer after the move. This plain pointer is for
            // reading the calls, and has to be cleared by a test that replaces the producer.
            tracks[w] = maker.get();
            wheels[w]->get3d().setTrackMaker(std::move(maker));
            // Each wheel touches the ground at its own x, so a point handed to the wrong wheel
            // would be noticed.
            data->wheels[static_cast<std::size_t>(w)].contactPoint = {static_cast<float>(w), 0.0f, 1.0f};
        }
        // Without a budget above zero no track is laid, so the tests that expect calls depend on
        // this entry.
        broker.setInt(enName(gaSFXTyreTracks::kBudgetKey), 1000);
        tyreTracks.start(*car);
        coordinator.start(*car);
    }

    // The coordinator's strengths, then the tracks.
    void tick()
    {
        // Old calls are dropped first, so the tests can count the calls of a single tick. The null
        // check is for the test that takes a producer away.
        for (RecordingTracks* t : tracks)
        {
            if (t != nullptr)
                t->calls.clear();
        }
        // The coordinator has to run first: it publishes the strengths that the tracks read in the
        // same tick. The other way round, the tracks would work with the strengths of the tick
        // before.
        coordinator.update(*car);
        tyreTracks.update(*car);
    }

    gaFakeModels models;
    RecordingTracks* tracks[4] = {};
    gaSFXCoordinator coordinator;
    gaSFXTyreTracks tyreTracks;
};

TEST_F(gaSFXTyreTracksTest, MudMarksEveryWheelAtAQuarterWithASideVectorAcrossTheVelocity)
{
    standOn(kMud);
    // The car drives along z, so the side vector must lie along x. Its expected length of 0.1
    // shows that the speed of 3 does not stretch it.
    data->values.velocity = {0.0f, 0.0f, 3.0f};
    for (gaWheelOutputValues& wheel : data->wheels)
    {
        wheel.gripRatio = 1.0f;
        wheel.slipSpeed = 0.5f;
    }
    tick();
    for (int w = 0; w < 4; ++w)
    {
        SCOPED_TRACE(w);
        ASSERT_EQ(tracks[w]->calls.size(), 1u);
        const RecordingTracks::Call& call = tracks[w]->calls[0];
        EXPECT_TRUE(call.added);
        // Any slide on mud gives a published strength of 1, and the track point carries a quarter
        // of it.
        EXPECT_EQ(call.point.strength, 0.25f);
        EXPECT_EQ(call.point.position, geF3v(static_cast<float>(w), 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(call.point.halfWidth.x, 0.1f);
        EXPECT_EQ(call.point.halfWidth.y, 0.0f);
        EXPECT_EQ(call.point.halfWidth.z, 0.0f);
    }
}

TEST_F(gaSFXTyreTracksTest, WaterOrNoStrengthBreaksTheTrack)
{
    standOn(kMud);
    for (gaWheelOutputValues& wheel : data->wheels)
    {
        wheel.gripRatio = 1.0f;
        wheel.slipSpeed = 0.5f;
    }
    // Even a centimetre of water breaks the track. The break still carries the strength of 0.25
    // the point would have had, whereas wheel 2 breaks because its strength is 0.
    data->wheels[1].waterDepth = 0.01f;
    data->wheels[2].slipSpeed = 0.0f;
    tick();
    EXPECT_TRUE(tracks[0]->calls.at(0).added);
    EXPECT_FALSE(tracks[1]->calls.at(0).added);
    EXPECT_EQ(tracks[1]->calls.at(0).point.strength, 0.25f);
    EXPECT_FALSE(tracks[2]->calls.at(0).added);
    EXPECT_EQ(tracks[2]->calls.at(0).point.strength, 0.0f);
    EXPECT_EQ(tracks[0]->calls.at(0).point.halfWidth, geF3v()) << "a standing car has no side vector";
}

TEST_F(gaSFXTyreTracksTest, ABudgetOfZeroOrNoneLaysNothingButTheStrengthsArePublished)
{
    standOn(kMud);
    data->wheels[0].gripRatio = 1.0f;
    data->wheels[0].slipSpeed = 1.0f;
    // A budget of zero and a missing entry must act alike. The strength is still 1 because the
    // coordinator does not depend on the budget.
    broker.setInt(enName(gaSFXTyreTracks::kBudgetKey), 0);
    tick();
    EXPECT_EQ(strength(0), 1.0f);
    for (RecordingTracks* t : tracks)
        EXPECT_TRUE(t->calls.empty());
    broker.clearEntry(enName(gaSFXTyreTracks::kBudgetKey));
    tick();
    for (RecordingTracks* t : tracks)
        EXPECT_TRUE(t->calls.empty());
}

TEST_F(gaSFXTyreTracksTest, AWheelWithoutEntityBoundsOrProducerIsSkipped)
{
    // Wheels 0 to 2 each lack one thing: bounds, a producer, an entity. Wheel 3 is complete and
    // must still get its call, so one skipped wheel may not end the loop.
    wheels[0]->get3d().setModelName(enName("vehicles\\test\\unknown")); // no bounds yet
    wheels[1]->get3d().setTrackMaker(nullptr);
    tracks[1] = nullptr;
    data->wheels[2].wheelName = enName("Car0/NoWheel");
    tick();
    EXPECT_TRUE(tracks[0]->calls.empty());
    EXPECT_TRUE(tracks[2]->calls.empty());
    EXPECT_EQ(tracks[3]->calls.size(), 1u);
}

TEST_F(gaSFXTyreTracksTest, AMaterialTakesItsSurfacesTrackTextureAndAnUnknownOneSurfaceZeros)
{
    EXPECT_EQ(gaSFXTyreTracks::trackTexture(enName("ttTest_$surfacetype(mud)").getId()), enName())
        << "no surface list";
    auto parser = std::make_unique<enSurfaceTypeParser>();
    // Surface 0 doubles as the fallback: a material without a known surface tag gets its texture,
    // here the tarmac one.
    parser->setSurface(0, enName("$surfacetype(tarmac)"), 1, 1, 0, enName("tracks/tarmac"), true);
    parser->setSurface(4, enName("$surfacetype(mud)"), 1, 1, 0, enName("tracks/mud"), true);
    broker.setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
    EXPECT_EQ(gaSFXTyreTracks::trackTexture(enName("ttTest2_$surfacetype(mud)").getId()), enName("tracks/mud"));
    EXPECT_EQ(gaSFXTyreTracks::trackTexture(enName("ttTest2_plain").getId()), enName("tracks/tarmac"));
    tick();
    // The recorder asks for the same mud material that gave an empty name before the list was
    // installed, so that empty answer must not stick.
    EXPECT_EQ(tracks[3]->calls.at(0).texture, enName("tracks/mud")) << "the producer is given the lookup";
    // A producer lays its live end when drawn, after the update has returned.
    ASSERT_TRUE(tracks[3]->kept);
    // These names have not been asked for before, so the kept lookup has to do real work here. It
    // must not depend on anything that ended with update().
    EXPECT_EQ(tracks[3]->kept(enName("ttTest3_$surfacetype(mud)")), enName("tracks/mud"));
    EXPECT_EQ(tracks[3]->kept(enName("ttTest3_plain")), enName("tracks/tarmac"));
}
}
