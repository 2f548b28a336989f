#include "behaviours/ui/enUIBrowser.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

namespace
{
class enUIBrowserTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        texts.texts[1] = "Fonts/List";
        enName font;
        font.setFromPath("Fonts/List");
        renderer.addFont(font, 1, 9);
        enStringList items;
        for (int i = 0; i < 12; ++i)
            items.emplace_back(("item" + std::to_string(i)).c_str());
        enBroker::instance().setStringList(list, items);
        entity = makeEntity();
        enXmlElement element{enName(enUIBrowser::kClassName)};
        enParamNode node(&element);
        node.setInt("UiNo", 2);
        node.setInt("UiSelect", 5);
        node.setInt("FontNo", 1);
        node.setInt("Height", 5);
        node.setFloat("Scale", 1.0f);
        node.setString("Index*", index);
        node.setString("List*", list);
        browser.readParams(entity, element);
    }

    const enName list{"Menu/Tracks"};
    const enName index{"Menu/Track"};
    enEntity* entity = nullptr;
    enUIBrowser browser;
};

TEST_F(enUIBrowserTest, ScrollsJustEnoughToShowTheSelection)
{
    enBroker::instance().setInt(index, 7);
    browser.update(*entity);
    const en2d& part = *entity->get2d();
    EXPECT_EQ(textsOf(part), (std::vector<std::string>{"item3", "item4", "item5", "item6", "item7"}));
    const en2dRun* selected = runWith(part, "item7");
    EXPECT_EQ(selected->position.y, 0.0f) << "lowest line";
    EXPECT_EQ(selected->colour.z, 1.0f);
    EXPECT_EQ(runWith(part, "item3")->position.y, 4 * 10.0f) << "line height is X's height plus 1";
    EXPECT_FLOAT_EQ(runWith(part, "item3")->colour.z, 0.5f);

    enBroker::instance().setInt(index, 2);
    browser.update(*entity);
    EXPECT_EQ(textsOf(part).front(), "item2");
}

TEST_F(enUIBrowserTest, StepsWithinTheListAndHandsFocusOnAccept)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    ui.setActive(2);
    struct Step
    {
        std::int32_t code;
        std::int32_t index;
    };
    enBroker::instance().setInt(index, 10);
    const Step steps[] = {{1, 11}, {1, 11}, {7, 10}, {0, 10}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.code);
        ui.setControl(step.code);
        browser.update(*entity);
        EXPECT_EQ(enBroker::instance().getInt(index), step.index);
        EXPECT_EQ(ui.getControl(), 0);
    }
    ui.setControl(4);
    browser.update(*entity);
    EXPECT_EQ(ui.getActive(), 5);
}
}
