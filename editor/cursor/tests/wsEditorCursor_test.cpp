/*
 * Drives wsEditorCursor one update at a time with a keyboard and joystick the tests play, and
 * checks positions, rates, the camera and the messages sent. The fixture registers both devices,
 * gives the cursor a sink window and puts a single item in its entity array; holder is the entity
 * passed to update, which the cursor adopts as its own. Tests hold or press keys by name, call
 * steps and read the results. Devices, broker and cameras are singletons, so SetUp and TearDown
 * both reset what the tests touch.
 */
#include "editor/cursor/wsEditorCursor.h"

#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/services/enInputDevices.h"
#include "editor/cursor/tests/wsEditorCursorTestTools.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

class wsEditorCursorTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        enInputDevices::instance().reset();
        // The cursor takes the addresses of keyboard and joystick in its first update with the
        // switch on, so both must be registered before a test steps it.
        enInputDevices::instance().setKeyboard(&keys);
        enInputDevices::instance().addJoystick(&pad);
        enCameraManager::instance().reset();
        // With the count undefined open starts it at 1, so the expected totals don't depend on
        // earlier tests.
        enBroker::instance().clearEntry(enName("Editing/EditorsOpen"));
        cursor.setSwitchPath(enName("Editing/CursorTest"));
        cursor.setNotifyWindow(wsCursorTestMakeSink());
        holder = new enEntity;
        item = new enEntity;
        cursor.entities().push_back(item);
    }
    void TearDown() override
    {
        enBroker::instance().setBool(enName("Editing/CursorTest"), false);
        enInputDevices::instance().reset();
        enEntityManager::instance().clear();
        enCameraManager::instance().reset();
        wsEditorWindowTest::TearDown();
    }

    // Sets the switch directly, because open would also raise the editor count and save the
    // camera. One flag for the one entity makes the two arrays match, without which the selection
    // doesn't move.
    void openAndSelect()
    {
        enBroker::instance().setBool(enName("Editing/CursorTest"), true);
        cursor.setSelection({1});
    }
    // One update is a fixed step of a thirtieth of a second, so 30 steps make one second of
    // ramping.
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            cursor.update(*holder);
    }
    geF3v itemPosition() const { return item->get3d().transform.position(); }

    wsCursorTestKeyboard keys;
    wsCursorTestJoystick pad;
    wsEditorCursor cursor;
    enEntity* holder = nullptr;
    enEntity* item = nullptr;
};

// The selection and keys would move, zoom, insert and blink if the switch were on; update has to
// return before any of that.
TEST_F(wsEditorCursorTest, SwitchOffMovesAndSendsNothing)
{
    cursor.setSelection({1});
    keys.held = {"W", "kp*"};
    keys.pressed = {"insert"};
    const geF44m camera = enCameraManager::instance().getCamera(0).current;
    steps(10);
    EXPECT_EQ(itemPosition(), (geF3v{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(enCameraManager::instance().getCamera(0).current, camera);
    EXPECT_TRUE(wsCursorTestMessages().empty());
    EXPECT_EQ(item->get3d().flags & en3d::kVisible, en3d::kVisible);
}

TEST_F(wsEditorCursorTest, ForwardRampsAgainstTheLevelViewAndComesToRest)
{
    openAndSelect();
    keys.held = {"W"};
    steps(1);
    EXPECT_NEAR(cursor.forwardRate().current, -5.0f / 30.0f, 1e-5f);
    // The first step moves with the rate before it advanced.
    EXPECT_NEAR(itemPosition().z, 0.0f, 1e-6f);
    // Sixty steps are two seconds, and at 5 per second the rate just reaches its limit. W counts
    // as -1, hence -10.
    steps(59);
    EXPECT_NEAR(cursor.forwardRate().current, -10.0f, 1e-4f);
    // Height is dropped before normalising, as moveOffset does, so the dot product below measures
    // travel along the level view.
    const geF3v level = normalised(geF3v{cursor.cameraMatrix().row(2).x, 0.0f, cursor.cameraMatrix().row(2).z});
    const geF3v moved = itemPosition();
    EXPECT_LT(moved.x * level.x + moved.z * level.z, -1.0f);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_EQ(holder->get3d().transform.position(), moved);

    keys.held.clear();
    // Falling from 10 at 5 per second takes 60 steps, so 90 leave a margin before the rest
    // position is read.
    steps(90);
    EXPECT_EQ(cursor.forwardRate().current, 0.0f);
    const geF3v rest = itemPosition();
    steps(3);
    EXPECT_EQ(itemPosition(), rest);
}

TEST_F(wsEditorCursorTest, OppositeKeysTheSecondNamedWins)
{
    openAndSelect();
    keys.held = {"W", "S"};
    // S is the second key of its pair, so the input is 1 and the rate rises although W is held.
    steps(3);
    EXPECT_GT(cursor.forwardRate().current, 0.0f);
}

TEST_F(wsEditorCursorTest, ZoomKeysMoveTheCameraButNeverNearerThanOne)
{
    openAndSelect();
    keys.held = {"kp*"};
    // The distance is negative, and zooming out makes it more so.
    steps(30);
    EXPECT_LT(cursor.cameraDistance(), -10.0f);
    const geF3v far = enCameraManager::instance().getCamera(0).current.position();
    EXPECT_GT(far.length(), 10.0f);

    keys.held = {"kp/"};
    steps(400);
    EXPECT_EQ(cursor.cameraDistance(), -1.0f);
    // Zoom keys leave the item and the holder at the origin, so the length of the camera's
    // position is its distance from the focus.
    EXPECT_NEAR(enCameraManager::instance().getCamera(0).current.position().length(), 1.0f, 1e-4f);
}

TEST_F(wsEditorCursorTest, ShortcutsOncePerPressAndMovedOnAdvance)
{
    openAndSelect();
    keys.held = {"ctrl", "W"};
    keys.pressed = {"W"};
    // W stays held for all five steps but is pressed in the first alone, hence a single message.
    steps(1);
    keys.pressed.clear();
    steps(4);
    EXPECT_EQ(std::count(wsCursorTestMessages().begin(), wsCursorTestMessages().end(), wsEditorCursor::kMsgNext), 1);
    // Ctrl takes the keys away from the moves, so no rate moved.
    EXPECT_EQ(std::count(wsCursorTestMessages().begin(), wsCursorTestMessages().end(), wsEditorCursor::kMsgMoved), 0);

    wsCursorTestMessages().clear();
    keys.held = {"D"};
    keys.pressed = {"insert", "delete"};
    pad.pressed = {15};
    steps(1);
    // The order is that of update: the rates are advanced first, then the shortcuts are tested one
    // after the other.
    const std::vector<win32::MessageId> expected = {wsEditorCursor::kMsgMoved, wsEditorCursor::kMsgInsert,
        wsEditorCursor::kMsgDelete, wsEditorCursor::kMsgLeft};
    EXPECT_EQ(wsCursorTestMessages(), expected);
}

TEST_F(wsEditorCursorTest, HomeStopsTheMovesAtTheStepsEnd)
{
    openAndSelect();
    keys.held = {"D"};
    steps(10);
    ASSERT_GT(cursor.strafeRate().current, 1.0f);
    keys.pressed = {"home"};
    // Home clears the rates after the step's own move, so the position is read after this step.
    // The next one moves by a rate of 0 although D is still held, and only then starts to ramp
    // again.
    steps(1);
    EXPECT_EQ(cursor.strafeRate().current, 0.0f);
    keys.pressed.clear();
    const geF3v before = itemPosition();
    steps(1);
    EXPECT_EQ(itemPosition(), before);
}

TEST_F(wsEditorCursorTest, PixelModeStopsAtTheScreenEdgeAndFlattens)
{
    openAndSelect();
    holder->get3d().draw2d = 1;
    // D with space asks for 8 pixels: 639 + 8 = 647 is cut to 640, and the depth of 7 becomes 0.
    item->get3d().transform.setPosition({639.0f, 100.0f, 7.0f});
    keys.held = {"D", "space"};
    steps(1);
    EXPECT_EQ(itemPosition(), (geF3v{640.0f, 100.0f, 0.0f}));
    EXPECT_EQ(holder->get3d().transform.position(), itemPosition());
    keys.held = {"S"};
    steps(1);
    EXPECT_EQ(itemPosition(), (geF3v{640.0f, 99.0f, 0.0f}));
}

TEST_F(wsEditorCursorTest, SelectionBlinksEveryFifthStep)
{
    openAndSelect();
    std::vector<bool> shown;
    for (int i = 0; i < 11; ++i)
    {
        steps(1);
        shown.push_back((item->get3d().flags & en3d::kVisible) != 0);
    }
    // The flag flips on steps 1, 6 and 11, so the item is hidden for five steps, shown for five,
    // then hidden again.
    const std::vector<bool> expected = {false, false, false, false, false, true, true, true, true, true, false};
    EXPECT_EQ(shown, expected);
    // Step 11 left the item hidden; passing the cursor its own selection has to show it without
    // changing the flags.
    cursor.setSelection(cursor.selection());
    EXPECT_NE(item->get3d().flags & en3d::kVisible, 0u);
}

TEST(wsEditorCursorDeadZone, ReadsZeroInsideThenStretches)
{
    // An axis of 0.6 gives (0.6 - 0.2) * 1.25 = 0.5. The zone's edge gives 0, so the input starts
    // without a jump.
    const struct
    {
        float axis;
        float input;
    } cases[] = {{0.0f, 0.0f}, {0.19f, 0.0f}, {-0.19f, 0.0f}, {0.2f, 0.0f}, {0.6f, 0.5f}, {-0.6f, -0.5f},
        {1.0f, 1.0f}, {-1.0f, -1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(wsEditorCursor::deadZone(c.axis), c.input, 1e-6f) << c.axis;
}

TEST(wsEditorCursorAngles, YawAloneTurnsAboutUp)
{
    geF44m m = geF44m::identity;
    // Sine 1 and cosine 0 put 0, 0, -1 in row 0 and 1, 0, 0 in row 2, which pins down the
    // direction of the turn.
    wsEditorCursor::orientationFromAngles(0.0f, 90.0f, 0.0f, m);
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[0][2], -1.0f, 1e-6f);
    EXPECT_NEAR(m.m[1][1], 1.0f, 1e-6f);
    EXPECT_NEAR(m.m[2][0], 1.0f, 1e-6f);
    EXPECT_NEAR(m.m[2][2], 0.0f, 1e-6f);
}

TEST_F(wsEditorCursorTest, OpenCountsEditorsAndCloseRestoresTheOrientationAtTheOrigin)
{
    enCamera& camera = enCameraManager::instance().getCamera(0);
    camera.current.setRow(0, {0.0f, 0.0f, -1.0f});
    camera.current.setRow(2, {1.0f, 0.0f, 0.0f});
    camera.current.setPosition({5.0f, 6.0f, 7.0f});
    const geF44m opened = camera.current;
    wsEditorCursor other;
    other.setSwitchPath(enName("Editing/CursorTestOther"));
    cursor.open();
    other.open();
    EXPECT_EQ(enBroker::instance().getInt(enName("Editing/EditorsOpen")), 2);
    EXPECT_TRUE(enBroker::instance().getBool(enName("Editing/CursorTest")));
    // Overwritten so that the row comparison fails unless close puts the saved orientation back.
    camera.current = geF44m::identity;
    cursor.close();
    EXPECT_FALSE(enBroker::instance().getBool(enName("Editing/CursorTest")));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(camera.current.row(row), opened.row(row));
    EXPECT_EQ(camera.current.position(), (geF3v{0.0f, 0.0f, 0.0f}));
    other.close();
    // The second close finds the count at 0 and has to leave it there instead of going to -1.
    other.close();
    EXPECT_EQ(enBroker::instance().getInt(enName("Editing/EditorsOpen")), 0);
    enBroker::instance().setBool(enName("Editing/CursorTestOther"), false);
}
