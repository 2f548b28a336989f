/*
 * Checks a number selector that steps a broker value on control codes, clamps it and draws it as
 * text. SetUp gives it UiNo 4, a range of 1 to 3 and the focus. A test then sets a control code,
 * calls update() and looks at the broker value, the remaining control code and the drawn run.
 */
#include "behaviours/ui/enUIValue.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

namespace
{
class enUIValueTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Stored under id 1 to match FontNo below; the same path must also name a bank in the
        // renderer.
        texts.texts[1] = "Fonts/Digits";
        enName font;
        font.setFromPath("Fonts/Digits");
        renderer.addFont(font, 2, 6);
        entity = makeEntity();
        enXmlElement element{enName(enUIValue::kClassName)};
        enParamNode node(&element);
        node.setInt("UiNo", 4);
        node.setInt("UiUnselect", 8);
        node.setInt("FontNo", 1);
        node.setInt("Min", 1);
        node.setInt("Max", 3);
        node.setString("Index*", key);
        node.setFloat("Justify X", 0.5f);
        node.setFloat("Justify Y", 1.0f);
        value.readParams(entity, element);
        enUIBrokerAccess::instance().setActive(4);
    }

    const enName key{"Options/Laps"};
    enEntity* entity = nullptr;
    enUIValue value;
};

TEST_F(enUIValueTest, StepsAndClampsWritingBackEveryTime)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    enBroker& broker = enBroker::instance();
    broker.setInt(key, 3);
    struct Step
    {
        std::int32_t code;
        std::int32_t value;
    };
    // Code 7 raises and code 1 lowers. Starting at 3, the first step is held at the maximum, the
    // next two reach 1, the fourth is held there, and the last gives 2.
    const Step steps[] = {{7, 3}, {1, 2}, {1, 1}, {1, 1}, {7, 2}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.code);
        const std::int32_t revision = broker.getRevision(key);
        ui.setControl(step.code);
        value.update(*entity);
        EXPECT_EQ(broker.getInt(key), step.value);
        // The code is consumed even when the clamp leaves the value as it was.
        EXPECT_EQ(ui.getControl(), 0);
        if (step.code == 7 && step.value == 3)
        {
            EXPECT_EQ(broker.getRevision(key), revision) << "the same value was written, no change";
        }
    }
    const en2dRun* run = runWith(*entity->get2d(), "2");
    ASSERT_NE(run, nullptr);
    // The text is one glyph of 2 by 6, so the justification moves it by -0.5 * 2 = -1 and -1.0 * 6
    // = -6.
    EXPECT_EQ(run->position.x, -1.0f);
    EXPECT_EQ(run->position.y, -6.0f);

    ui.setControl(5);
    value.update(*entity);
    EXPECT_EQ(ui.getActive(), 8);
}

TEST_F(enUIValueTest, OutOfFocusItNeitherStepsNorConsumes)
{
    enBroker::instance().setInt(key, 2);
    // The selector has number 4, so the pending code must stay for whichever element has the
    // focus.
    enUIBrokerAccess::instance().setActive(5);
    enUIBrokerAccess::instance().setControl(7);
    value.update(*entity);
    EXPECT_EQ(enBroker::instance().getInt(key), 2);
    EXPECT_EQ(enUIBrokerAccess::instance().getControl(), 7);
}
}
