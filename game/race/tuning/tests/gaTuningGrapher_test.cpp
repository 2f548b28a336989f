/*
 * Each test sets up a grapher by its fields or by an XML element, calls update, and then checks
 * the sampled table through getInput and getOutput, and in places the debug graph built from it.
 * Controller and tyre parameters reach the graphers by name through shared stores, so a test must
 * register a set before the update that looks it up. The last test covers only the writing and
 * reading of parameters and needs no update.
 */
#include "game/race/tuning/gaGeneralGrapher.h"
#include "game/race/tuning/gaJoySteerResponseGrapher.h"
#include "game/race/tuning/gaLateralStiffnessGrapher.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/tests/enEntityTestTools.h"
#include "media/input/ControllerCarParams.h"
#include "physics/vehicledata/gaTyreParamBroker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr const char* kGrapherJoyKey = "Test/GrapherJoyParams";

// The graphers ignore their entity; the manager owns the one they get.
class gaTuningGrapherTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        entity = new enEntity;
    }
    void TearDown() override
    {
        // The broker is shared by the whole process, so sets registered by one test are dropped
        // before the next one looks up names.
        enBroker::instance().clear();
        EntityTest::TearDown();
    }
    enEntity* entity = nullptr;
};

TEST_F(gaTuningGrapherTest, TheGeneralCurveStartsAtItsStart)
{
    gaGeneralGrapher grapher;
    grapher.start = -3.0f;
    grapher.end = 3.0f;
    grapher.update(*entity);
    EXPECT_FLOAT_EQ(grapher.getInput(0), -3.0f);
    EXPECT_FLOAT_EQ(grapher.getOutput(0), -1.0f);
    const gaDebugGraph* graph = grapher.getGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->gridMaximum, 15.0f);
    EXPECT_EQ(graph->getCurve(0)->rangeSpan, 10.0f);
    // The first half shows in the first curve, the rest in the second.
    EXPECT_FLOAT_EQ(graph->getCurve(0)->values[0], -1.0f);
    // At the tested samples the curve that is not in charge holds 0: the second curve at sample 0,
    // the first at sample 200.
    EXPECT_EQ(graph->getCurve(1)->values[0], 0.0f);
    EXPECT_EQ(graph->getCurve(0)->values[200], 0.0f);
    EXPECT_FLOAT_EQ(graph->getCurve(1)->values[200], grapher.getOutput(200));
    EXPECT_EQ(graph->getCurve(1)->values[128], 0.0f);
}

TEST_F(gaTuningGrapherTest, TheSteeringResponseFollowsTheDeadZoneAndGamma)
{
    auto params = std::make_unique<ControllerCarParams>();
    params->set(ControllerCarParams::JoypadDeadZone, 0.2f);
    params->set(ControllerCarParams::AnalogGamma, 2.0f);
    // Ownership passes to the broker here; the grapher is given only the name and finds the set by
    // it.
    enBroker::instance().setXmlData(enName(kGrapherJoyKey), std::move(params));
    gaJoySteerResponseGrapher grapher;
    grapher.controllerType = enName(kGrapherJoyKey);
    grapher.update(*entity);
    // x = i / 256: 0.6 lies between points, so the formula is checked there directly.
    EXPECT_FLOAT_EQ(gaJoySteerResponseGrapher::response(0.6f, 0.2f, 2.0f), 0.25f);
    // Sample 192 is x = 192 / 256 = 0.75, so the result is (0.55 / 0.8) squared, about 0.473.
    EXPECT_FLOAT_EQ(grapher.getOutput(192), std::pow((0.75f - 0.2f) / 0.8f, 2.0f));
    // Sample 40 is x = 0.156, which is under the dead zone of 0.2.
    EXPECT_EQ(grapher.getOutput(40), 0.0f) << "below the dead zone";
    EXPECT_EQ(grapher.getGraph()->gridMaximum, 1.0f);
}

TEST_F(gaTuningGrapherTest, AMissingControllerSetGraphsOneAboveZero)
{
    gaJoySteerResponseGrapher grapher;
    // No set is registered under this name, and the table becomes a step: 0 at the first sample
    // and 1 at all the others, which is why the loop starts at 1.
    grapher.controllerType = enName("Test/NoSuchControllerParams");
    grapher.update(*entity);
    EXPECT_EQ(grapher.getOutput(0), 0.0f);
    for (int i = 1; i < gaTuningGrapher::kTableLength; ++i)
        ASSERT_EQ(grapher.getOutput(i), 1.0f) << i;
}

TEST_F(gaTuningGrapherTest, TheLateralStiffnessReadsTheTyreSetAndRebuildsOnNewParameters)
{
    gaTyreParams tyre;
    tyre.CorneringCoeff = 0.1f;
    tyre.CorneringCoeffGradient = 0.5f;
    // The name written here is the one that "TyreType" refers to below.
    gaTyreParamBroker().write("GrapherTestTyre", tyre);
    gaLateralStiffnessGrapher grapher;
    auto element = std::make_unique<enXmlElement>(enName(gaLateralStiffnessGrapher::kClassName));
    // The node works on the element behind this raw pointer, so the values set through it are the
    // ones readParams receives.
    enParamNode node(element.get());
    node.setString("TyreType", enName("GrapherTestTyre"));
    node.setFloat("MaxStiffness", 20.0f);
    grapher.readParams(nullptr, *element);
    grapher.update(*entity);
    // x = 1 at i = 128: (1 - G + G) x C x 57.3
    EXPECT_FLOAT_EQ(grapher.getOutput(128), 0.1f * 57.295826f);
    const gaDebugGraph* first = grapher.getGraph();
    EXPECT_EQ(first->gridMaximum, 20.0f);
    // Taken after the first update, so it already includes this grapher's graph. An equal count
    // after the second update shows that one graph went as another came.
    const std::int32_t count = gaDebugGraph::getGraphCount();
    // Reading parameters again, even the same ones, makes the next update rebuild the graph, so
    // the pointer in "first" is not used beyond this point.
    grapher.readParams(nullptr, *grapher.writeParams());
    grapher.update(*entity);
    EXPECT_EQ(gaDebugGraph::getGraphCount(), count) << "the old graph is replaced";
    EXPECT_EQ(grapher.getGraph()->getCurveCount(), 2);
}

TEST_F(gaTuningGrapherTest, ParametersRoundTripInTheirOrder)
{
    gaGeneralGrapher general;
    general.start = -2.0f;
    general.end = 4.0f;
    gaGeneralGrapher readBack;
    readBack.readParams(nullptr, *general.writeParams());
    EXPECT_EQ(readBack.start, -2.0f);
    EXPECT_EQ(readBack.end, 4.0f);
    // A grapher with nothing set writes its default controller set, which the last check names.
    const auto joy = gaJoySteerResponseGrapher().writeParams();
    EXPECT_EQ(joy->getTag(), enName("gaJoySteerResponseGrapher"));
    enName type;
    EXPECT_TRUE(enParamNode(joy.get()).getString("ControllerType", type));
    EXPECT_EQ(type, enName("Controller/ControllerCarJoyParams"));
}
}
