/*
 * Checks what the flow debug view adds to the shared list of debug primitives, by counting lines
 * and rectangles after one start and one update, and that its parameters survive being written and
 * read back. The fixture installs a real loader but names a data set that has no file, so the view
 * works on the fallback grid. The broker, marker manager, service slot and primitive list outlive
 * a test, so the fixture empties them to keep one test's car or markers out of the next.
 */
#include "game/drivers/flow/gaFlowAiSimple.h"

#include "core/broker/enBroker.h"
#include "core/services/enServiceSlot.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/enXmlElement.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/tests/enEntityTestTools.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/tests/enMarkerTestTools.h"
#include "game/drivers/flow/enFlowLoader.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

namespace
{
int flowViewCount(std::int32_t kind)
{
    int count = 0;
    for (const enDebugPrimitive& p : enDebugPrimitives::instance().getPrimitives())
        count += p.kind == kind ? 1 : 0;
    return count;
}

class gaFlowAiSimpleTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        entity = new enEntity;
        enServiceSlot<enFlowDataService>::instance().install(&loader);
        enDebugPrimitives::instance().clear();
        enMarkerManager::instance().clear();
        view.dataSetName = enName("NoSuchFlowViewData");
    }
    void TearDown() override
    {
        // The slot was given the address of the loader member, so it is emptied before the fixture
        // and its loader are destroyed.
        enServiceSlot<enFlowDataService>::instance().clear();
        enDebugPrimitives::instance().clear();
        enMarkerManager::instance().clear();
        enBroker::instance().clear();
        EntityTest::TearDown();
    }

    void placeCar(const geF3v& position)
    {
        // The position goes into the record twice, as a plain value and inside the transform, so
        // that both agree whichever is read. The broker then owns the record.
        auto car = std::make_unique<gaVehicleOutputData>();
        car->values.position = position;
        car->values.transform.setPosition(position);
        enBroker::instance().setXmlData(enName("Car0"), std::move(car));
    }

    void allFlagsOff()
    {
        view.drawFlowMap = view.drawRaceLine = view.drawGoal = view.drawToRaceLine = view.drawDirections = false;
    }

    void update()
    {
        enLogCapture quiet; // the loader reports the missing file
        view.start(*entity);
        view.update(*entity);
    }

    enFlowLoader loader;
    gaFlowAiSimple view;
    enEntity* entity = nullptr; // the manager's
};

TEST_F(gaFlowAiSimpleTest, WithoutAFlowFileTheFallbackGridIsDrawn)
{
    placeCar({0.0f, 0.0f, 0.0f});
    allFlagsOff();
    view.drawFlowMap = true;
    update();
    // 16 x 16 cells sampled every third: 6 x 6, plus the car's four lines.
    EXPECT_EQ(flowViewCount(enDebugPrimitive::kLine2d), 36 + 4);
    EXPECT_EQ(view.getRangeMinimum(), 0.00001f) << "a zero minimum is raised";
}

TEST_F(gaFlowAiSimpleTest, WithoutACarNothingIsDrawn)
{
    // The flags keep their defaults here; the missing car alone must suppress the drawing, so
    // primitives of all kinds are counted.
    update();
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
}

TEST_F(gaFlowAiSimpleTest, AllFlagsOffDrawOnlyTheCar)
{
    // Cell size 16: the car sits in cell (2, 3), which is also its screen point.
    placeCar({32.0f, 0.0f, 48.0f});
    allFlagsOff();
    update();
    EXPECT_EQ(flowViewCount(enDebugPrimitive::kRect2d), 5);
    EXPECT_EQ(flowViewCount(enDebugPrimitive::kLine2d), 4);
    // With the other parts off, the car's mark is the first primitive. World z becomes screen y:
    // 48 / 16 = 3.
    const enDebugPrimitive& mark = enDebugPrimitives::instance().getPrimitives().front();
    EXPECT_EQ(mark.points[0].x, 2.0f);
    EXPECT_EQ(mark.points[0].y, 3.0f);
}

TEST_F(gaFlowAiSimpleTest, RaceLineSegmentsEndingOutsideTheWindowAreLeftOut)
{
    placeCar({0.0f, 0.0f, 0.0f});
    allFlagsOff();
    view.drawRaceLine = true;
    view.drawGoal = true;
    // The second marker lies 250 cells right: the segment to it is not
    // drawn, the one from it back inside is.
    markerTest::place("RaceLine", {{16.0f, 0.0f, 16.0f}, {16.0f * 250.0f, 0.0f, 16.0f}, {16.0f * 5.0f, 0.0f, 16.0f}});
    update();
    // The markers lie in cells 1, 250 and 5. The last is not joined back to the first: that
    // segment would lie inside the window and make the count 6.
    EXPECT_EQ(flowViewCount(enDebugPrimitive::kLine2d), 4 + 1);
    EXPECT_EQ(flowViewCount(enDebugPrimitive::kRect2d), 5 + 1) << "the goal";
}

TEST_F(gaFlowAiSimpleTest, ParametersAreWrittenAndReadInOrder)
{
    // The two flags get opposite values, so reading them back in swapped order would fail the
    // checks below.
    view.drawDirections = true;
    view.drawFlowMap = false;
    const auto element = view.writeParams();
    ASSERT_EQ(element->countChildren(), 6);
    gaFlowAiSimple readBack;
    readBack.readParams(nullptr, *element);
    EXPECT_TRUE(readBack.drawDirections);
    EXPECT_FALSE(readBack.drawFlowMap);
    EXPECT_EQ(readBack.dataSetName, enName("NoSuchFlowViewData"));
    gaFlowAiSimple empty;
    empty.readParams(nullptr, enXmlElement(enName("gaFlowAiSimple")));
    EXPECT_FALSE(empty.drawRaceLine) << "a missing Bool reads as false";
}
}
