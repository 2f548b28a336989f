/*
 * Checks the keyboard wrapper against a simulated DirectInput machine, so no window or real
 * keyboard is needed. A test creates the device, changes keys on the machine and calls update(),
 * which copies the key state into the keyboard; the queries then answer from that copy. Held
 * queries report the state as it is, while pressed queries also use a latch per key: the first
 * query that sees the key down takes the press, and a query that sees it up frees the latch.
 * Failures are queued on the machine by operation and count, to drive the error paths.
 */
#include "media/input/wsInputKeyboard.h"

#include "platform/dinput/diBackend.h"
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

// The machine is shared through current(), so it is reset before the input object is made and
// again after the test, to keep keys and queued failures from reaching the next one. The
// destructor body runs before the members go, and keyboard is declared after input so that it is
// destroyed first.
class KeyboardTest : public ::testing::Test
{
protected:
    KeyboardTest()
    {
        machine.reset();
        diCreateInput(kDiVersion, input);
    }
    ~KeyboardTest() override { machine.reset(); }

    // The key goes to the state and the keyboard reads it, as in one step.
    void set(int code, bool down)
    {
        // setKey changes the machine alone; without the update the queries would still answer from
        // the previous read.
        machine.setKey(code, down);
        keyboard.update();
    }

    diHeadlessMachine& machine = diHeadlessMachine::current();
    std::unique_ptr<diInput> input;
    wsInputKeyboard keyboard;
};

TEST_F(KeyboardTest, HeldKeyIsPressedOnTheFirstQueryOnly)
{
    ASSERT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    set(diKey::Return, true);
    EXPECT_TRUE(keyboard.isReturnPressed());
    // Further updates with the key still down do not free the latch, so Return stays held without
    // counting as a new press.
    for (int query = 0; query < 3; ++query)
    {
        EXPECT_FALSE(keyboard.isReturnPressed());
        EXPECT_TRUE(keyboard.isReturnHeld());
        keyboard.update();
    }
    set(diKey::Return, false);
    // This query does more than check the result: it sees the key up and frees the latch, which
    // lets the second press below be reported.
    EXPECT_FALSE(keyboard.isReturnPressed());
    EXPECT_FALSE(keyboard.isReturnHeld());
    set(diKey::Return, true);
    EXPECT_TRUE(keyboard.isReturnPressed());
}

TEST_F(KeyboardTest, OneLatchPerKeyServesEveryCaller)
{
    ASSERT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    // The same object through its base interface, to show that both sides share one set of
    // latches.
    enKeyboard& engineSide = keyboard;
    set(diKey::Escape, true);
    EXPECT_TRUE(engineSide.isEscapePressed()); // the game keys take it
    // A different query for the same key, yet the press is gone because isEscapePressed took it.
    EXPECT_FALSE(keyboard.isKeyPressed(diKey::Escape));
    EXPECT_FALSE(engineSide.isEscapePressed());

    // Released and pressed again between two queries: nobody saw it up, so
    // the latch still holds and the new press goes unreported.
    set(diKey::Escape, false);
    set(diKey::Escape, true);
    EXPECT_FALSE(engineSide.isEscapePressed());

    // A query that sees the key up clears the latch for the next press.
    set(diKey::Escape, false);
    EXPECT_FALSE(keyboard.isKeyPressed(diKey::Escape));
    set(diKey::Escape, true);
    EXPECT_TRUE(engineSide.isEscapePressed());
}

TEST_F(KeyboardTest, PressNotAskedWhileUpIsReportedAtTheNextQuery)
{
    ASSERT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    set(diKey::Space, true);
    EXPECT_TRUE(keyboard.isSpacePressed());
    set(diKey::Space, false); // nobody asks now
    // The key is up here, so the answer is false and the latch is freed for the press that
    // follows.
    EXPECT_FALSE(keyboard.isSpacePressed());
    set(diKey::Space, true);
    EXPECT_TRUE(keyboard.isSpacePressed());
}

// While locked, a pressed query has to return before it touches the latch. If it took the latch
// and then answered false, the checks after unlock() would fail.
TEST_F(KeyboardTest, LockedKeyboardAnswersFalseAndKeepsItsLatches)
{
    ASSERT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    set(diKey::Return, true);
    set(diKey::Q, true);
    keyboard.lock();
    EXPECT_TRUE(keyboard.isLocked());
    // Both held and pressed queries are listed, by name, character and code, so that no route gets
    // round the lock.
    const std::vector<std::pair<const char*, std::function<bool()>>> queries = {
        {"held", [&] { return keyboard.isReturnHeld(); }},
        {"pressed", [&] { return keyboard.isReturnPressed(); }},
        {"by character", [&] { return keyboard.isCharHeld('q'); }},
        {"pressed by character", [&] { return keyboard.isCharPressed('Q'); }},
        {"by code", [&] { return keyboard.isKeyDown(diKey::Return); }},
        {"pressed by code", [&] { return keyboard.isKeyPressed(diKey::Return); }},
    };
    for (const auto& [name, query] : queries)
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(query());
    }
    keyboard.unlock();
    // The presses made while locked were never taken.
    EXPECT_TRUE(keyboard.isReturnPressed());
    // Asked as 'q' here and as 'Q' while locked: both letters lead to the same key and the same
    // latch.
    EXPECT_TRUE(keyboard.isCharPressed('q'));
}

TEST_F(KeyboardTest, KeysByCharacterKeypadDigitAndFunctionNumber)
{
    ASSERT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    struct Case
    {
        const char* name;
        // The code set on the machine. Plain numbers check the query against the keyboard layout
        // itself: '1' is 2 but '0' is 11, because the zero ends the digit row, and F8 and F10 are
        // 66 and 68.
        int code;
        std::function<bool()> held;
    };
    const Case cases[] = {
        {"lower-case q", diKey::Q, [&] { return keyboard.isCharHeld('q'); }},
        {"upper-case Q", diKey::Q, [&] { return keyboard.isCharHeld('Q'); }},
        {"u", 22, [&] { return keyboard.isCharHeld('u'); }},
        {"m", 50, [&] { return keyboard.isCharHeld('M'); }},
        {"digit 1", 2, [&] { return keyboard.isCharHeld('1'); }},
        {"digit 0", 11, [&] { return keyboard.isCharHeld('0'); }},
        {"keypad 0", diKey::Keypad0, [&] { return keyboard.isKeypadDigitHeld(0); }},
        {"keypad 7", diKey::Keypad7, [&] { return keyboard.isKeypadDigitHeld(7); }},
        {"F1", diKey::F1, [&] { return keyboard.isFunctionKeyHeld(1); }},
        {"F8", 66, [&] { return keyboard.isFunctionKeyHeld(8); }},
        {"F10", 68, [&] { return keyboard.isFunctionKeyHeld(10); }},
        {"either Ctrl", diKey::RightCtrl, [&] { return keyboard.isCtrlHeld(); }},
        {"either Shift", diKey::LeftShift, [&] { return keyboard.isShiftHeld(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Checked before the key goes down, to show that the query does not answer true by itself
        // or from the previous case. The q and Q rows share a code, so the release at the end of
        // the loop matters.
        EXPECT_FALSE(c.held());
        set(c.code, true);
        EXPECT_TRUE(c.held());
        set(c.code, false);
    }

    // Keys no query names: every key down, and still false.
    for (int code = 0; code < diKey::Count; ++code)
        machine.setKey(code, true);
    // One update is enough for the whole loop. With every key down, a false answer below must come
    // from the range or character check and not from a key that happens to be up.
    keyboard.update();
    EXPECT_FALSE(keyboard.isCharHeld('!'));
    EXPECT_FALSE(keyboard.isCharHeld(' '));
    EXPECT_FALSE(keyboard.isKeypadDigitHeld(10));
    EXPECT_FALSE(keyboard.isKeypadDigitHeld(-1));
    EXPECT_FALSE(keyboard.isFunctionKeyHeld(0));
    EXPECT_FALSE(keyboard.isFunctionKeyHeld(11));
    EXPECT_FALSE(keyboard.isKeyDown(-1));
    // Valid codes end at 255, so 256 is the first one past the key state.
    EXPECT_FALSE(keyboard.isKeyDown(256));
    EXPECT_FALSE(keyboard.isKeyPressed(256));
}

TEST_F(KeyboardTest, BothCtrlKeysPressedTogetherAreOnePress)
{
    ASSERT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    // Set without an update, so that the one inside set() shows both Ctrl keys going down at the
    // same read.
    machine.setKey(diKey::RightCtrl, true);
    set(diKey::LeftCtrl, true);
    EXPECT_TRUE(keyboard.isCtrlPressed());
    // Had the first query latched one Ctrl key and left the other, the second would be reported
    // here as a new press.
    EXPECT_FALSE(keyboard.isCtrlPressed());
    // The joint query took the latch of the left key too.
    EXPECT_FALSE(keyboard.isLeftCtrlPressed());
}

TEST_F(KeyboardTest, FailedReadsAcquireAgainAndTwoFailuresClearTheKeys)
{
    ASSERT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    set(diKey::A, true);
    ASSERT_TRUE(keyboard.isKeyDown(diKey::A));

    // One failure: the keyboard is acquired and read again.
    machine.keyboardFailures.fail(diHeadlessOp::getState, diError::InputLost, 1);
    // The first read fails, the keyboard is acquired again and the second read succeeds, so the
    // caller sees a normal update.
    EXPECT_TRUE(keyboard.update());
    EXPECT_TRUE(machine.keyboardAcquired);
    EXPECT_TRUE(keyboard.isKeyDown(diKey::A));

    // Two: no key stays down while another window has the keyboard.
    machine.keyboardFailures.fail(diHeadlessOp::getState, diError::NotAcquired, 2);
    // The read and its one retry use up both failures, so this update fails.
    EXPECT_FALSE(keyboard.update());
    // The machine still has A down; the answer is false because the failed update cleared the
    // keyboard's own copy.
    EXPECT_FALSE(keyboard.isKeyDown(diKey::A));
    // No failures are left, so a plain update recovers and finds A still down, without another
    // create().
    EXPECT_TRUE(keyboard.update());
    EXPECT_TRUE(keyboard.isKeyDown(diKey::A));
}

TEST_F(KeyboardTest, CreationFailuresLeaveNoDevice)
{
    const diHeadlessOp failures[] = {diHeadlessOp::setDataFormat, diHeadlessOp::setCooperativeLevel};
    for (diHeadlessOp op : failures)
    {
        SCOPED_TRACE(static_cast<int>(op));
        // The count of 1 spends the failure on this create(), so the next pass tests its own
        // operation alone.
        machine.keyboardFailures.fail(op, diError::Generic, 1);
        EXPECT_FALSE(keyboard.create(*input, win32::WindowHandle::None));
        EXPECT_FALSE(keyboard.hasDevice());
        EXPECT_FALSE(keyboard.update());
    }
    // Queued on the machine and not on the keyboard, since the call that fails is the one that
    // would make the device.
    machine.failures.fail(diHeadlessOp::createDevice, diError::Generic, 1);
    EXPECT_FALSE(keyboard.create(*input, win32::WindowHandle::None));
    // The same object can be created after failed attempts; nothing from them gets in the way.
    EXPECT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    EXPECT_TRUE(keyboard.update());
}

TEST_F(KeyboardTest, KeyNamesComeFromTheDevice)
{
    // Without a device there is nobody to ask, so the name is empty and not an error.
    EXPECT_EQ(keyboard.getKeyName(diKey::A), "");
    ASSERT_TRUE(keyboard.create(*input, win32::WindowHandle::None));
    EXPECT_EQ(keyboard.getKeyName(diKey::A), "A");
    EXPECT_EQ(keyboard.getKeyName(diKey::Left), "Left");
    EXPECT_EQ(keyboard.getKeyName(diKey::Space), "Space");
    EXPECT_EQ(keyboard.getKeyName(0), "");
    // Codes without a key, inside or beyond the key range, also give an empty name.
    EXPECT_EQ(keyboard.getKeyName(999), "");
}

} // namespace
