// The brake light switch follows the controller's brake.

#include "game/race/effects/gaSFXBrakeLights.h"

#include "framework/control/enController_Car.h"
#include "game/race/effects/tests/gaCarEffectsTest.h"
#include "game/race/effects/tests/gaFakeModels.h"

namespace
{
// The fixture registers two models: one whose second switch is the brake light, and one with no
// switches at all for the case where there is nothing to find.
class gaSFXBrakeLightsTest : public gaCarEffectsTest
{
protected:
    void SetUp() override
    {
        gaCarEffectsTest::SetUp();
        // The light is listed second on purpose. Its index is then 1, the index lightState()
        // reads, and a lookup that settled for the first switch would fail.
        models.add("vehicles\\test\\car", {}, {1, 1, 1}, {{"screenrear", 3}, {"blight", 2}});
        models.add("vehicles\\test\\plain", {}, {1, 1, 1});
    }
    void giveSwitches(const char* model)
    {
        car->get3d().setModelName(enName(model));
        car->get3d().setNodeStates(std::make_unique<enModelSwitches>(enName(model)));
    }
    int lightState() const { return car->get3d().getNodeStates()->getState(1); }

    gaFakeModels models;
    gaSFXBrakeLights lights;
};

TEST_F(gaSFXBrakeLightsTest, TheSwitchIsAtStateTwoExactlyWhileTheBrakeIsAboveATenth)
{
    giveSwitches("vehicles\\test\\car");
    lights.start(*car);
    EXPECT_EQ(lights.getSwitchIndex(), 1);
    enController_Car controller(0, {});
    const struct
    {
        // The comparison is strict: exactly 0.1 leaves the switch at 1, while 0.11 moves it to 2.
        float brake;
        int state;
    } cases[] = {{0.5f, 2}, {0.1f, 1}, {0.11f, 2}, {0.0f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.brake);
        controller.brake = c.brake;
        lights.update(*car);
        EXPECT_EQ(lightState(), c.state);
    }
}

TEST_F(gaSFXBrakeLightsTest, WithoutAControllerTheLightsKeepTheirStateAndAModelWithoutTheSwitchIsLeftAlone)
{
    giveSwitches("vehicles\\test\\car");
    lights.start(*car);
    // State 2 is set by hand, so an update that fell back to 1 for want of a controller would
    // show.
    car->get3d().getNodeStates()->setState(1, 2);
    lights.update(*car);
    EXPECT_EQ(lightState(), 2);

    giveSwitches("vehicles\\test\\plain");
    gaSFXBrakeLights plain;
    plain.start(*car);
    EXPECT_EQ(plain.getSwitchIndex(), -1);
    enController_Car controller(0, {});
    // Full brake, so an update that could find a switch would certainly want to move it.
    controller.brake = 1.0f;
    plain.update(*car); // nothing to switch
    EXPECT_EQ(car->get3d().getNodeStates()->getSwitchCount(), 0);
}
}
