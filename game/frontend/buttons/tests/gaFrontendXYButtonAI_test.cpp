// The grid cell and row title: looks by distance from the selected column,
// the row titles' frames, the sideways scroll and the forced position; and
// the browsing arrow's frames and flash.

#include "game/frontend/buttons/gaFrontendArrowAI.h"
#include "game/frontend/buttons/gaFrontendXYButtonAI.h"

#include "game/frontend/tests/gaFrontendWidgetTools.h"
#include "game/race/data/gaFrontendSettings.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::int32_t kGridId = 30;
constexpr std::int32_t kGridRow = 2;

// Describes a cell of row 2 in grid 30 for addWidget. A column of -1 makes a row title instead of
// a cell. The values are captured by copy, but positionKey only as a pointer, so its text must
// outlive the returned function.
gaFrontendWidgetTest::Fill gridCellParams(std::int32_t column, bool enabled = true, bool highlight = false,
                                          const char* positionKey = "Null")
{
    return [=](enParamNode& node) {
        node.setBool("Enabled", enabled);
        node.setInt("Button ID", kGridId);
        node.setInt("Y ID", kGridRow);
        node.setInt("X ID", column);
        node.setString("XPos*", enName(positionKey));
        node.setBool("Highlight Inactive", highlight);
    };
}
} // namespace

class gaFrontendXYButtonTest : public gaFrontendWidgetTest
{
protected:
    // Writes the selection the widgets compare themselves with, the column against X ID and the
    // row against Y ID. It has to run before the update that should see it.
    void selectCell(std::int32_t column, std::int32_t row)
    {
        broker.setInt(enName("UI/XYButton/XValue"), column);
        broker.setInt(enName("UI/XYButton/YValue"), row);
    }
};

TEST_F(gaFrontendXYButtonTest, ACellFadesWithItsDistanceFromTheSelectedColumn)
{
    // The selection stays on column 3, so a cell's distance is |column - 3|: column 4 is one away,
    // columns 1 and 5 are both two away. An inactive grid gives its selected cell the disabled
    // look, while Highlight Inactive keeps the look by distance, as column 5 shows.
    const struct
    {
        const char* name;
        std::int32_t column;
        bool active;
        bool highlight;
        bool enabled;
        std::int32_t row;
        float colour[4];
        bool shown;
    } cases[] = {
        {"selected", 3, true, false, true, kGridRow, {1, 1, 1, 1}, true},
        {"selected but disabled", 3, true, false, false, kGridRow, {0.6f, 0.6f, 0.6f, 0.5f}, true},
        {"one away", 4, true, false, true, kGridRow, {0.4f, 0.4f, 0.4f, 0.8f}, true},
        {"two away", 1, true, false, true, kGridRow, {0.3f, 0.3f, 0.3f, 0.3f}, true},
        {"three away", 6, true, false, true, kGridRow, {0.3f, 0.3f, 0.3f, 0.2f}, true},
        {"four away", 7, true, false, true, kGridRow, {0.3f, 0.3f, 0.3f, 0.1f}, true},
        {"five away", 8, true, false, true, kGridRow, {0.3f, 0.3f, 0.3f, 0.0f}, true},
        {"far away", 2000000000, true, false, true, kGridRow, {0.3f, 0.3f, 0.3f, 0.0f}, true},
        {"grid not active", 3, false, false, true, kGridRow, {0.6f, 0.6f, 0.6f, 0.5f}, true},
        {"highlighted while inactive", 5, false, true, true, kGridRow, {0.3f, 0.3f, 0.3f, 0.3f}, true},
        {"another row", 3, true, false, true, kGridRow + 1, {1, 1, 1, 1}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* entity = makeWidgetEntity("Cell");
        auto* cell = addWidget<gaFrontendXYButtonAI>(entity, gridCellParams(c.column, c.enabled, c.highlight));
        selectCell(3, c.row);
        enUIBrokerAccess::instance().setActive(c.active ? kGridId : 1);
        // Seeds the opposite of c.enabled. With an equal seed, a cell that wrote nothing would
        // pass the check below just like one that reported.
        broker.setBool(enName("UI/Enabled"), !c.enabled);
        cell->update(*entity);
        EXPECT_EQ(shown(entity), c.shown);
        EXPECT_COLOUR(colourOf(entity), c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        // Only the selected cell of the active grid may write UI/Enabled; in the other cases the
        // seed has to survive the update.
        const bool reports = c.active && c.column == 3 && c.row == kGridRow;
        EXPECT_EQ(broker.getBool(enName("UI/Enabled")), reports ? c.enabled : !c.enabled);
        clearWorld();
    }
}

TEST_F(gaFrontendXYButtonTest, ARowTitleShowsItsRowsSelectionAndState)
{
    // The frame is the sum of two choices, 1 for the selected row and 2 for a disabled title: both
    // together give 3, neither gives 0. Being disabled also halves the text's alpha.
    const struct
    {
        std::int32_t selectedRow;
        bool enabled;
        std::int32_t image;
    } cases[] = {{kGridRow, true, 1}, {kGridRow, false, 3}, {0, true, 0}, {0, false, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.selectedRow << " " << c.enabled);
        enEntity* entity = makeWidgetEntity("Title");
        auto* title = addWidget<gaFrontendXYButtonAI>(entity, gridCellParams(-1, c.enabled));
        selectCell(0, c.selectedRow);
        title->update(*entity);
        EXPECT_EQ(face(entity).getImageIndex(), c.image);
        EXPECT_FLOAT_EQ(face(entity).getTextColour().w, c.enabled ? 1.0f : 0.5f);
        clearWorld();
    }
}

TEST_F(gaFrontendXYButtonTest, ACellGlidesHalfTheGapAtLeastFiveUnitsAndStopsOnItsTarget)
{
    broker.setInt(enName("Test/RowX"), 100);
    enEntity* entity = makeWidgetEntity("Cell", true, 7.0f);
    auto* cell = addWidget<gaFrontendXYButtonAI>(entity, gridCellParams(3, true, false, "Test/RowX"));
    const float& x = entity->get2d()->matrix.m[3][0];
    EXPECT_FLOAT_EQ(x, 100.0f) << "placed when its parameters are read";
    selectCell(3, kGridRow);
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    EXPECT_TRUE(settings.getXYButtonForcePosition()) << "made by the construction";
    cell->update(*entity);
    EXPECT_FLOAT_EQ(x, 100.0f) << "a forced first step leaves it where it is";
    // While this flag is up the cell jumps to a new target, as the end of the test shows, so it
    // has to be lowered before a glide can be observed.
    settings.setXYButtonForcePosition(false);

    broker.setInt(enName("Test/RowX"), 200);
    // The first update after the target changes only marks the cell as moving. Its position and
    // the shared moving flag follow with the next update.
    cell->update(*entity);
    EXPECT_TRUE(cell->isMoving());
    EXPECT_FALSE(settings.getXYButtonMoving());
    EXPECT_FLOAT_EQ(x, 100.0f);
    // The gap of 100 shrinks by 50, 25, 12.5 and 6.25. Half of the remaining 6.25 is below 5, so
    // the next step is the minimum of 5, to 198.75. The last 1.25 is less than that step, and the
    // cell stops on 200 instead of passing it.
    const float wanted[] = {150.0f, 175.0f, 187.5f, 193.75f, 198.75f, 200.0f};
    for (const float next : wanted)
    {
        cell->update(*entity);
        EXPECT_FLOAT_EQ(x, next);
        EXPECT_TRUE(settings.getXYButtonMoving());
    }
    EXPECT_FALSE(cell->isMoving());
    // The cell itself counts as arrived at once, but the shared flag is still up for the arriving
    // step and drops only with this further update.
    cell->update(*entity);
    EXPECT_FALSE(settings.getXYButtonMoving());
    EXPECT_FLOAT_EQ(x, 200.0f);

    // Back left, then a forced position mid-way jumps onto the target.
    broker.setInt(enName("Test/RowX"), 0);
    cell->update(*entity);
    cell->update(*entity);
    EXPECT_FLOAT_EQ(x, 100.0f);
    settings.setXYButtonForcePosition(true);
    cell->update(*entity);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_EQ(intOf("Test/RowX"), 0);
    EXPECT_FALSE(cell->isMoving());
    EXPECT_FALSE(settings.getXYButtonMoving());
}

TEST_F(gaFrontendXYButtonTest, ACellThatDiesWhileItGlidesLeavesNothingMoving)
{
    broker.setInt(enName("Test/RowX"), 100);
    enEntity* entity = makeWidgetEntity("Cell", true, 7.0f);
    auto* cell = addWidget<gaFrontendXYButtonAI>(entity, gridCellParams(3, true, false, "Test/RowX"));
    selectCell(3, kGridRow);
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    settings.setXYButtonForcePosition(false);
    broker.setInt(enName("Test/RowX"), 300);
    // The first update starts the glide; the second moves the cell and raises the shared flag,
    // which lives in the settings and so outlasts the cell.
    cell->update(*entity);
    cell->update(*entity);
    ASSERT_TRUE(settings.getXYButtonMoving()) << "gliding when its screen is left";
    entity->setAI(2, nullptr); // the screen's entities die with it
    EXPECT_FALSE(settings.getXYButtonMoving()) << "a screen without cells would wait for it for ever";
}

class gaFrontendArrowTest : public gaFrontendWidgetTest
{
};

TEST_F(gaFrontendArrowTest, AUsedArrowFlashesItsThirdFrameForFiveSteps)
{
    enEntity* entity = makeWidgetEntity("Arrow");
    auto* arrow = addWidget<gaFrontendArrowAI>(entity, [](enParamNode& node) {
        node.setString("Arrow Status*", enName("Test/Arrow"));
        // With type 1 the expected frames are 3 when idle, 4 when the status is 1 and 5 during the
        // flash.
        node.setInt("Arrow Type", 1);
    });
    const enName status("Test/Arrow");
    broker.setInt(status, 1);
    arrow->update(*entity);
    EXPECT_TRUE(shown(entity));
    EXPECT_EQ(face(entity).getImageIndex(), 4);
    broker.setInt(status, 2);
    arrow->update(*entity);
    EXPECT_EQ(face(entity).getImageIndex(), 5);
    EXPECT_EQ(arrow->getFlashCounter(), 5);
    // The status goes back at once, so from here the arrow's own counter keeps the flash up. The
    // update that saw status 2 was step 1, which leaves steps 2 to 5 and makes the sixth update
    // the first with frame 4 again.
    broker.setInt(status, 1);
    for (int step = 2; step <= 5; ++step)
    {
        arrow->update(*entity);
        EXPECT_EQ(face(entity).getImageIndex(), 5) << "step " << step;
    }
    arrow->update(*entity);
    EXPECT_EQ(face(entity).getImageIndex(), 4);

    // Idle: the flash shows, then the arrow hides on its first frame.
    broker.setInt(status, 2);
    arrow->update(*entity);
    broker.setInt(status, 0);
    for (int step = 2; step <= 5; ++step)
        arrow->update(*entity);
    EXPECT_TRUE(shown(entity));
    EXPECT_EQ(face(entity).getImageIndex(), 5);
    arrow->update(*entity);
    EXPECT_FALSE(shown(entity));
    EXPECT_EQ(face(entity).getImageIndex(), 3);

    // The arrow is hidden at this point, so it has to be shown again before status 3 can be seen
    // to hide it.
    broker.setInt(status, 1);
    arrow->update(*entity);
    EXPECT_TRUE(shown(entity));
    broker.setInt(status, 3);
    arrow->update(*entity);
    EXPECT_FALSE(shown(entity)) << "any other status hides it";
}

TEST_F(gaFrontendArrowTest, WithoutAStatusKeyTheArrowIsHidden)
{
    enEntity* entity = makeWidgetEntity("Arrow");
    auto* arrow = addWidget<gaFrontendArrowAI>(entity);
    arrow->update(*entity);
    EXPECT_FALSE(shown(entity));
}
