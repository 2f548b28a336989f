// The popup: its entities, the open view's rows, arrows and scroll, opening
// and closing with select and back, the marked choices, the flash, a popup
// without tiles, and its end; then a screen whose disabled button leads to
// a popup, select on which the screen's controller honours.

#include "game/frontend/popup/gaFrontendPopupAI.h"

#include "framework/entities/enEntityManager.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/tests/gaFrontendWidgetTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Drives one popup through simulated input and checks what it leaves in the broker, on its
// entities and in the sounds played. The fixture fills the broker and makes the tiles, button and
// popup entities before the widget is added; press then focuses it, sets one event and runs one
// update, so checks after a press see the result of a single step. Event 4 opens and closes the
// list, 5 closes it with the old choice, 1 and 7 go down and up. The last test ticks the entity
// manager instead, to run screen, popup and buttons together.
constexpr std::int32_t kPopupId = 2;
constexpr float kPopupX = 200.0f;
constexpr float kPopupY = 300.0f;

// The returned function fills the node later, so it captures the height and the tiles pointer by
// value; tiles must point to text that outlives this call, as the string literals passed here do.
// The paths, 1 up and 3 down, are the ids the focus tests expect in UI/Active.
gaFrontendWidgetTest::Fill popupParams(std::int32_t height, const char* tiles = "Tiles")
{
    return [=](enParamNode& node) {
        node.setInt("Button ID", kPopupId);
        node.setString("Enabled*", enName("Test/PopupOpen"));
        node.setInt("Up Path", 1);
        node.setInt("Down Path", 3);
        node.setString("StringList*", enName("Test/Options"));
        node.setString("Value*", enName("Test/Option"));
        node.setString("CurrentText*", enName("Test/OptionText"));
        node.setString("Tiles", enName(tiles));
        node.setInt("Font", 1);
        node.setString("FlashTrigger*", enName("Test/Flash"));
        node.setString("ButtonEgg", enName("PopupButton"));
        node.setInt("Height", height);
        node.setFloat("Arrow X Offset", 50.0f);
        node.setFloat("Up Arrow Y Offset", 10.0f);
        node.setFloat("Down Arrow Y Offset", -60.0f);
        node.setBool("ShowSelected", true);
    };
}

// One run of a 2D part as its text, position and colour.
struct PopupRow
{
    std::string text;
    float y;
    geF4v colour;
};

// Empty runs are left out, so the size of the result is the number of text lines drawn. The codes
// are narrowed to char, which is enough for the ASCII choices used here. The y is the run's place
// within the menu, so a caller adds the popup's own place to compare it with another entity.
std::vector<PopupRow> popupRows(const enEntity* menu)
{
    std::vector<PopupRow> rows;
    for (const en2dRun& run : menu->get2d()->getRuns())
    {
        if (run.codes.empty())
            continue;
        rows.push_back({std::string(run.codes.begin(), run.codes.end()), run.position.y, run.colour});
    }
    return rows;
}

// A screen behaviour that runs its controller first and notes each result.
class PopupScreenStandIn : public enAI
{
public:
    // The results are kept by reference, so the caller's vector must last through the final tick.
    // The controller is built in start and used unchecked in update, so start has to run first.
    explicit PopupScreenStandIn(std::vector<std::int32_t>& results) : enAI(enName("PopupScreenStandIn")), m_results(results) {}
    void start(enEntity&) override { m_controller = std::make_unique<gaFrontendScreenController>(12); }
    void update(enEntity&) override
    {
        m_controller->tick();
        m_results.push_back(m_controller->process(true));
    }

private:
    std::vector<std::int32_t>& m_results;
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
} // namespace

class gaFrontendPopupTest : public gaFrontendWidgetTest
{
protected:
    // The list and the value go into the broker before the widget is added, since the popup takes
    // its first text from them as it starts. The tiles and button entities exist by then too,
    // under the names given in the parameters.
    gaFrontendPopupAI* makePopup(std::int32_t height, std::int32_t value, std::int32_t choices = 10,
                                 const char* tiles = "Tiles")
    {
        enStringList list;
        for (std::int32_t i = 0; i < choices; ++i)
            list.emplace_back(("Choice " + std::to_string(i)).c_str());
        broker.setStringList(enName("Test/Options"), std::move(list));
        broker.setInt(enName("Test/Option"), value);
        m_tiles = makeWidgetEntity("Tiles", false);
        // Hidden beforehand, so tiles seen with an open popup were shown by the popup itself. The
        // cast is needed because the flag arithmetic is done in int and flags is narrower.
        m_tiles->get2d()->flags = static_cast<std::uint8_t>(m_tiles->get2d()->flags & ~en2d::kVisible);
        m_button = makeWidgetEntity("PopupButton");
        m_entity = makeWidgetEntity("Popup", false, kPopupX, kPopupY);
        return addWidget<gaFrontendPopupAI>(m_entity, popupParams(height, tiles));
    }

    // The focus is set on every call because up and down on a closed popup move it to a neighbour.
    // The event is set afresh too, since the popup may have used up the previous one.
    void press(gaFrontendPopupAI* popup, std::int32_t event)
    {
        enUIBrokerAccess::instance().setActive(kPopupId);
        setEvent(event);
        popup->update(*m_entity);
    }

    enEntity* m_tiles = nullptr;
    enEntity* m_button = nullptr;
    enEntity* m_entity = nullptr;
};

TEST_F(gaFrontendPopupTest, StartMakesTheMenuAndItsArrows)
{
    gaFrontendPopupAI* popup = makePopup(4, 6);
    EXPECT_FALSE(broker.getBool(enName("Test/PopupOpen")));
    // A false value alone would not show that start wrote the key, so its existence is checked as
    // well.
    EXPECT_TRUE(broker.isDefined(enName("Test/PopupOpen")));
    EXPECT_EQ(stringOf("Test/OptionText"), "Choice 6");

    const enEntity* menu = popup->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(enEntityManager::instance().findEntity(enName("Menu")), menu);
    EXPECT_EQ(menu->getGroup(), 0);
    EXPECT_EQ(menu->getDrawPriority(), 3);
    EXPECT_TRUE(shown(menu));
    EXPECT_NE(menu->get2d()->flags & en2d::kZBuffered, 0);
    EXPECT_FLOAT_EQ(menu->get2d()->matrix.m[3][0], kPopupX);
    EXPECT_FLOAT_EQ(menu->get2d()->matrix.m[3][1], kPopupY);

    // Both arrows use one image bank, image 0 for up and 1 for down, and stand at the popup's
    // place plus the offsets from the parameters: x 200 + 50 = 250, y 300 + 10 = 310 and 300 - 60
    // = 240.
    const struct
    {
        const enEntity* arrow;
        const char* name;
        std::uint16_t code;
        float y;
    } arrows[] = {{popup->getUpArrow(), "UpArrow", 0, kPopupY + 10.0f},
                  {popup->getDownArrow(), "DownArrow", 1, kPopupY - 60.0f}};
    for (const auto& a : arrows)
    {
        SCOPED_TRACE(a.name);
        ASSERT_NE(a.arrow, nullptr);
        EXPECT_STREQ(a.arrow->getName().getText(), a.name);
        EXPECT_EQ(a.arrow->getGroup(), 0);
        EXPECT_EQ(a.arrow->getDrawPriority(), 2);
        EXPECT_FALSE(shown(a.arrow));
        EXPECT_NE(a.arrow->get2d()->flags & en2d::kZBuffered, 0);
        EXPECT_EQ(a.arrow->get2d()->getRuns().back().imageBank, enName("Frontend/buttons/UpDownArrows"));
        EXPECT_EQ(a.arrow->get2d()->getRuns().back().codes, std::vector<std::uint16_t>{a.code});
        EXPECT_FLOAT_EQ(a.arrow->get2d()->matrix.m[3][0], kPopupX + 50.0f);
        EXPECT_FLOAT_EQ(a.arrow->get2d()->matrix.m[3][1], a.y);
    }

    const enEntity* pointer = popup->getSelectionArrow();
    ASSERT_NE(pointer, nullptr);
    EXPECT_STREQ(pointer->getName().getText(), "Selection arrow");
    EXPECT_FALSE(pointer->isFreezable());
    EXPECT_FALSE(shown(pointer));
    EXPECT_EQ(pointer->get2d()->flags & en2d::kZBuffered, 0);
    EXPECT_EQ(pointer->get2d()->drawMode, en2d::kDrawOnFrame);
    // The -1 and 1 off the diagonal are the quarter turn. Until a list opens, the arrow waits
    // hidden at 320, 240; drawing the open list moves it beside the chosen row.
    EXPECT_FLOAT_EQ(pointer->get2d()->matrix.m[0][1], -1.0f);
    EXPECT_FLOAT_EQ(pointer->get2d()->matrix.m[1][0], 1.0f);
    EXPECT_FLOAT_EQ(pointer->get2d()->matrix.m[3][0], 320.0f);
    EXPECT_FLOAT_EQ(pointer->get2d()->matrix.m[3][1], 240.0f);
}

TEST_F(gaFrontendPopupTest, TheOpenViewScrollsToShowTheChoice)
{
    // The list scrolls just far enough to bring the choice into its last row: first row = value -
    // height + 1, so 6 - 4 + 1 = 3 and 9 - 4 + 1 = 6, or 0 when the choice already fits. The up
    // arrow shows when the first row is above 0, the down arrow when first row + height is below
    // the number of choices: 3 + 4 < 10, but not 6 + 4. Height 0 gives 1 - 0 + 1 = 2, so both
    // arrows show although no row does.
    const struct
    {
        const char* name;
        std::int32_t choices;
        std::int32_t height;
        std::int32_t value;
        std::int32_t firstRow;
        std::int32_t rowCount;
        bool upArrow;
        bool downArrow;
    } cases[] = {
        {"ten rows, four shown, the seventh chosen", 10, 4, 6, 3, 4, true, true},
        {"the first chosen", 10, 4, 0, 0, 4, false, true},
        {"the last chosen", 10, 4, 9, 6, 4, true, false},
        {"all rows shown", 3, 4, 1, 0, 3, false, false},
        {"a height of 0 shows no row", 3, 0, 1, 2, 0, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaFrontendPopupAI* popup = makePopup(c.height, c.value, c.choices);
        press(popup, 4);
        ASSERT_TRUE(popup->isOpen());
        EXPECT_TRUE(broker.getBool(enName("Test/PopupOpen")));
        EXPECT_TRUE(shown(m_tiles));
        EXPECT_TRUE(shown(popup->getSelectionArrow()));
        EXPECT_EQ(popup->getScrollTop(), c.firstRow);
        EXPECT_EQ(shown(popup->getUpArrow()), c.upArrow);
        EXPECT_EQ(shown(popup->getDownArrow()), c.downArrow);
        const std::vector<PopupRow> rows = popupRows(popup->getMenu());
        ASSERT_EQ(rows.size(), std::size_t(c.rowCount));
        for (std::int32_t i = 0; i < c.rowCount; ++i)
        {
            const std::int32_t index = c.firstRow + i;
            EXPECT_EQ(rows[std::size_t(i)].text, "Choice " + std::to_string(index));
            EXPECT_FLOAT_EQ(rows[std::size_t(i)].y, 20.0f - 15.0f * static_cast<float>(i));
            if (index == c.value)
            {
                EXPECT_COLOUR(rows[std::size_t(i)].colour, 1.0f, 1.0f, 1.0f, 1.0f);
                const geF44m& at = popup->getSelectionArrow()->get2d()->matrix;
                EXPECT_FLOAT_EQ(at.m[3][0], kPopupX - 20.0f);
                // The arrow is placed on the screen and the row within the menu, so the popup's
                // place is added. In the first case choice 6 is the fourth row, at 20 - 45 = -25,
                // which puts the arrow at 300 + 20 - 25 = 295.
                EXPECT_FLOAT_EQ(at.m[3][1], kPopupY + 20.0f + rows[std::size_t(i)].y);
            }
            else
            {
                EXPECT_COLOUR(rows[std::size_t(i)].colour, 0.8f, 0.8f, 0.5f, 1.0f);
            }
        }
        EXPECT_EQ(popup->getMenu()->getDrawPriority(), 3);
        // Every case makes entities with the same names, so the world is emptied before the next;
        // this case's pointers must not be used after it.
        clearWorld();
    }
}

TEST_F(gaFrontendPopupTest, BackRestoresTheChoiceOfTheMomentOfOpening)
{
    gaFrontendPopupAI* popup = makePopup(4, 6);
    // Event 0 leaves the popup closed and only draws it, which gives the view to compare with
    // after back. The closed line has draw priority 5, the open list 3.
    press(popup, 0);
    const std::vector<PopupRow> closedBefore = popupRows(popup->getMenu());
    ASSERT_EQ(closedBefore.size(), 1u);
    EXPECT_EQ(closedBefore[0].text, "Choice 6");
    EXPECT_EQ(popup->getMenu()->getDrawPriority(), 5);

    press(popup, 4);
    press(popup, 1);
    press(popup, 1);
    EXPECT_EQ(intOf("Test/Option"), 8);
    EXPECT_EQ(stringOf("Test/OptionText"), "Choice 8");
    // Exactly two sounds, one for each step from 6 to 8; the select that opened the list added
    // none.
    EXPECT_EQ(takeSounds(), std::vector<std::string>(2, "Frontend/Browse"));
    press(popup, 5);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(broker.getBool(enName("Test/PopupOpen")));
    EXPECT_FALSE(shown(m_tiles));
    EXPECT_FALSE(shown(popup->getSelectionArrow()));
    // Browsing had already written 7 and 8 to the broker, so back has to write the old value and
    // its text again.
    EXPECT_EQ(intOf("Test/Option"), 6);
    EXPECT_EQ(stringOf("Test/OptionText"), "Choice 6");
    const std::vector<PopupRow> closedAfter = popupRows(popup->getMenu());
    ASSERT_EQ(closedAfter.size(), 1u);
    EXPECT_EQ(closedAfter[0].text, "Choice 6");
    EXPECT_COLOUR(closedAfter[0].colour, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(shown(popup->getUpArrow()));
    EXPECT_FALSE(shown(popup->getDownArrow()));

    // Select closes keeping the new choice.
    press(popup, 4);
    press(popup, 7);
    press(popup, 4);
    EXPECT_FALSE(popup->isOpen());
    // The up event moved the choice from 6 to 5 and select kept it. UI/Control at 0 shows that the
    // closing select was used up, so no other behaviour acts on it as well.
    EXPECT_EQ(intOf("Test/Option"), 5);
    EXPECT_EQ(intOf("UI/Control"), 0);
    EXPECT_FALSE(broker.isDefined(enName("UI/LastControl")));
    EXPECT_FALSE(broker.isDefined(enName("UI/Enabled"))) << "a popup never writes it";
}

TEST_F(gaFrontendPopupTest, AtTheEndsTheOpenListRefusesAndTheClosedOneNavigates)
{
    gaFrontendPopupAI* popup = makePopup(4, 9);
    press(popup, 4);
    // Drops the sounds played so far, so the next check holds only the refused step.
    takeSounds();
    press(popup, 1);
    EXPECT_EQ(intOf("Test/Option"), 9);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/ButtonDisabled"});
    press(popup, 5);
    // With the list closed the same event follows the Down Path to id 3, even though the value is
    // at the end of the list.
    press(popup, 1);
    EXPECT_EQ(intOf("UI/Active"), 3);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/ButtonClick"});
    enUIBrokerAccess::instance().setActive(kPopupId);
    press(popup, 7);
    EXPECT_EQ(intOf("UI/Active"), 1);
}

TEST_F(gaFrontendPopupTest, AMarkedChoiceIsListedTranslucentWithoutItsMark)
{
    // The popup starts with an empty list that is replaced afterwards, so it must pick up the new
    // one while running.
    gaFrontendPopupAI* popup = makePopup(4, 0, 0);
    setStringList("Test/Options", {"Locked*", "Open", "Also locked*"});
    press(popup, 0);
    std::vector<PopupRow> rows = popupRows(popup->getMenu());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Locked");
    EXPECT_COLOUR(rows[0].colour, 1.0f, 1.0f, 1.0f, 1.0f);

    press(popup, 4);
    rows = popupRows(popup->getMenu());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "Locked");
    // The mark halves only the alpha: the chosen row stays white and the others keep their own
    // colour. The closed line above shows the same marked choice opaque.
    EXPECT_COLOUR(rows[0].colour, 1.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_EQ(rows[1].text, "Open");
    EXPECT_COLOUR(rows[1].colour, 0.8f, 0.8f, 0.5f, 1.0f);
    EXPECT_EQ(rows[2].text, "Also locked");
    EXPECT_COLOUR(rows[2].colour, 0.8f, 0.8f, 0.5f, 0.5f);
}

TEST_F(gaFrontendPopupTest, TheFlashBlinksTheClosedPopupForThirtySteps)
{
    gaFrontendPopupAI* popup = makePopup(4, 2);
    broker.setBool(enName("Test/Flash"), true);
    // The focus is on another id, so the popup flashes here without being the active widget.
    enUIBrokerAccess::instance().setActive(1);
    std::string menuSeen;
    std::string imageSeen;
    for (int step = 0; step < 32; ++step)
    {
        popup->update(*m_entity);
        if (step == 0)
            EXPECT_FALSE(broker.getBool(enName("Test/Flash"))) << "cleared at once";
        menuSeen += shown(popup->getMenu()) ? '#' : '.';
        imageSeen += static_cast<char>('0' + face(m_button).getImageIndex());
    }
    // Counter 30 shows bit (30 / 4) % 2, then 29 down to 1; the menu shows again at 0.
    EXPECT_EQ(menuSeen, "###....####....####....####...##");
    // While the counter runs, the image follows the same bit as the menu: 30 to 28 give 7 % 2 = 1,
    // 27 to 24 give 6 % 2 = 0, and so on down to 3 to 1, which give 0. The two part in the last
    // two steps, where the menu is shown again and the image rests at 0.
    EXPECT_EQ(imageSeen, "11100001111000011110000111100000");
}

TEST_F(gaFrontendPopupTest, WithoutItsTilesThePopupNeitherOpensNorCloses)
{
    gaFrontendPopupAI* popup = makePopup(4, 6, 10, "Missing tiles");
    press(popup, 4);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(broker.getBool(enName("Test/PopupOpen")));
    EXPECT_FALSE(shown(popup->getSelectionArrow()));
    press(popup, 1);
    EXPECT_EQ(intOf("UI/Active"), 3) << "closed: down moves the focus";
}

TEST_F(gaFrontendPopupTest, AHiddenPopupOrAnOpenEditorIgnoresEvents)
{
    gaFrontendPopupAI* popup = makePopup(4, 6);
    // Clears every flag, kVisible among them. The select stays in UI/Control, so a hidden popup
    // does not use up an event it ignores.
    m_entity->get2d()->flags = 0;
    press(popup, 4);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(intOf("UI/Control"), 4);
    m_entity->get2d()->flags = en2d::kVisible;
    // The popup is visible again, so only the editor count can hold back the next select.
    broker.setInt(enName("Editing/EditorsOpen"), 1);
    press(popup, 4);
    EXPECT_FALSE(popup->isOpen());
}

TEST_F(gaFrontendPopupTest, ThePopupKillsItsEntitiesWhenItGoes)
{
    gaFrontendPopupAI* popup = makePopup(4, 6);
    // Collected before the behaviour is removed, because popup must not be used after setAI. The
    // entities are only marked as killed at that point and can still be asked.
    std::vector<const enEntity*> made = {popup->getMenu(), popup->getUpArrow(), popup->getDownArrow(),
                                         popup->getSelectionArrow()};
    m_entity->setAI(2, nullptr);
    for (const enEntity* entity : made)
        EXPECT_TRUE(entity->isKilled());
    // The popup found the tiles and the button by name and did not make them, so they must outlive
    // it.
    EXPECT_FALSE(m_tiles->isKilled());
    EXPECT_FALSE(m_button->isKilled());
}

TEST_F(gaFrontendPopupTest, SelectOnAPopupReachedFromADisabledButtonGivesThePopupsId)
{
    // Priorities as a screen's scene sets them: the screen 5, popups 4,
    // buttons 3; the popup's own standard button reports it enabled.
    std::vector<std::int32_t> results;
    enEntity* screen = makeScreenEntity("Screen");
    screen->setTickPriority(5);
    screen->setAI(0, std::make_unique<PopupScreenStandIn>(results));
    enEntity* disabled = makeWidgetEntity("Disabled");
    addWidget<gaFrontendStandardButtonAI>(disabled, [](enParamNode& node) {
        node.setInt("Button ID", 1);
        node.setInt("Down Path", kPopupId);
        node.setBool("Enabled", false);
    });
    gaFrontendPopupAI* popup = makePopup(4, 6);
    m_entity->setTickPriority(4);
    addWidget<gaFrontendStandardButtonAI>(m_button, [](enParamNode& node) {
        node.setInt("Button ID", kPopupId);
        node.setBool("Enabled", true);
    });
    // This tick starts the behaviours and already notes one result, so the three events below fill
    // results 1 to 3.
    enEntityManager::instance().tick();
    enUIBrokerAccess::instance().setActive(1);

    // Nothing, then down, then select. Down leaves the disabled button 1 by its Down Path for id
    // 2, so the select that follows must be answered with the popup's id and must also open the
    // list.
    for (const std::int32_t event : {0, 1, 4})
    {
        setEvent(event);
        enEntityManager::instance().tick();
    }
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[2], gaFrontendScreenController::kDown);
    EXPECT_EQ(results[3], kPopupId);
    EXPECT_TRUE(popup->isOpen());
}
