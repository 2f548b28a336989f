// A computer's car in a whole game step: the input manager first, then the
// driver, then the physics manager. Device map -2 gives the car an input
// handler that leaves its controller to the driver, whatever keys are held;
// a keyboard map lets the same keys through.

#include "media/input/wsInputCarController.h"

#include "framework/control/enController_Car.h"
#include "framework/entities/enEntityManager.h"
#include "media/input/ControllerCarParams.h"
#include "media/input/tests/inputFixture.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaCarScene.h"
#include "physics/vehicle/tests/gaTestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kSteps = 90;

struct ComputerDrive
{
    int mapCount = -1;     // of the car's input handler
    float topBrake = 0.0f; // as the car's controls read it
    float topHandbrake = 0.0f;
    float distance = 0.0f; // m, forward
    bool finite = true;
};

class ComputerCarInputTest : public inputTest::InputFixture
{
protected:
    ComputerCarInputTest() { clearScene(); }
    ~ComputerCarInputTest() override { clearScene(); }

    static void clearScene()
    {
        enEntityManager::instance().clear();
        gaTyreTable::resetForTests();
    }

    // Full throttle from the driver while the brake and handbrake keys of
    // keyboard 1 are held.
    ComputerDrive drive(int deviceMap)
    {
        ControllerCarParams params;
        params.set(ControllerCarParams::DigitalBrakeRiseRate, 60.0f); // one step to full
        params.set(ControllerCarParams::HandbrakeRiseRate, 60.0f);
        enBroker::instance().setXmlData(enName("Controller/Responses"), params.clone());
        setInt("Controller/DeviceMap/Player1", deviceMap);
        key(diKey::Z, true);
        key(diKey::H, true);

        ComputerDrive result;
        gaCarScene scene(1, gaCarScene::kRestHeight, 1, gaCarScene::kComputer);
        gaCar& car = *scene.car(0);
        gaTestDriver driver(0);
        const float start = car.body().position.z;
        for (int i = 0; i < kSteps; ++i)
        {
            step();
            driver.update(1.0f, 0.0f, 0.0f);
            scene.update();
            result.topBrake = std::max(result.topBrake, car.controls().brake);
            result.topHandbrake = std::max(result.topHandbrake, car.controls().handbrake);
            result.finite = result.finite && std::isfinite(car.body().position.z);
        }
        result.distance = car.body().position.z - start;
        if (const auto* handler = dynamic_cast<wsInputCarController*>(car.controls().controller().getHandler()))
            result.mapCount = handler->getMapCount();
        return result;
    }
};

TEST_F(ComputerCarInputTest, DeviceMapMinusTwoLeavesTheCarToItsDriver)
{
    start();
    const ComputerDrive drive = this->drive(wsInputCarController::kNoInput);
    ASSERT_TRUE(drive.finite);
    EXPECT_EQ(drive.mapCount, 0) << "the car has its handler, without devices";
    EXPECT_EQ(drive.topBrake, 0.0f);
    EXPECT_EQ(drive.topHandbrake, 0.0f);
    EXPECT_GT(drive.distance, 10.0f) << "three seconds at full throttle";
}

TEST_F(ComputerCarInputTest, AKeyboardMapLetsTheHeldKeysReachTheSameCar)
{
    start();
    const ComputerDrive drive = this->drive(0);
    ASSERT_TRUE(drive.finite);
    EXPECT_EQ(drive.mapCount, 1);
    EXPECT_EQ(drive.topBrake, 1.0f);
    EXPECT_EQ(drive.topHandbrake, 1.0f);
    EXPECT_LT(drive.distance, 10.0f);
}
} // namespace
