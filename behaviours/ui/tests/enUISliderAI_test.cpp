/*
 * Checks a slider that turns left and right codes into knob movement and writes the result to the
 * broker, as a fraction from 0 to 1 and as a real value between two ends. The slider takes focus
 * and code from enUIBrokerAccess, so a test sets these or updates a producer before it updates the
 * slider. Knob position, broker values and queued sounds are the results looked at.
 */
#include "behaviours/ui/enUISliderAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUIController.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/enController_Menu.h"
#include "framework/playback/enSoundManager.h"
#include "uiTestTools.h"

namespace
{
class enUISliderAITest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        enSoundManager::instance().reset();
        entity = makeEntity();
        entity->get2d()->matrix.m[3][1] = 50.0f;
    }

    void TearDown() override
    {
        enSoundManager::instance().reset();
        UITest::TearDown();
    }

    void read(std::int32_t minCoord, std::int32_t maxCoord, std::int32_t stepSize)
    {
        enXmlElement element{enName(enUISliderAI::kClassName)};
        enParamNode node(&element);
        node.setInt("Button ID", 3);
        node.setString("Slider Value*", value);
        node.setInt("Step Size", stepSize);
        node.setInt("Min Coord", minCoord);
        node.setInt("Max Coord", maxCoord);
        node.setInt("X Offset", 5);
        node.setInt("Y Offset", 1);
        node.setString("Min Value*", enName("Options/Low"));
        node.setString("Max Value*", enName("Options/High"));
        node.setString("Real Value*", real);
        slider.readParams(entity, element);
        // The ends are set after the read but before start(), which computes the real value from
        // them.
        enBroker::instance().setFloat(enName("Options/Low"), 10.0f);
        enBroker::instance().setFloat(enName("Options/High"), 20.0f);
        slider.start(*entity);
    }

    float knobX() const { return entity->get2d()->matrix.m[3][0] - 5.0f; }

    // Taking the requests empties the queue, so a second call returns just what was played since.
    std::vector<std::string> sounds()
    {
        std::vector<std::string> names;
        for (const enSoundRequest& request : enSoundManager::instance().takeOneShots())
            names.push_back(request.sound.getText());
        return names;
    }

    const enName value{"Options/Volume"};
    const enName real{"Options/RealVolume"};
    enEntity* entity = nullptr;
    enUISliderAI slider;
};

TEST_F(enUISliderAITest, StartPlacesTheKnobAndWritesTheValues)
{
    enBroker::instance().setFloat(value, 0.5f);
    read(0, 100, 5);
    // Half of the range 0 to 100 is 50, and halfway from 10 to 20 is 15. The Y offset of 1 is
    // added to the entity's own 50.
    EXPECT_EQ(knobX(), 50.0f);
    EXPECT_EQ(entity->get2d()->matrix.m[3][1], 51.0f);
    EXPECT_FLOAT_EQ(enBroker::instance().getFloat(real), 15.0f);
}

TEST_F(enUISliderAITest, HeldLeftStepsOnceThenPausesThenRepeats)
{
    enBroker::instance().setFloat(value, 1.0f);
    read(0, 100, 5);
    enUIBrokerAccess::instance().setActive(3);
    enUIController producer;
    producer.getMenuController().left = true;
    std::vector<float> moves;
    float last = knobX();
    for (int update = 0; update < 13; ++update)
    {
        // The producer must go first, so that the slider sees the code of the same step.
        producer.update(*entity);
        slider.update(*entity);
        moves.push_back(last - knobX());
        last = knobX();
    }
    // The press moves one unit, nine steps pass without movement, then the knob goes 5 a step.
    // That is 1 + 3 * 5 = 16 units of 100, which leaves the value at 0.84.
    EXPECT_EQ(moves, (std::vector<float>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5}));
    EXPECT_NE(enUIBrokerAccess::instance().getControl(), 0) << "the slider does not consume";
    EXPECT_FLOAT_EQ(enBroker::instance().getFloat(value), 0.84f);
}

TEST_F(enUISliderAITest, AKeyHeldDownAfterItsOnePressGoesOnMovingTheKnob)
{
    // The menu keys give one event a press, then only their held code.
    enBroker::instance().setFloat(value, 1.0f);
    read(0, 100, 5);
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    ui.setActive(3);
    std::vector<float> moves;
    float last = knobX();
    for (int update = 0; update < 13; ++update)
    {
        // The last argument is the code still held; the event itself is there in the first round
        // only.
        ui.publishControl(update == 0 ? 2 : 0, enUIBrokerAccess::kKeyboardDevice, 2);
        slider.update(*entity);
        moves.push_back(last - knobX());
        last = knobX();
    }
    EXPECT_EQ(moves, (std::vector<float>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5}));
    // Let go: it stops; held again without a new press: nothing.
    ui.publishControl(0, enUIBrokerAccess::kKeyboardDevice, 0);
    slider.update(*entity);
    ui.publishControl(0, enUIBrokerAccess::kKeyboardDevice, 2);
    slider.update(*entity);
    EXPECT_EQ(knobX(), last);
}

TEST_F(enUISliderAITest, AtItsMinimumAStepOnlyRefuses)
{
    enBroker::instance().setFloat(value, 0.0f);
    read(10, 30, 1);
    sounds();
    enUIBrokerAccess::instance().setActive(3);
    enUIBrokerAccess::instance().setControl(2);
    slider.update(*entity);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Frontend/ButtonNegative"});
    EXPECT_EQ(enBroker::instance().getFloat(value), 0.0f);
    EXPECT_EQ(knobX(), 10.0f);

    enUIBrokerAccess::instance().setControl(3);
    slider.update(*entity);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Frontend/Browse"});
    // One unit of the span 30 - 10 is 1 / 20 = 0.05.
    EXPECT_FLOAT_EQ(enBroker::instance().getFloat(value), 0.05f);
}

TEST_F(enUISliderAITest, EqualEndsWriteZero)
{
    enBroker::instance().setFloat(value, 0.7f);
    // With both ends at 20 the span is 0 and cannot be divided by; the old 0.7 is replaced by 0
    // and the knob sits at 20.
    read(20, 20, 1);
    EXPECT_EQ(enBroker::instance().getFloat(value), 0.0f);
    EXPECT_EQ(knobX(), 20.0f);
}
}
