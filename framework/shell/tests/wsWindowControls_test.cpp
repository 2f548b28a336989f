/*
 * Checks child controls made through the window wrapper, the number parsing behind their text, and
 * the small area type that places them. The fixture opens a parent window on a headless display,
 * and tests create edit boxes or buttons inside it and read them back through the wrapper or the
 * platform calls. Calls on a wrapper without a window are tried as well and must fail quietly.
 */
#include "framework/shell/enArea2d.h"
#include "framework/shell/wsNumberText.h"
#include "framework/shell/wsWindow.h"

#include "core/tests/enLogCapture.h"
#include "platform/win32/Controls.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

class wsWindowControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = win32::setDisplayBackend(&m_display);
        ASSERT_TRUE(m_parent.create(nullptr, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // The parent goes before the display backend it was created on is swapped out.
        m_parent.destroy();
        win32::setDisplayBackend(m_previous);
    }

    win32::HeadlessDisplay m_display;
    wsWindow m_parent;

private:
    win32::DisplayBackend* m_previous = nullptr;
};

TEST_F(wsWindowControlsTest, ControlIsAChildWithItsIndexAsId)
{
    wsWindow edit;
    ASSERT_TRUE(edit.createControl(&m_parent, 7, win32::style::child | win32::style::visible, enArea2d(5, 6, 70, 20),
                                   "text", "edit"));
    EXPECT_EQ(win32::getParent(edit.handle()), m_parent.handle());
    // The id is the index plus 2000, so index 7 gives 2007.
    EXPECT_EQ(win32::getControlId(edit.handle()), 2007u);
    EXPECT_EQ(win32::findChildById(m_parent.handle(), 2007), edit.handle());
    // getWindowRect gives screen coordinates, while a control is placed relative to its parent's
    // client area, so the origin is subtracted.
    const win32::Point origin = m_parent.clientOrigin();
    const wsWindow::Area area = edit.getWindowRect();
    EXPECT_EQ(area.left - origin.x, 5);
    EXPECT_EQ(area.top - origin.y, 6);
    EXPECT_EQ(area.width, 70);

    edit.setArea(enArea2d(1, 2, 30, 40));
    EXPECT_EQ(edit.getWindowRect().left - origin.x, 1);
    EXPECT_EQ(edit.getWindowRect().height, 40);
    // Moves without resizing: the width of 30 from setArea stays.
    edit.setPosition(9, 9);
    EXPECT_EQ(edit.getWindowRect().top - origin.y, 9);
    EXPECT_EQ(edit.getWindowRect().width, 30);

    wsWindow unknown;
    // An unregistered class makes creation fail, and the wrapper is left without a handle.
    EXPECT_FALSE(unknown.createControl(&m_parent, 0, win32::style::child, enArea2d(), "", "no such class"));
    EXPECT_EQ(unknown.handle(), win32::WindowHandle::None);
}

TEST_F(wsWindowControlsTest, TextIsCutToTheBuffer)
{
    wsWindow edit;
    edit.createControl(&m_parent, 0, win32::style::child, enArea2d(), "abcdef", "edit");
    // Room for three characters and the terminator, so "abcdef" comes back as "abc".
    char buffer[4];
    EXPECT_TRUE(edit.getText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abc");
    wsWindow none;
    // Filled beforehand to show that a failed read empties the buffer instead of leaving old text.
    std::strcpy(buffer, "xyz");
    EXPECT_FALSE(none.getText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

TEST_F(wsWindowControlsTest, CheckBoxStateAndNoWindow)
{
    wsWindow box;
    box.createControl(&m_parent, 1, win32::style::child | win32::buttonStyle::autoCheckBox, enArea2d(), "On",
                      "button");
    EXPECT_FALSE(box.isChecked());
    box.setCheck(true);
    EXPECT_TRUE(box.isChecked());
    wsWindow none;
    none.setCheck(true);
    EXPECT_FALSE(none.isChecked());
}

TEST_F(wsWindowControlsTest, NumbersReadAsTheCLibraryReadsThem)
{
    struct Case {
        const char* name;
        std::string text;
        bool read;
        float value;
    };
    // A failed read leaves the starting value of 7 alone. In the last case 98 blanks and the "1"
    // make up the 99 characters that count, so the "2" is cut off and the result is 1.
    const Case floats[] = {
        {"exponent", "2.5e1", true, 25.0f},
        {"blanks and sign", "  -1.5xyz", true, -1.5f},
        {"no number", "abc", false, 7.0f},
        {"empty", "", false, 7.0f},
        {"only the first 99 count", std::string(98, ' ') + "12", true, 1.0f},
    };
    for (const Case& c : floats) {
        SCOPED_TRACE(c.name);
        float value = 7.0f;
        EXPECT_EQ(wsNumberText::readFloat(c.text, value), c.read);
        EXPECT_EQ(value, c.value);
    }
    std::int32_t value = 3;
    EXPECT_TRUE(wsNumberText::readInt(" +42z", value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(wsNumberText::readInt("x1", value));
    EXPECT_EQ(value, 42);
    // Too large for 32 bits: the read still succeeds and the value is held at the maximum.
    EXPECT_TRUE(wsNumberText::readInt("99999999999", value));
    EXPECT_EQ(value, INT32_MAX);
    // Read in base ten, so parsing stops at the "x" and yields the leading 0.
    EXPECT_TRUE(wsNumberText::readInt("0x10", value));
    EXPECT_EQ(value, 0);

    wsWindow edit;
    edit.createControl(&m_parent, 2, win32::style::child, enArea2d(), "12.5", "edit");
    float f = 0.0f;
    EXPECT_TRUE(edit.getFloat(f));
    EXPECT_EQ(f, 12.5f);
    std::int32_t i = 0;
    // The same text read as an integer stops at the point and gives 12.
    EXPECT_TRUE(edit.getInt(i));
    EXPECT_EQ(i, 12);
}

TEST_F(wsWindowControlsTest, CentredOnScreenByHalfTheDifference)
{
    m_parent.moveResize(0, 0, 101, 51);
    m_parent.centreOnScreen();
    const wsWindow::Area area = m_parent.getWindowRect();
    // On the 1024x768 desktop this is 923 / 2 = 461 across and 717 / 2 = 358 down, both rounded
    // down.
    EXPECT_EQ(area.left, (1024 - 101) / 2);
    EXPECT_EQ(area.top, (768 - 51) / 2);
}

TEST(enArea2dTest, NewSetAndDump)
{
    enArea2d area;
    // A new area is one by one at the origin, not empty.
    EXPECT_EQ(area, enArea2d(0, 0, 1, 1));
    EXPECT_EQ(area.set(1, -2, 3, 4), enArea2d(1, -2, 3, 4));
    // Changing the copy must leave the first area as it was.
    enArea2d copy = area;
    copy.assign(5, 6, 7, 8);
    EXPECT_EQ(area.X, 1);
    enLogCapture log;
    copy.dump();
    EXPECT_EQ(log.text(), "AREA 2D: X=5, Y=6, W=7, H=8\n");
}

}  // namespace
