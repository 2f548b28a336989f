/*
 * Checks the controllers' global list, their starting values, handler ownership and the broker
 * entry of car controllers. The list and the broker are shared by the whole process, so the
 * fixture clears the broker around each test, while the list test counts from the size it finds.
 * Destruction is forced by resetting a unique_ptr or closing a block, so that its effect can be
 * checked inside the test.
 */
#include "framework/control/enController.h"

#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "framework/control/enController_Game.h"
#include "framework/control/enController_Menu.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class ControllerTest : public ::testing::Test
{
protected:
    // A test's local controllers die before the fixture does, so their destructors still see the
    // broker as the test left it.
    ControllerTest() { enBroker::instance().clear(); }
    ~ControllerTest() override { enBroker::instance().clear(); }

    static enController_Car* published(int index)
    {
        // The longest name fits: 14 characters of text, up to 11 for an int and the terminator
        // make 26.
        char name[32];
        enController_Car::formatBrokerName(name, sizeof(name), index);
        auto* access = dynamic_cast<ControllerCarBrokerAccess*>(
            enBroker::instance().getXmlData(enName(name), ControllerCarBrokerAccess::kClassName));
        // Null means either no entry or one of another type; a test that must tell them apart asks
        // the broker itself.
        return access ? access->controller : nullptr;
    }
};

// Writes something on each update, so a test can see which handlers ran.
struct CountingHandler : enControllerHandler
{
    // The counter belongs to the test and outlives the handler, so it can still be read after the
    // handler is gone.
    explicit CountingHandler(int& updates) : count(updates) {}
    void update() override { ++count; }
    int& count;
};

TEST_F(ControllerTest, ListRunsInCreationOrderAndForgetsTheDead)
{
    // Controllers that already exist come first in the list, so positions are taken relative to
    // this size.
    const std::size_t before = enController::list().size();
    enController_Menu menu(3);
    auto keys = std::make_unique<enController_Game>(-1);
    enController_Car car(1, {});
    ASSERT_EQ(enController::list().size(), before + 3);
    EXPECT_EQ(enController::list()[before], &menu);
    EXPECT_EQ(enController::list()[before + 1], keys.get());
    EXPECT_EQ(enController::list()[before + 2], &car);

    // Removing the middle one must keep the order of the rest: the car moves from before + 2 to
    // before + 1.
    keys.reset();
    ASSERT_EQ(enController::list().size(), before + 2);
    EXPECT_EQ(enController::list()[before + 1], &car);

    EXPECT_EQ(menu.getIndex(), 3);
    EXPECT_EQ(menu.getKind(), enController::kMenu);
    EXPECT_EQ(car.getKind(), enController::kCar);
    // The temporary joins the list and leaves it again within this statement.
    EXPECT_EQ(enController_Game(-1).getKind(), enController::kGameKeys);
}

TEST_F(ControllerTest, ConstructionValues)
{
    const enController_Car::ControlBlock block = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    enController_Car car(0, block);
    EXPECT_EQ(car.getControlBlock(), block);
    EXPECT_EQ(car.getHandler(), nullptr);
    EXPECT_EQ(car.accelerator, 0.0f);
    EXPECT_FALSE(car.reset);
    EXPECT_EQ(car.resetPose, geF44m::identity);
    enController_Car::ControlBlock other{};
    // Index 12 is the last of the 13 entries, so the whole block has to be replaced for this to
    // show.
    other[12] = 99;
    car.setControlBlock(other);
    EXPECT_EQ(car.getControlBlock()[12], 99);

    enController_Game keys(-1);
    for (bool command : keys.commands)
        EXPECT_FALSE(command);
}

TEST_F(ControllerTest, HandlerDiesWithItsController)
{
    int updates = 0;
    auto menu = std::make_unique<enController_Menu>(0);
    menu->setHandler(std::make_unique<CountingHandler>(updates));
    menu->getHandler()->update();
    EXPECT_EQ(updates, 1);
    menu.reset(); // ASan would catch a handler left behind
    EXPECT_EQ(updates, 1);
}

TEST_F(ControllerTest, CarPublishesItselfAndTheNewestOfAnIndexWins)
{
    auto first = std::make_unique<enController_Car>(2, enController_Car::ControlBlock{});
    EXPECT_EQ(published(2), first.get());
    EXPECT_EQ(published(1), nullptr);

    // The first controller is still alive here; only its broker entry is taken over.
    auto second = std::make_unique<enController_Car>(2, enController_Car::ControlBlock{});
    EXPECT_EQ(published(2), second.get());

    // The replaced controller leaves the newer one in place.
    first.reset();
    EXPECT_EQ(published(2), second.get());
    // The last one takes its value with it: no driver finds a dead controller.
    second.reset();
    EXPECT_EQ(published(2), nullptr);
    // A null from published could also come from a value of another type, so this checks that the
    // name itself is gone.
    EXPECT_FALSE(enBroker::instance().isDefined(enName("Controller/Car2")));
}

TEST_F(ControllerTest, CarSurvivesAClearedBroker)
{
    enController_Car car(4, {});
    enBroker::instance().clear();
    EXPECT_EQ(published(4), nullptr);
    // At the end of the test, the car's destructor meets an integer under its name instead of its
    // own value.
    enBroker::instance().setInt(enName("Controller/Car4"), 7);
    // Its destructor leaves a value that is not its own alone.
    {
        // The block ends this controller's life before the check below, after its entry has been
        // overwritten with 8.
        enController_Car other(5, {});
        enBroker::instance().setInt(enName("Controller/Car5"), 8);
    }
    EXPECT_EQ(enBroker::instance().getInt(enName("Controller/Car5")), 8);
}

TEST_F(ControllerTest, BrokerAccessCopiesThePointerAndHasNoXml)
{
    enController_Car car(0, {});
    const ControllerCarBrokerAccess access(&car);
    EXPECT_EQ(access.getClassName(), enName("ControllerCarBrokerAccess"));
    auto copy = access.clone();
    // The clone points at the same car; the controller itself is not copied.
    EXPECT_EQ(static_cast<ControllerCarBrokerAccess&>(*copy).controller, &car);
    auto blank = access.create();
    EXPECT_EQ(static_cast<ControllerCarBrokerAccess&>(*blank).controller, nullptr);
    EXPECT_EQ(access.writeParams(), nullptr);
}

} // namespace
