// Impacts handed to the car's dents in model coordinates, with their zone
// weights, and the windows they smash.

#include "game/race/effects/gaPhysicsImpact.h"

#include "core/tests/enLogCapture.h"
#include "game/race/effects/tests/gaCarEffectsTest.h"
#include "game/race/effects/tests/gaFakeModels.h"

namespace
{
constexpr const char* kModel = "vehicles\\impact\\car";
// Rear window, front window, left and right windows, each with three states.
constexpr int kRear = 0, kFront = 1, kLeft = 2, kRight = 3;

// A box 2 wide, 1.5 high, 4 long: x in [-1, 1], y in [0, 1.5], z in [-2, 2].
class gaPhysicsImpactTest : public gaCarEffectsTest
{
protected:
    // The model is registered first, so that the switches built from its name and start() can find
    // it. The order of its switches must match kRear to kRight, because state() passes those
    // constants as switch indices; "blight" at index 4 is a switch that is no window.
    void SetUp() override
    {
        gaCarEffectsTest::SetUp();
        models.add(kModel, {-1.0f, 0.0f, -2.0f}, {1.0f, 1.5f, 2.0f},
                   {{"screenrear", 3}, {"screenfront", 3}, {"screenleft", 3}, {"screenright", 3}, {"blight", 2}});
        car->get3d().setModelName(enName(kModel));
        car->get3d().setNodeStates(std::make_unique<enModelSwitches>(enName(kModel)));
        impact.start(*car);
    }

    // One tick with a hit at the point (world), along the normal, with the
    // relative normal velocity.
    void hit(const geF3v& point, float value, const geF3v& normal = {0.0f, 0.0f, 1.0f})
    {
        // The record keeps these values after the call, so a test that wants a tick without
        // contact must clear hadContact itself.
        data->values.hadContact = true;
        data->values.hardestImpact.a = point;
        data->values.hardestImpact.b = normal;
        data->values.hardestImpact.value = value;
        impact.update(*car);
    }
    int state(int window) const { return car->get3d().getNodeStates()->getState(window); }
    const std::vector<en3d::DamageState::Impact>& impacts() const
    {
        return car->get3d().getDamageState()->impacts;
    }
    std::int32_t published() { return broker.getInt(enName("Race/Car0/NumberOfSmashedWindows")); }

    // Declared before impact and so destroyed after it: the fake services stay installed until the
    // behaviour is gone.
    gaFakeModels models;
    gaPhysicsImpact impact;
    enLogCapture log;
};

TEST_F(gaPhysicsImpactTest, StartGivesAnEmptyImpactListIntactWindowsAndACountOfZero)
{
    ASSERT_NE(car->get3d().getDamageState(), nullptr);
    EXPECT_TRUE(impacts().empty());
    // State 1 is the intact window. With three states a window can break twice, from 1 to 2 and
    // from 2 to 3.
    for (int window : {kRear, kFront, kLeft, kRight})
        EXPECT_EQ(state(window), 1);
    EXPECT_TRUE(broker.isDefined(enName("Race/Car0/NumberOfSmashedWindows")));
    EXPECT_EQ(published(), 0);
}

TEST_F(gaPhysicsImpactTest, ARearHitOfTwentyFiveBreaksTheRearWindowAndFurtherHitsStopCountingPastItsLastState)
{
    // The point lies 0.2 from the rear face at z = -2. The sign of the value does not matter: -25
    // breaks the window just as 25 does below.
    hit({0.0f, 0.3f, -1.8f}, -25.0f);
    EXPECT_EQ(state(kRear), 2);
    EXPECT_EQ(published(), 1);
    EXPECT_EQ(log.text(), "Smashed rear window\n");
    hit({0.0f, 0.3f, -1.8f}, 25.0f);
    EXPECT_EQ(state(kRear), 3);
    // The count follows the state steps, not the windows: one window broken twice gives 2.
    EXPECT_EQ(published(), 2);
    hit({0.0f, 0.3f, -1.8f}, 25.0f);
    EXPECT_EQ(state(kRear), 3) << "past its last state";
    EXPECT_EQ(published(), 2);
    EXPECT_EQ(impact.getSmashedCount(), 2);
}

TEST_F(gaPhysicsImpactTest, AHitOfFifteenBreaksNothingButReachesTheListWithItsZoneWeight)
{
    struct Case
    {
        const char* name;
        geF3v point;
        float weight;
    };
    // The height decides between the two mid-car weights: y = 1.0 of the box's 1.5 gives 0.1, y =
    // 0.3 gives 0.25. Near either end, at z = -1.8 or 1.8, a low hit has full weight.
    const Case cases[] = {
        {"rear band", {0.0f, 0.3f, -1.8f}, 1.0f},
        {"front band", {0.0f, 0.3f, 1.8f}, 1.0f},
        {"window height, mid car", {0.0f, 1.0f, 0.0f}, 0.1f},
        {"low, mid car", {0.9f, 0.3f, 0.0f}, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        hit(c.point, 15.0f);
        // Still one entry on the fourth pass, as each update replaces the list of the tick before.
        ASSERT_EQ(impacts().size(), 1u);
        EXPECT_EQ(impacts()[0].scale, c.weight);
        // The speed is stored unweighted; the zone weight travels beside it in scale.
        EXPECT_EQ(impacts()[0].speed, 15.0f);
        EXPECT_EQ(impacts()[0].skip, 0);
    }
    for (int window : {kRear, kFront, kLeft, kRight})
        EXPECT_EQ(state(window), 1);
    EXPECT_EQ(published(), 0);
    EXPECT_EQ(log.text(), "");
}

TEST_F(gaPhysicsImpactTest, ALowSideHitOfThirtyBreaksTheWindowOfItsSide)
{
    // With z = 0 the hit is outside both end bands, so the sign of x picks the window: negative is
    // left, positive right.
    hit({-0.9f, 0.3f, 0.0f}, 30.0f);
    EXPECT_EQ(state(kLeft), 2);
    EXPECT_EQ(state(kRight), 1);
    hit({0.9f, 0.3f, 0.0f}, 30.0f);
    EXPECT_EQ(state(kRight), 2);
    EXPECT_EQ(log.text(), "Smashed left window\nSmashed right window\n");
    hit({0.0f, 1.0f, 0.0f}, 30.0f);
    EXPECT_EQ(state(kFront), 2) << "at window height";
    // The count sums over the windows: left, right and front, one step each.
    EXPECT_EQ(published(), 3);
}

TEST_F(gaPhysicsImpactTest, TheImpactIsInTheModelsCoordinatesAndTheListHoldsOnlyThisTicks)
{
    // The car turned a quarter about y and moved to (10, 0, 5).
    geF44m& pose = car->get3d().transform;
    // The rows hold the model's axes in the world: model x points along world -z and model z along
    // world x. The hit at (11, 0.5, 5) is (1, 0.5, 0) from the car's position, which along those
    // axes gives (0, 0.5, 1); the normal (1, 0, 0) becomes (0, 0, 1) in the same way, without the
    // position.
    pose = geF44m::identity;
    pose.m[0][0] = 0.0f;
    pose.m[0][2] = -1.0f;
    pose.m[2][0] = 1.0f;
    pose.m[2][2] = 0.0f;
    pose.setPosition({10.0f, 0.0f, 5.0f});
    hit({11.0f, 0.5f, 5.0f}, 5.0f, {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(impacts().size(), 1u);
    EXPECT_NEAR(impacts()[0].point.x, 0.0f, 1e-6f);
    EXPECT_NEAR(impacts()[0].point.y, 0.5f, 1e-6f);
    EXPECT_NEAR(impacts()[0].point.z, 1.0f, 1e-6f);
    EXPECT_NEAR(impacts()[0].direction.z, 1.0f, 1e-6f);
    EXPECT_NEAR(impacts()[0].direction.x, 0.0f, 1e-6f);

    // The old impact values stay in the record, so the empty list comes from the cleared flag
    // alone.
    data->values.hadContact = false;
    impact.update(*car);
    EXPECT_TRUE(impacts().empty());
}

TEST_F(gaPhysicsImpactTest, AModelWithoutAWindowNeverBreaksItAndTheOtherRulesStillApply)
{
    // The only window sits at index 0 here, not at kRight, so this passes only if windows are
    // found by switch name.
    models.add("vehicles\\impact\\open", {-1.0f, 0.0f, -2.0f}, {1.0f, 1.5f, 2.0f}, {{"screenright", 3}});
    car->get3d().setModelName(enName("vehicles\\impact\\open"));
    car->get3d().setNodeStates(std::make_unique<enModelSwitches>(enName("vehicles\\impact\\open")));
    // A new behaviour starts after the model and switches are swapped, since the fixture's own was
    // started on the model with four windows. Its count begins at zero.
    gaPhysicsImpact open;
    open.start(*car);
    data->values.hadContact = true;
    data->values.hardestImpact.a = {0.9f, 0.3f, -1.8f}; // rear band, right side
    // The same speed breaks the rear window of the full model; here the hit falls through to the
    // right window, whose state goes from 1 to 2.
    data->values.hardestImpact.value = 25.0f;
    open.update(*car);
    EXPECT_EQ(car->get3d().getNodeStates()->getState(0), 2) << "no rear window: the side rule";
    EXPECT_EQ(open.getSmashedCount(), 1);
}
}
