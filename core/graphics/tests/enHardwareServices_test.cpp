// The renderer holder answers with do-nothing objects until a renderer is
// installed, reaches the installed one afterwards, and the do-nothing
// objects again after restoreDefaults; switch states follow the model
// information that is current when they are made.

#include "core/graphics/enHardwareServices.h"

#include "core/graphics/enModelSwitches.h"
#include "core/services/enServiceSlot.h"

#include <gtest/gtest.h>

namespace
{

class RecordingRenderer : public enHardware
{
public:
    void beginFrame(float factor) override { frames += 1, lastFactor = factor; }
    // Counts only draws for the first view, so a draw for a later view leaves the number as it is.
    void drawEntity(enEntity*, bool firstView) override { drawn += firstView ? 1 : 0; }
    enCamera* getCamera() override { return reinterpret_cast<enCamera*>(this); }
    const enViewRange* getViewRange() override { return &range; }
    int frames = 0;
    int drawn = 0;
    float lastFactor = 0.0f;
    enViewRange range;
};

// A model "car" with three switches of 2, 4 and 0 states; "lights" is switch 1.
class CarModelInfo : public enModelInfo
{
public:
    int switchCount(enName model) override { return model == car ? 3 : -1; }
    int switchStateCount(enName model, int index) override
    {
        // The table is read only after the index has been checked against its three entries; other
        // models and indexes get -1.
        const int counts[] = {2, 4, 0};
        return model == car && index >= 0 && index < 3 ? counts[index] : -1;
    }
    int switchIndex(enName model, enName name) override
    {
        // The answer for an unknown name is a negative number other than -1, so that a test can
        // tell whether findSwitch turns it into -1.
        return model == car && name == lights ? 1 : -7;
    }
    enName car{"car"};
    enName lights{"lights"};
};

class enHardwareServicesTest : public testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the shared services stop pointing at
    // renderer and modelInfo while both still exist.
    void TearDown() override { services.restoreDefaults(); }
    enHardwareServices& services = enHardwareServices::instance();
    RecordingRenderer renderer;
    CarModelInfo modelInfo;
};

// Calls the renderer with null and default arguments. For the calls without an answer, getting
// through them is the whole check; the queries must give null or -1. It serves both the state
// before an install and the one after restoreDefaults.
void expectDoNothingObjects(enHardwareServices& services)
{
    enHardware& hardware = services.getRenderer();
    hardware.beginFrame(0.5f);
    hardware.spareA();
    hardware.beginView();
    hardware.setCamera(nullptr);
    hardware.applyView();
    hardware.drawEntity(nullptr, true);
    hardware.spareB(7);
    hardware.endView();
    hardware.spareC();
    hardware.resetViewRange();
    hardware.setViewRange(enViewRange{});
    hardware.endFrame();
    EXPECT_EQ(nullptr, hardware.getCamera());
    EXPECT_EQ(nullptr, hardware.getImageBankData(nullptr));
    EXPECT_EQ(nullptr, hardware.getModelBounds(nullptr));
    EXPECT_EQ(nullptr, hardware.getViewRange());
    enModelInfo& info = services.getModelInfo();
    EXPECT_EQ(-1, info.switchCount(enName("car")));
    EXPECT_EQ(-1, info.switchStateCount(enName("car"), 0));
    EXPECT_EQ(-1, info.switchIndex(enName("car"), enName("lights")));
}

TEST_F(enHardwareServicesTest, AnswersNothingBeforeInstallation)
{
    expectDoNothingObjects(services);
}

TEST_F(enHardwareServicesTest, InstalledObjectsReceiveTheCalls)
{
    services.install(&renderer, &modelInfo);
    services.getRenderer().beginFrame(0.25f);
    services.getRenderer().drawEntity(nullptr, true);
    EXPECT_EQ(1, renderer.frames);
    EXPECT_EQ(0.25f, renderer.lastFactor);
    EXPECT_EQ(1, renderer.drawn);
    // The address proves that the answer comes from the installed object and not from a default,
    // which would answer null.
    EXPECT_EQ(&renderer.range, services.getRenderer().getViewRange());
    EXPECT_EQ(3, services.getModelInfo().switchCount(modelInfo.car));
}

TEST_F(enHardwareServicesTest, RestoreDefaultsBringsTheDoNothingObjectsBack)
{
    services.install(&renderer, &modelInfo);
    services.restoreDefaults();
    expectDoNothingObjects(services);
    // The helper has just called beginFrame through the services, so a count of 0 shows that the
    // call no longer reached this renderer.
    EXPECT_EQ(0, renderer.frames);
}

TEST_F(enHardwareServicesTest, SwitchesMadeBeforeTheRendererHaveNoneAndAnswerMinusOne)
{
    // The default model information answers -1 for the count, so the list is empty and index 0 is
    // already out of range.
    enModelSwitches switches(enName("car"));
    EXPECT_EQ(0, switches.getSwitchCount());
    EXPECT_EQ(-1, switches.findSwitch(enName("lights")));
    EXPECT_EQ(-1, switches.getState(0));
    EXPECT_EQ(-1, switches.getStateCount(0));
    // A write to a switch that does not exist is dropped and does not make the list grow, as the
    // next query shows.
    switches.setState(0, 1);
    EXPECT_EQ(-1, switches.getState(0));
}

TEST_F(enHardwareServicesTest, SwitchesTakeTheirStateCountsAndStartAtOne)
{
    services.install(&renderer, &modelInfo);
    enModelSwitches switches(modelInfo.car);
    ASSERT_EQ(3, switches.getSwitchCount());
    // The start state is 1 whatever the state count, even for switch 2, which has no states.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(1, switches.getState(i));
    EXPECT_EQ(4, switches.getStateCount(1));
    // Index 3 is the first one past the three switches, and -1 below lies just before them.
    EXPECT_EQ(-1, switches.getStateCount(3));
    EXPECT_EQ(-1, switches.getState(-1));
    EXPECT_EQ(1, switches.findSwitch(modelInfo.lights));
    EXPECT_EQ(-1, switches.findSwitch(enName("horn"))); // any negative answer is -1
}

TEST_F(enHardwareServicesTest, SetStateAcceptsZeroToTheStateCount)
{
    services.install(&renderer, &modelInfo);
    enModelSwitches switches(modelInfo.car);
    struct Case
    {
        int index;
        int state;
        int expected;
    };
    // The rows run in order on one object, so a refused state must leave what an earlier row
    // stored: 5 is refused and the 4 before it stays. Switch 2 goes from its start state 1 to 0,
    // then refuses 1 because its count is 0.
    const Case cases[] = {
        {1, 4, 4},  // equal to the state count: stored
        {1, 5, 4},  // above it: ignored
        {1, 0, 0},  // zero: stored
        {1, -1, 0}, // negative: ignored
        {2, 0, 0},  // a switch without states still takes 0
        {2, 1, 0},
        {3, 0, -1}, // no such switch
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "switch " << c.index << " state " << c.state);
        switches.setState(c.index, c.state);
        EXPECT_EQ(c.expected, switches.getState(c.index));
    }
}

// A type in this unnamed namespace gives the test a slot that no other source file can name, so it
// is empty at the start.
struct FlowLoader
{
    int grids = 0;
};

TEST(enServiceSlot, HoldsOneServiceUntilCleared)
{
    enServiceSlot<FlowLoader>& slot = enServiceSlot<FlowLoader>::instance();
    EXPECT_EQ(nullptr, slot.get());
    FlowLoader loader;
    slot.install(&loader);
    // Asking for the instance again shows that the slot is shared per service type and returns the
    // very object installed.
    EXPECT_EQ(&loader, enServiceSlot<FlowLoader>::instance().get());
    // Clearing comes while loader still exists, because the slot hands out the pointer it was
    // given and would otherwise outlive the object.
    slot.clear();
    EXPECT_EQ(nullptr, slot.get());
}

} // namespace
