/*
 * Checks how wsDxTyreTracks turns a path of points into track triangles laid on the ground of a
 * part that receives tracks. A producer takes points through addPoint and ends a track with lift;
 * long or strongly changed pieces go into the committed ring, while the short piece since the last
 * committed point is the live end, laid only when liveEnd() is called. Ring sizes and fade length
 * follow a quality value in the broker, so a case sets it before creating a producer. The ground
 * comes from the receiving part's model, looked up by name in the test resources.
 */
#include "render/effects/wsDxTyreTracks.h"

#include "core/broker/enBroker.h"
#include "framework/entities/en3d.h"
#include "render/queries/moLandDatabase.h"
#include "render/effects/tests/wsDxTestGround.h"
#include "render/tests/wsDxTestResources.h"
#include "render/effects/wsDxTyreTrackRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
constexpr const char* kGround = "tyreTracksTest_ground";
constexpr const char* kGravel = "tyreTracksTest_gravel";
constexpr const char* kGravelTrack = "tyreTracksTest_gravelTrack";

// Flat gravel at height 1 over -50 <= x, z <= 50 in 10-unit squares, on a
// part that receives tracks; quality as the case asks (none: absent).
class TyreTracks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The broker is one shared instance, so settings left by another test are removed here and
        // this test's own in TearDown.
        enBroker::instance().clear();
        auto land = std::make_unique<moLandDatabase>();
        land->reset({-50, 1, -50}, {50, 1, 50});
        wsDxAddFlatGround(*land, 1.0f, enName(kGravel));
        land->compactCells();
        ground.landDatabase = std::move(land);
        // The resources get the plain address of a fixture member under the name's id; the fixture
        // keeps ownership.
        resources->models[enName(kGround).getId()] = &ground;
    }
    void TearDown() override
    {
        groundPart.setTrackMaker(nullptr);
        enBroker::instance().clear();
    }

    // Absent and 0 are different cases: without the key a producer has empty rings but is not
    // disabled, while with 0 it is.
    void setQuality(std::optional<int> quality)
    {
        const enName key(wsDxTyreTracks::kQualityKey);
        if (quality)
            enBroker::instance().setInt(key, *quality);
        else
            enBroker::instance().clearEntry(key);
    }
    // The ground's part takes tracks from now on.
    void receiveTracks()
    {
        auto receiver = wsDxTyreTracks::create();
        receiver->receives = true;
        groundPart.setModelName(enName(kGround));
        groundPart.setTrackMaker(std::move(receiver));
    }

    // The second vector is half the track's width, along z, so a track is 0.2 wide and covers z -
    // 0.1 to z + 0.1 when the path runs along x.
    static enTrackPoint at(float x, float z, float strength = 1.0f)
    {
        return {{x, 1.0f, z}, {0.0f, 0.0f, 0.1f}, strength};
    }
    // Gravel alone has a track texture here; another material gets the empty name.
    static enName gravelTrack(enName material)
    {
        return material == enName(kGravel) ? enName(kGravelTrack) : enName();
    }

    wsDxTestResourcesInstalled resources;
    wsDxModel ground;
    en3d groundPart;
    const enTyreTracks::SurfaceLookup lookup = &TyreTracks::gravelTrack;
};

// Half the cross product of two edges seen from above is a triangle's area. Taken without sign and
// summed, it depends neither on the winding nor on how ground edges cut the piece up, so a test
// can compare it with width times length.
float areaXZ(const wsDxTrackStrip& strip)
{
    float area = 0.0f;
    for (int i = 0; i < strip.countInUse(); ++i)
    {
        const geF3v* p = strip.slot(i).positions;
        area += 0.5f * std::fabs((p[1].x - p[0].x) * (p[2].z - p[0].z) - (p[2].x - p[0].x) * (p[1].z - p[0].z));
    }
    return area;
}
} // namespace

TEST_F(TyreTracks, ringsAreSizedByTheQuality)
{
    struct Case
    {
        const char* what;
        std::optional<int> quality;
        int committed;
        int liveEnd;
        bool disabled;
    };
    // The live end gets a fifth of the committed ring, rounded down: 66 gives 13, 133 gives 26 and
    // 200 gives 40.
    const Case cases[] = {
        {"quality 1", 1, 66, 13, false}, {"quality 2", 2, 133, 26, false}, {"quality 3", 3, 200, 40, false},
        {"absent", std::nullopt, 0, 0, false}, {"quality 0", 0, 0, 0, true},  {"quality 4", 4, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        setQuality(c.quality);
        const std::size_t before = wsDxTyreTrackRenderer::instance().producers().size();
        {
            // The inner scope destroys the producer before the list is counted again, which shows
            // that it takes itself out of the renderer's list.
            auto producer = wsDxTyreTracks::create();
            EXPECT_EQ(producer->committed().capacity(), c.committed);
            EXPECT_EQ(producer->liveEnd().capacity(), c.liveEnd);
            EXPECT_EQ(producer->isDisabled(), c.disabled);
            const auto& producers = wsDxTyreTrackRenderer::instance().producers();
            EXPECT_EQ(std::count(producers.begin(), producers.end(), producer.get()), c.disabled ? 0 : 1);
            // A producer with empty rings still counts its points; a disabled one ignores them.
            producer->addPoint(at(0, 0), lookup);
            EXPECT_EQ(producer->pointCount(), c.disabled ? 0 : 1);
        }
        EXPECT_EQ(wsDxTyreTrackRenderer::instance().producers().size(), before); // gone with the producer
    }
}

TEST_F(TyreTracks, segmentLengthFollowsTheBendOfThePath)
{
    setQuality(3);
    struct Case
    {
        const char* what;
        float angle; // radians, between the two steps
        float length;
    };
    // The perpendiculars differ by 2 sin(angle / 2); 0.02 over that, bounded.
    const Case cases[] = {{"straight", 0.0f, 10.0f},
                          {"right angle", 1.5707964f, 0.4f},
                          {"slight bend", 2.0f * std::asin(0.005f), 2.0f}};
    // A right angle gives 0.02 / 1.414 = 0.014, raised to the lower bound of 0.4. The slight bend
    // gives 0.02 / (2 x 0.005) = 2, inside the bounds, and a straight path, with no difference to
    // divide by, gets the upper bound of 10.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto producer = wsDxTyreTracks::create();
        producer->addPoint(at(0, 0), lookup);
        producer->addPoint(at(1, 0), lookup);
        // A bend needs two steps to compare, so the length keeps its starting value until the
        // third point.
        EXPECT_FLOAT_EQ(producer->segmentLength(), 1.0f); // two points: unchanged
        producer->addPoint(at(1 + std::cos(c.angle), std::sin(c.angle)), lookup);
        EXPECT_NEAR(producer->segmentLength(), c.length, 1e-3f);
    }
}

TEST_F(TyreTracks, theFirstPointOnlyStoresAndShortStepsRedrawTheLiveEnd)
{
    setQuality(3);
    receiveTracks();
    auto producer = wsDxTyreTracks::create();
    producer->produces = true;
    producer->addPoint(at(0, 5), lookup);
    EXPECT_TRUE(producer->hasLastPoint());
    EXPECT_EQ(producer->committed().countInUse(), 0);
    EXPECT_EQ(producer->liveEnd().countInUse(), 0);

    // Steps of 0.3 along a straight path (segments of 10 once bent is known).
    int liveCount = -1;
    for (int step = 1; step <= 3; ++step)
    {
        SCOPED_TRACE(step);
        producer->addPoint(at(0.3f * static_cast<float>(step), 5), lookup);
        EXPECT_EQ(producer->committed().countInUse(), 0);
        ASSERT_GT(producer->liveEnd().countInUse(), 0);
        // The live end runs from the last committed point, not from the previous one, and replaces
        // the one before it: the areas are 0.06, 0.12 and 0.18, where pieces piling up would give
        // more.
        EXPECT_NEAR(areaXZ(producer->liveEnd()), 0.2f * 0.3f * static_cast<float>(step), 1e-4f);
        liveCount = producer->liveEnd().countInUse();
    }
    EXPECT_GT(liveCount, 0);
    // Past the segment length from the last committed point: committed.
    producer->addPoint(at(10.5f, 5), lookup);
    EXPECT_GT(producer->committed().countInUse(), 0);
    // The straight steps have raised the segment length to 10, so 10.5 units from the first point
    // commits one piece of 10.5 x 0.2 = 2.1.
    EXPECT_NEAR(areaXZ(producer->committed()), 0.2f * 10.5f, 1e-3f);
}

TEST_F(TyreTracks, aLiveEndLookedAtLateIsTheOneItsPointAskedFor)
{
    setQuality(3);
    receiveTracks();
    // One producer is looked at after every point, the other only at the
    // end, after a commit has moved the last point, the texture distance
    // and the point count on.
    auto watched = wsDxTyreTracks::create();
    auto unwatched = wsDxTyreTracks::create();
    // The live end, 9.9 to 10.2, crosses a ground edge.
    const float path[] = {0.0f, 9.9f, 10.2f, 20.5f};
    // The step to 9.9 commits, as the length is still 1; 10.2 is only 0.3 further and asks for a
    // live end; 20.5 is 10.6 past 9.9, beyond the new length of 10, and commits again. The last
    // live end asked for is therefore the third point's, though four points have been added.
    for (const float x : path)
    {
        watched->addPoint(at(x, 5), lookup);
        watched->liveEnd();
        unwatched->addPoint(at(x, 5), lookup);
    }
    const wsDxTrackStrip& seen = watched->liveEnd();
    const wsDxTrackStrip& late = unwatched->liveEnd();
    ASSERT_GT(seen.countInUse(), 0);
    ASSERT_EQ(late.countInUse(), seen.countInUse());
    for (int i = 0; i < seen.countInUse(); ++i)
    {
        SCOPED_TRACE(i);
        const wsDxTrackTriangle& a = seen.slot(i);
        const wsDxTrackTriangle& b = late.slot(i);
        // The age is the point count at the time of asking, 3, and not the 4 reached when the
        // unwatched producer is looked at.
        EXPECT_EQ(b.age, 3);
        EXPECT_EQ(b.age, a.age);
        EXPECT_EQ(b.texture, a.texture);
        for (int corner = 0; corner < 3; ++corner)
        {
            // Exact comparison is meant: both ends must be worked out from the same inputs, so one
            // taken from the producer's later state would show as a difference.
            EXPECT_EQ(b.positions[corner].x, a.positions[corner].x);
            EXPECT_EQ(b.positions[corner].y, a.positions[corner].y);
            EXPECT_EQ(b.positions[corner].z, a.positions[corner].z);
            EXPECT_EQ(b.u[corner], a.u[corner]);
            EXPECT_EQ(b.v[corner], a.v[corner]);
            EXPECT_EQ(b.opacity[corner], a.opacity[corner]);
            // From the texture distance -0.1 of the first commit on.
            EXPECT_NEAR(b.v[corner], (b.positions[corner].x - 9.9f - 0.1f) / 0.4f, 1e-3f);
        }
    }
}

TEST_F(TyreTracks, aLiveEndReplacedUnseenIsNeverLaid)
{
    setQuality(3);
    receiveTracks();
    int asked = 0;
    // Laying a piece has to look up the texture of the surface under it, so the number of calls
    // reveals when the laying takes place.
    const enTyreTracks::SurfaceLookup counting = [&asked](enName material) {
        ++asked;
        return gravelTrack(material);
    };
    auto producer = wsDxTyreTracks::create();
    for (int step = 0; step <= 5; ++step)
        producer->addPoint(at(0.3f * static_cast<float>(step), 5), counting);
    EXPECT_EQ(producer->committed().countInUse(), 0);
    EXPECT_EQ(asked, 0) << "no live end laid before it is looked at";
    ASSERT_GT(producer->liveEnd().countInUse(), 0);
    // The one live end laid covers the whole way from 0 to 1.5, although five were asked for in
    // turn.
    EXPECT_NEAR(areaXZ(producer->liveEnd()), 0.2f * 1.5f, 1e-4f);
    const int laid = asked;
    EXPECT_GT(laid, 0);
    producer->liveEnd();
    EXPECT_EQ(asked, laid) << "looked at again without a new point: not laid again";
}

TEST_F(TyreTracks, aStrengthChangeCommitsAtOnce)
{
    setQuality(3);
    receiveTracks();
    auto producer = wsDxTyreTracks::create();
    producer->addPoint(at(0, 5, 1.0f), lookup);
    producer->addPoint(at(0.05f, 5, 0.85f), lookup); // within 0.2: live end
    EXPECT_EQ(producer->committed().countInUse(), 0);
    // The strength is compared with that of the last committed point, 1.0; the 0.1 down from the
    // 0.85 just before would be too little to commit.
    producer->addPoint(at(0.1f, 5, 0.75f), lookup); // 0.25 from the last point's
    ASSERT_GT(producer->committed().countInUse(), 0);
    EXPECT_NEAR(areaXZ(producer->committed()), 0.2f * 0.1f, 1e-4f);
    // Opacity runs from the old strength to the new one along the piece.
    for (int i = 0; i < producer->committed().countInUse(); ++i)
        for (int corner = 0; corner < 3; ++corner)
        {
            const wsDxTrackTriangle& t = producer->committed().slot(i);
            // The strength falls by 0.25 over 0.1 units, 2.5 per unit: 1.0 at x = 0 and 0.75 at x
            // = 0.1, with corners made by clipping in between.
            const float expected = 1.0f - 2.5f * t.positions[corner].x;
            EXPECT_NEAR(t.opacity[corner], expected, 1e-4f);
        }
}

TEST_F(TyreTracks, aSegmentLiesOnTheGroundWithTheSurfacesTexture)
{
    setQuality(3);
    receiveTracks();
    auto producer = wsDxTyreTracks::create();
    // Across the corner of four ground squares, so the piece is clipped.
    producer->addPoint(at(-3, 0), lookup);
    // lift counts as a point, hence the age of 2 below, and commits the piece that leads up to it.
    producer->lift(at(4, 0), lookup);
    const wsDxTrackStrip& strip = producer->committed();
    // Two triangles would do for an uncut rectangle; more show that it was split along the
    // ground's edges.
    ASSERT_GT(strip.countInUse(), 2);
    EXPECT_NEAR(areaXZ(strip), 0.2f * 7.0f, 1e-3f);
    for (int i = 0; i < strip.countInUse(); ++i)
    {
        const wsDxTrackTriangle& t = strip.slot(i);
        EXPECT_EQ(t.texture, enName(kGravelTrack));
        EXPECT_EQ(t.age, 2);
        for (int corner = 0; corner < 3; ++corner)
        {
            SCOPED_TRACE(testing::Message() << "triangle " << i << " corner " << corner);
            // The track lies 0.02 above the ground, which is at height 1.
            EXPECT_FLOAT_EQ(t.positions[corner].y, 1.02f);
            EXPECT_GE(t.positions[corner].z, -0.1f - 1e-5f);
            EXPECT_LE(t.positions[corner].z, 0.1f + 1e-5f);
            // u across the track (1 at +W), v along it in repeats of 0.4.
            EXPECT_NEAR(t.u[corner], t.positions[corner].z / 0.2f + 0.5f, 1e-4f);
            // Along the piece v runs from 0 at x = -3 to 7 / 0.4 = 17.5 at x = 4.
            EXPECT_NEAR(t.v[corner], (t.positions[corner].x + 3.0f) / 0.4f, 1e-3f);
            EXPECT_FLOAT_EQ(t.opacity[corner], 1.0f);
        }
    }
}

TEST_F(TyreTracks, afterALiftTheNextPointStartsANewTrack)
{
    setQuality(3);
    receiveTracks();
    auto producer = wsDxTyreTracks::create();
    producer->addPoint(at(0, 5), lookup);
    producer->lift(at(2, 5), lookup);
    EXPECT_FALSE(producer->hasLastPoint());
    const int committed = producer->committed().countInUse();
    ASSERT_GT(committed, 0);
    producer->addPoint(at(20, 5), lookup); // far away, but no bridge
    // Had the last point survived the lift, this step of 18 units would have committed a strip
    // across the gap.
    EXPECT_EQ(producer->committed().countInUse(), committed);
    EXPECT_TRUE(producer->hasLastPoint());
    // The texture distance advances only on commits, to its fraction.
    producer->addPoint(at(30.7f, 5), lookup);
    // The lifted piece of 2 units leaves nothing over; the 10.7 units from 20 to 30.7 are kept as
    // their offset from 11, which is -0.3.
    EXPECT_NEAR(producer->textureDistance(), -0.3f, 1e-4f);
}

TEST_F(TyreTracks, nothingIsKeptWithoutRingsOrOffTheGround)
{
    setQuality(std::nullopt);
    receiveTracks();
    auto empty = wsDxTyreTracks::create();
    empty->addPoint(at(0, 5), lookup);
    empty->lift(at(2, 5), lookup);
    EXPECT_EQ(empty->committed().countInUse(), 0);
    EXPECT_EQ(empty->liveEnd().countInUse(), 0);

    setQuality(3);
    auto offGround = wsDxTyreTracks::create();
    // The ground ends at x = 50, so neither point has a triangle beneath it.
    offGround->addPoint(at(200, 5), lookup);
    offGround->lift(at(203, 5), lookup);
    EXPECT_EQ(offGround->committed().countInUse(), 0);

    // A receiver whose model has no ground gives none either.
    wsDxModel bare;
    // Unlike the fixture's ground, this model is given no land database.
    resources->models[enName("tyreTracksTest_bare").getId()] = &bare;
    groundPart.setModelName(enName("tyreTracksTest_bare"));
    auto noGround = wsDxTyreTracks::create();
    noGround->addPoint(at(0, 5), lookup);
    noGround->lift(at(2, 5), lookup);
    EXPECT_EQ(noGround->committed().countInUse(), 0);
}

TEST_F(TyreTracks, eachSegmentLiesOnTheGroundTheReceiversModelGivesAsTheHolderCounts)
{
    setQuality(3);
    receiveTracks();
    wsDxModel raised;
    auto land = std::make_unique<moLandDatabase>();
    land->reset({-50, 3, -50}, {50, 3, 50});
    wsDxAddFlatGround(*land, 3.0f, enName(kGravel));
    land->compactCells();
    raised.landDatabase = std::move(land);
    resources->generation = 11;
    auto producer = wsDxTyreTracks::create();
    // One committed segment laid; the height its first corner lies at.
    auto laidAt = [&](float z) {
        producer->addPoint(at(0, z), lookup);
        producer->lift(at(2, z), lookup);
        // The newest triangle sits one slot before the write position. Adding the capacity first
        // keeps the index from going negative: with 200 slots, position 0 leads to slot 199.
        const wsDxTrackStrip& strip = producer->committed();
        return strip.countInUse() > 0 ? strip.slot((strip.writePosition() + strip.capacity() - 1) % strip.capacity())
                                            .positions[0]
                                            .y
                                      : -1.0f;
    };
    EXPECT_FLOAT_EQ(laidAt(5), 1.02f);
    // The model is swapped under the same name and the count raised with it. The points still come
    // in at y = 1, so a height of 3.02 can only stem from the new ground.
    resources->models[enName(kGround).getId()] = &raised;
    ++resources->generation;
    EXPECT_FLOAT_EQ(laidAt(15), 3.02f);
    resources->models.erase(enName(kGround).getId());
    ++resources->generation;
    const int committed = producer->committed().countInUse();
    // The returned height says nothing here, since with nothing laid the newest slot still holds
    // the previous piece; the count is compared instead.
    laidAt(25);
    EXPECT_EQ(producer->committed().countInUse(), committed); // no ground now
}

TEST_F(TyreTracks, fadeLengthComesFromTheQuality)
{
    struct Case
    {
        const char* what;
        std::optional<int> quality;
        std::int32_t fade;
    };
    // For 1 to 3 the fade equals the capacity of the committed ring. Both 4 and -1 give 300, even
    // though a producer made with quality 4 is disabled.
    const Case cases[] = {{"absent", std::nullopt, 0}, {"0", 0, 0},  {"1", 1, 66},    {"2", 2, 133},
                          {"3", 3, 200},               {"4", 4, 300}, {"-1", -1, 300}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        setQuality(c.quality);
        EXPECT_EQ(wsDxTyreTrackRenderer::fadeLength(), c.fade);
    }
}
