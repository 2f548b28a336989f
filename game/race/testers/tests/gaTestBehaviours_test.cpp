/*
 * Drives the two tester behaviours through a real entity while the model information, renderer and
 * keyboard are fakes owned by the fixture. SetUp installs the fakes before the entity gets its
 * model name, and each test then attaches a behaviour, which runs its start. The tests set fake
 * keys or bounds, step the behaviour where needed, and read the result from the switch states, the
 * log or camera 0.
 */
#include "game/race/testers/gaTestSwitchesAi.h"
#include "game/race/testers/gaTestTexturesAi.h"

#include "behaviours/cameras/aiTestCamera.h"
#include "core/graphics/enCameraManager.h"
#include "core/graphics/enHardware.h"
#include "core/graphics/enHardwareServices.h"
#include "core/graphics/enModelInfo.h"
#include "core/graphics/enModelSwitches.h"
#include "core/services/enInputDevices.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en3d.h"
#include "framework/tests/enEntityTestTools.h"
#include "render/model/wsDxModelBounds.h"

#include <cmath>
#include <string>

namespace
{
// A car model with a three-state front window and a two-state left one, and no brake lights.
class TesterModelInfo : public enModelInfo
{
public:
    int switchCount(enName) override { return 2; }
    int switchStateCount(enName, int index) override { return index == 0 ? 3 : 2; }
    int switchIndex(enName, enName name) override
    {
        const char* text = name.getText();
        if (text && std::string(text) == "screenfront")
            return 0;
        if (text && std::string(text) == "screenleft")
            return 1;
        // The rear, right and brake-light names end here, which lets the tests cover switches a
        // model lacks.
        return -1;
    }
};

// A renderer that knows one model's bounds.
class TesterRenderer : public enHardware
{
public:
    const wsDxModelBounds* getModelBounds(en3d*) override { return &bounds; }
    wsDxModelBounds bounds;
};

// Keys pressed or held as the test sets them.
class TesterKeys : public enKeyboard
{
public:
    char pressed = 0;
    bool left = false, right = false, up = false;
    bool isCharPressed(char c) override
    {
        // The press is used up by the first query that matches, so one assignment to pressed steps
        // a switch once however many updates follow.
        const bool hit = c == pressed;
        if (hit)
            pressed = 0; // one report per press
        return hit;
    }
    bool isLeftHeld() override { return left; }
    bool isRightHeld() override { return right; }
    bool isUpHeld() override { return up; }
};

class gaTestBehavioursTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        enHardwareServices::instance().install(&renderer, &models);
        enInputDevices::instance().setKeyboard(&keys);
        entity = new enEntity;
        entity->get3d().setModelName(enName("TestCar"));
    }
    void TearDown() override
    {
        // The input services were given the address of a fixture member, so they are reset before
        // the fixture goes away.
        enInputDevices::instance().reset();
        EntityTest::TearDown();
    }

    TesterModelInfo models;
    TesterRenderer renderer;
    TesterKeys keys;
    enEntity* entity = nullptr;
};

TEST_F(gaTestBehavioursTest, AWindowSwitchOfThreeStatesCyclesOnItsKey)
{
    entity->setAI(0, std::make_unique<gaTestSwitchesAi>());
    // Attaching the behaviour has already run start, so the states exist before any update.
    enModelSwitches* switches = entity->get3d().getNodeStates();
    ASSERT_NE(switches, nullptr);
    std::string seen = std::to_string(switches->getState(0));
    enLogCapture log;
    for (int i = 0; i < 3; ++i)
    {
        keys.pressed = '6';
        entity->getAI(0)->update(*entity);
        seen += " " + std::to_string(switches->getState(0));
    }
    // The state starts at 1; three presses give 2, then 3, then 4, which is past the third state
    // and wraps to 1.
    EXPECT_EQ(seen, "1 2 3 1");
    // The absent switches are logged as -1, while the untouched left window stays at its first
    // state.
    const std::string lastLine = "Front [1] Left [1] Right [-1] Rear [-1] brake [-1]\n";
    const std::string text = log.text();
    // Guards the subtraction below, which would wrap round if the log were shorter than the
    // expected line.
    ASSERT_GE(text.size(), lastLine.size());
    EXPECT_EQ(text.substr(text.size() - lastLine.size()), lastLine);
    log.clear();
    keys.pressed = '0';
    entity->getAI(0)->update(*entity);
    EXPECT_EQ(log.text(), "") << "no brake-light switch: the key does nothing";
}

TEST_F(gaTestBehavioursTest, ArrowKeysTurnTheFreeCamera)
{
    auto tester = std::make_unique<gaTestSwitchesAi>();
    gaTestSwitchesAi& switches = *tester;
    entity->setAI(0, std::move(tester));
    keys.left = true;
    keys.up = true;
    switches.update(*entity);
    EXPECT_EQ(switches.cameraAngles[2], 2.0f);
    EXPECT_EQ(switches.cameraAngles[0], 2.0f);
    keys.right = true;
    switches.update(*entity);
    // Both keys are held now, so 2 + 2 - 2 stays at 2.
    EXPECT_EQ(switches.cameraAngles[2], 2.0f) << "left and right cancel";
    const geF44m& camera = enCameraManager::instance().getCamera(0).current;
    // Up was held through two updates of 2 degrees each, so the tilt is 4 degrees; element [2][1]
    // of the camera matrix is minus its sine.
    const float a = 4.0f * 0.017453292f;
    EXPECT_NEAR(camera.m[2][1], -std::sin(a), 1e-6f);
}

TEST_F(gaTestBehavioursTest, TheTextureTesterPutsAFastTestCameraAboveTheModel)
{
    renderer.bounds.centre = {1.0f, 2.0f, 3.0f};
    renderer.bounds.radius = 4.0f;
    // Starting at the identity means the position checked below has to come from the new camera.
    // The expected y is 2 + 4 = 6.
    enCameraManager::instance().getCamera(0).current = geF44m::identity;
    entity->setAI(0, std::make_unique<gaTestTexturesAi>());
    // The new camera entity's test camera took camera 0 to where it stands.
    EXPECT_EQ(enCameraManager::instance().getCamera(0).current.position(), geF3v(1.0f, 6.0f, 3.0f));
}
}
