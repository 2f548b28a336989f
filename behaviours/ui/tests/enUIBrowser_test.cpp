/*
 * Checks the list browser against a broker list of twelve items: which lines it shows for an
 * index, how it copes with extreme sizes, and how control codes move the index or the focus. The
 * fixture sets up font, list and entity and reads the parameters, and the tests then set broker
 * values, call update and look at the runs left on the 2D part or at the broker.
 */
#include "behaviours/ui/enUIBrowser.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

#include <limits>

namespace
{
class enUIBrowserTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Text 1 holds the font's path, so the FontNo of 1 given in read leads to the font
        // registered below.
        texts.texts[1] = "Fonts/List";
        enName font;
        font.setFromPath("Fonts/List");
        renderer.addFont(font, 1, 9);
        enStringList items;
        for (int i = 0; i < 12; ++i)
            items.emplace_back(("item" + std::to_string(i)).c_str());
        enBroker::instance().setStringList(list, items);
        entity = makeEntity();
        read(browser, 5, 0);
    }

    // The browser of the twelve items with the rows and their spacing.
    void read(enUIBrowser& into, std::int32_t rows, std::int32_t spacing)
    {
        enXmlElement element{enName(enUIBrowser::kClassName)};
        enParamNode node(&element);
        // Element 2 hands the focus to element 5 on accept; the stepping test depends on both
        // numbers.
        node.setInt("UiNo", 2);
        node.setInt("UiSelect", 5);
        node.setInt("FontNo", 1);
        node.setInt("Height", rows);
        node.setInt("HeightSpacing", spacing);
        node.setFloat("Scale", 1.0f);
        node.setString("Index*", index);
        node.setString("List*", list);
        into.readParams(entity, element);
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
    // Five rows ending at index 7 start at 7 - 5 + 1 = 3.
    EXPECT_EQ(textsOf(part), (std::vector<std::string>{"item3", "item4", "item5", "item6", "item7"}));
    const en2dRun* selected = runWith(part, "item7");
    EXPECT_EQ(selected->position.y, 0.0f) << "lowest line";
    EXPECT_EQ(selected->colour.z, 1.0f);
    EXPECT_EQ(runWith(part, "item3")->position.y, 4 * 10.0f) << "line height is X's height plus 1";
    EXPECT_FLOAT_EQ(runWith(part, "item3")->colour.z, 0.5f);

    // Index 2 lies just before the first line shown, item3, so the window moves back by one and
    // starts with it.
    enBroker::instance().setInt(index, 2);
    browser.update(*entity);
    EXPECT_EQ(textsOf(part).front(), "item2");
}

// Rows, spacing and index at the ends of the ints: the rows are clamped when
// read (one line when capped) and the scroll never overflows.
TEST_F(enUIBrowserTest, RowsSpacingAndIndexAtTheIntLimitsScrollWithoutOverflow)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case
    {
        const char* name;
        std::int32_t rows;
        std::int32_t spacing;
        std::int32_t index;
        std::size_t shown; // lines on the second draw
        const char* log;
    };
    // The capped rows still show all 12 items, and rows below zero show none. The largest index
    // takes the window past item11, so nothing is left to show, while the lowest one still fills
    // five lines.
    const Case cases[] = {
        {"largest rows", kMax, 0, 7, 12, "enUIBrowser: 2147483647 rows are more than 4096 - capped\n"},
        {"lowest rows", kMin, 0, 7, 0, ""},
        {"largest spacing", 5, kMax, 0, 5, ""},
        {"largest index", 5, 0, kMax, 0, ""},
        {"lowest index", 5, 0, kMin, 5, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new browser for each case, so the scroll offset of one does not carry over into the
        // next.
        enUIBrowser fresh;
        // Capturing starts before read, because the cap is logged while the parameters are read.
        enLogCapture log;
        read(fresh, c.rows, c.spacing);
        EXPECT_EQ(log.text(), c.log);
        enBroker::instance().setInt(index, c.index);
        fresh.update(*entity);
        fresh.update(*entity); // the offset of the first draw meets the index again
        EXPECT_EQ(textsOf(*entity->get2d()).size(), c.shown);
    }
}

TEST_F(enUIBrowserTest, StepsWithinTheListAndHandsFocusOnAccept)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    // The browser's own id; it needs the focus to take the codes below.
    ui.setActive(2);
    struct Step
    {
        std::int32_t code;
        std::int32_t index;
    };
    enBroker::instance().setInt(index, 10);
    // From 10, code 1 steps to 11 and then stays there, as item11 is the last; code 7 steps back
    // to 10, and 0 changes nothing. Each code is consumed, so control reads 0 afterwards.
    const Step steps[] = {{1, 11}, {1, 11}, {7, 10}, {0, 10}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.code);
        ui.setControl(step.code);
        browser.update(*entity);
        EXPECT_EQ(enBroker::instance().getInt(index), step.index);
        EXPECT_EQ(ui.getControl(), 0);
    }
    // Code 4 is accept: the focus moves to the UiSelect element, 5.
    ui.setControl(4);
    browser.update(*entity);
    EXPECT_EQ(ui.getActive(), 5);
}
}
