/*
 * Drives the key-binding screen for keyboards and joysticks in a simulated input world, with no
 * real devices. The fixture builds the screen's widgets, opens it on a controller number (-2 and
 * -1 are the two keyboard layouts, 0 and up the joysticks in the order they were added) and
 * advances it one update at a time. Tests select a control by id, feed keys, buttons or axes, then
 * read the stored binding, the shown text and the sounds back from the broker and the world.
 * Timing matters throughout: a capture starts, catches and ends on particular updates, so the
 * number of step() calls is part of what is tested.
 */
#include "core/files/enFileUtil.h"
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/controllers/tests/gaControllerTestWorld.h"
#include "game/race/text/gaLocal.h"

#include <string>

namespace
{
// Key codes as a binding's DirectInput field holds them, which are not characters: the S key is
// 0x1F here, while a typed 's' goes to the separate Ascii field.
constexpr int kSetupKeyReturn = 0x1C;
constexpr int kSetupKeyS = 0x1F;
constexpr int kSetupKeyA = 0x1E;
constexpr int kSetupKey1 = 0x02;
constexpr int kSetupKeyEscape = 0x01;
constexpr int kSetupKeyF8 = 0x42;
// Menu event handed to step() to press the active control; step()'s default of 0 is an update
// without an event.
constexpr std::int32_t kSetupSelect = 4;

class gaControllerSetupTest : public gaControllerTestWorld
{
protected:
    // The scene of screen 38: a row and a text per action, the kind chooser
    // and the defaults button.
    void makeSetupScene()
    {
        // Widget names are built from the screen's own action list, so a new action gets its row
        // and text here without a change to the tests.
        for (const char* action : gaFEScreenPCControllerSetupAI::kActions)
        {
            makeButton(("CS_" + std::string(action)).c_str());
            makeWidgetEntity(("CS_" + std::string(action) + "Text").c_str(), false);
        }
        makeButton("CS_Type");
        makeWidgetEntity("CS_TypeText", false);
        makeButton("CS_Defaults");
    }

    // Brings the screen up on the given controller. The widgets and the controller number must be
    // in place before start(), and the closing step() gives the screen one quiet update before the
    // test acts.
    void open(std::int32_t controller)
    {
        startInput();
        makeSetupScene();
        broker.setInt(enName("Frontend/ControllerSetup/Controller"), controller);
        screenEntity = makeScreenEntity("PCControllerSetup");
        auto behaviour = std::make_unique<gaFEScreenPCControllerSetupAI>();
        // The raw pointer is taken before the move, since the entity owns the behaviour afterwards
        // and the local unique_ptr is empty.
        screen = behaviour.get();
        screenEntity->setAI(0, std::move(behaviour));
        screen->start(*screenEntity);
        step();
    }

    // Input runs before the screen, so a key changed just before step() is seen by the screen in
    // that same update.
    void step(std::int32_t event = 0)
    {
        inputStep(event);
        screen->update(*screenEntity);
    }

    // Selects the control with the id, as the menu does.
    void select(std::int32_t id)
    {
        // Takes three updates: one with the id active, one carrying the select event, and one for
        // the capture. A key already held when this is called counts as held for the capture too.
        broker.setInt(enName("UI/Active"), id);
        broker.setBool(enName("UI/Enabled"), true);
        step();
        step(kSetupSelect);
        step(); // the capture's first look: every key up
    }

    // Presses and releases a key, the window's character arriving with it.
    void tapKey(int code, int ch = -1)
    {
        // The character is set only after the update that sees the key down, so the screen meets
        // the key first and its character one update later. The release is likewise not seen until
        // the next step(), which most callers add themselves. A negative ch sends no character.
        pressKey(code, true);
        step();
        if (ch >= 0)
            broker.setInt(enName("Controller/Win32/WM_CHAR"), ch);
        pressKey(code, false);
    }

    // Reads one part of an action's binding. The path comes from the open screen, so the same call
    // works for a layout or a joystick, but only after open().
    std::int32_t field(const std::string& action, const char* name)
    {
        return intOf((screen->bindingPrefix(action) + "/" + name).c_str());
    }
    std::string shown(const char* action)
    {
        return stringOf((std::string("Frontend/ControllerSetup/Text/") + action).c_str());
    }
    const en2d& partOf(const std::string& name)
    {
        return *enEntityManager::instance().findEntity(enName(name.c_str()))->get2d();
    }
    // The cast is unchecked: the name must belong to an entity whose AI slot 2 holds a standard
    // button, as for those made with makeButton().
    gaFrontendStandardButtonAI& buttonNamed(const char* name)
    {
        return *static_cast<gaFrontendStandardButtonAI*>(
            enEntityManager::instance().findEntity(enName(name))->getAI(2));
    }
    // Up and down are control ids, the same numbers select() takes; the sideways entries must be 0
    // in every case.
    static void expectNavigation(const gaFrontendStandardButtonAI& button, std::int32_t up, std::int32_t down)
    {
        EXPECT_EQ(button.getNavigation().up, up);
        EXPECT_EQ(button.getNavigation().right, 0);
        EXPECT_EQ(button.getNavigation().down, down);
        EXPECT_EQ(button.getNavigation().left, 0);
    }
    // Every binding of layout 1 present, as an options file left them, so
    // opening it changes nothing.
    void defineLayout1()
    {
        for (const char* action : gaFEScreenPCControllerSetupAI::kActions)
            for (const char* name : {"DirectInput", "Ascii"})
            {
                const enName key(("Controller/Car/Keyboard1/" + std::string(action) + "/" + name).c_str());
                // The value -1 means no key, yet the entry exists and carries the options flag,
                // which is what sets it apart from a binding that was never defined.
                broker.setInt(key, -1);
                broker.setOptionsFlag(key, true);
            }
    }

    enEntity* screenEntity = nullptr;
    // Not owned; it lives as long as screenEntity keeps the behaviour, and it is null until open()
    // has run.
    gaFEScreenPCControllerSetupAI* screen = nullptr;
};

TEST_F(gaControllerSetupTest, RowsAndTextsAreLaidOutDownTheScreen)
{
    open(-2);
    for (int k = 0; k < gaFEScreenPCControllerSetupAI::kActionCount; ++k)
    {
        const std::string row = "CS_" + std::string(gaFEScreenPCControllerSetupAI::kActions[std::size_t(k)]);
        EXPECT_FLOAT_EQ(partOf(row).matrix.m[3][0], 35.0f);
        // Rows go down by 25 units from 370: row 3 sits at 370 - 75 = 295, and its text 7 units
        // higher at 302.
        EXPECT_FLOAT_EQ(partOf(row).matrix.m[3][1], 370.0f - 25.0f * float(k));
        EXPECT_FLOAT_EQ(partOf(row + "Text").matrix.m[3][0], 515.0f);
        EXPECT_FLOAT_EQ(partOf(row + "Text").matrix.m[3][1], 370.0f - 25.0f * float(k) + 7.0f);
    }
}

TEST_F(gaControllerSetupTest, LayoutsHideTheKindChooserAndJoysticksTheDefaults)
{
    open(-1);
    EXPECT_EQ(partOf("CS_Type").flags & en2d::kVisible, 0);
    EXPECT_EQ(partOf("CS_TypeText").flags & en2d::kVisible, 0);
    // With the kind chooser hidden the ring skips id 13: Pause leads down to the defaults button,
    // 14, and Accel leads up to it.
    expectNavigation(buttonNamed("CS_Pause"), 11, 14);
    expectNavigation(buttonNamed("CS_Accel"), 14, 2);
    EXPECT_TRUE(buttonNamed("CS_Defaults").isVisible());
    EXPECT_EQ(stringOf("Frontend/ControllerSetup/Subtitle"), "KEYBOARD 2");
}

TEST_F(gaControllerSetupTest, JoystickPutsTheKindChooserInPlaceOfDefaults)
{
    machine.addController("Pad");
    open(0);
    EXPECT_FALSE(buttonNamed("CS_Defaults").isVisible());
    EXPECT_NE(partOf("CS_Type").flags & en2d::kVisible, 0);
    // The reverse of the keyboard case: 13 takes the place of 14 in the ring, so the hidden
    // defaults button cannot be reached by moving up or down.
    expectNavigation(buttonNamed("CS_Pause"), 11, 13);
    expectNavigation(buttonNamed("CS_Accel"), 13, 2);
    EXPECT_EQ(intOf("Frontend/ControllerSetup/Type"), 0);
    EXPECT_EQ(broker.getStringList(enName("Frontend/ControllerSetup/TypeList"))->size(), 3u);
    EXPECT_EQ(stringOf("Frontend/ControllerSetup/Subtitle"), "PAD");
}

TEST_F(gaControllerSetupTest, LongJoystickNamesAreCut)
{
    const std::string exact(30, 'x');
    // This name has 31 characters. The subtitle keeps the first 28, adds three dots and turns
    // everything to upper case.
    const std::string longer = "abcdefghijklmnopqrstuvwxyz12345";
    machine.addController(exact.c_str());
    machine.addController(longer.c_str());
    open(1);
    EXPECT_EQ(stringOf("Frontend/ControllerSetup/Subtitle"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ12...");
}

TEST_F(gaControllerSetupTest, HeldSelectKeyIsCaughtOnlyAfterARelease)
{
    open(-2);
    // Return is down before the control is selected, as when a player picks the row with that very
    // key. Without the wait for a release, the capture would bind it at once.
    pressKey(kSetupKeyReturn, true);
    select(1);
    ASSERT_TRUE(screen->isCapturing());
    EXPECT_EQ(shown("Accel"), gaLocal::instance().textVariant(87, 14));
    // No control is active during a capture, so the keys being tried cannot also move the menu.
    // The id comes back one update after the capture ends, as the last check shows.
    EXPECT_EQ(intOf("UI/Active"), 0);
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_TRUE(screen->isCapturing());
    pressKey(kSetupKeyReturn, false);
    step();
    // Drops the sounds made so far, so the next check sees only the one for the caught key.
    takeSounds();
    tapKey(kSetupKeyReturn, 13);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/ButtonClick"});
    step();
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(field("Accel", "DirectInput"), kSetupKeyReturn);
    // Character 13 did arrive with the key, but it is not stored, so Ascii stays at -1.
    EXPECT_EQ(field("Accel", "Ascii"), -1);
    step();
    EXPECT_EQ(intOf("UI/Active"), 1);
}

TEST_F(gaControllerSetupTest, KeyIsBoundByTheFourthUpdateWithoutACharacter)
{
    open(-2);
    select(2);
    pressKey(kSetupKeyS, true);
    // The key stays down and no character comes. The screen waits through updates two and three in
    // case one arrives, then binds the key alone on the fourth.
    step(); // caught: the first update
    step();
    step();
    EXPECT_TRUE(screen->isCapturing());
    step();
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(field("Brake", "DirectInput"), kSetupKeyS);
    EXPECT_EQ(field("Brake", "Ascii"), -1);
    EXPECT_EQ(shown("Brake"), "S");
}

TEST_F(gaControllerSetupTest, TypedCharacterIsStoredWhenBindable)
{
    struct Case
    {
        int code;
        int ch;
        std::int32_t stored;
    };
    // The letter keeps its character as well as its key code, while the digit's character is
    // dropped and stored as -1.
    for (const Case& c : {Case{kSetupKeyA, 'a', 'a'}, Case{kSetupKey1, '1', -1}})
    {
        SCOPED_TRACE(c.ch);
        // Opened in the first pass only, since a second open() would build every widget again.
        if (screen == nullptr)
            open(-2);
        select(3);
        tapKey(c.code, c.ch);
        step();
        EXPECT_FALSE(screen->isCapturing());
        EXPECT_EQ(field("TurnLeft", "DirectInput"), c.code);
        EXPECT_EQ(field("TurnLeft", "Ascii"), c.stored);
        // One more update hands the active id back to the menu before the next pass selects again.
        step();
    }
}

TEST_F(gaControllerSetupTest, F8IsRefusedAndTheCaptureGoesOn)
{
    open(-2);
    select(4);
    takeSounds();
    tapKey(kSetupKeyF8);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/ButtonDisabled"});
    // Four updates would be enough to bind an accepted key, so a capture still running here shows
    // that F8 was refused and not merely delayed.
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_TRUE(screen->isCapturing());
    tapKey(kSetupKeyS, 's');
    step();
    EXPECT_EQ(field("TurnRight", "DirectInput"), kSetupKeyS);
}

TEST_F(gaControllerSetupTest, EscapeClearsTheBinding)
{
    open(-2);
    // Starts from a real binding, so that the -1 below proves a removal and not just an action
    // that never had a key.
    screen->setKeyBinding("Fire", kSetupKeyS, 's', true);
    select(8);
    takeSounds();
    tapKey(kSetupKeyEscape, 27);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/ButtonDisabled"});
    step();
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(field("Fire", "DirectInput"), -1);
    EXPECT_EQ(shown("Fire"), "?");
}

TEST_F(gaControllerSetupTest, JoystickEscapeClearsAndKeysBindAsKeys)
{
    machine.addController("Pad");
    open(0);
    screen->setJoystickButton("Fire", 2, true);
    select(8);
    takeSounds();
    tapKey(kSetupKeyEscape);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Frontend/ButtonDisabled"});
    // No extra step() is needed here: on a joystick Escape ends the capture in the update that
    // sees it, while on a keyboard layout the test allows one more.
    EXPECT_FALSE(screen->isCapturing());
    // A cleared joystick binding is type 0, a button, with button number -1.
    EXPECT_EQ(field("Fire", "Type"), 0);
    EXPECT_EQ(field("Fire", "Button"), -1);

    step();
    select(9);
    EXPECT_EQ(shown("ChangeView"), gaLocal::instance().textVariant(87, 15));
    tapKey(kSetupKeyA, 'A');
    step();
    // Type 3 marks a key bound while setting up a joystick; its key code goes into the Button
    // field.
    EXPECT_EQ(field("ChangeView", "Type"), 3);
    EXPECT_EQ(field("ChangeView", "Button"), kSetupKeyA);
    EXPECT_EQ(field("ChangeView", "Ascii"), 'A');
    EXPECT_EQ(shown("ChangeView"), "A");
}

TEST_F(gaControllerSetupTest, JoystickButtonIsCaughtAfterRelease)
{
    diHeadlessController& pad = machine.addController("Pad");
    open(0);
    // The button is held from before the capture, so it must be seen up once before a press
    // counts, just like a held key.
    pad.setButton(5, true);
    select(7);
    step();
    EXPECT_TRUE(screen->isCapturing());
    pad.setButton(5, false);
    step();
    pad.setButton(5, true);
    step();
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(field("Handbrake", "Type"), 0);
    EXPECT_EQ(field("Handbrake", "Button"), 5);
    // Buttons are stored from 0 but shown from 1, so button 5 reads as 6.
    EXPECT_EQ(shown("Handbrake"), std::string(gaLocal::instance().textVariant(88, 0)) + " 6");
}

TEST_F(gaControllerSetupTest, SteeringAxisBindsBothDirections)
{
    diHeadlessController& pad = machine.addController("Pad");
    open(0);
    select(3);
    // One pull to the negative side of axis 0 fills both steering actions: that side is stored as
    // 100 for TurnLeft and the opposite side as 0 for TurnRight.
    pad.setAxis(0, rawAxisOf(-0.75f));
    step();
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(field("TurnLeft", "Type"), 1);
    EXPECT_EQ(field("TurnLeft", "Axis"), 100);
    EXPECT_EQ(field("TurnRight", "Type"), 1);
    EXPECT_EQ(field("TurnRight", "Axis"), 0);
}

TEST_F(gaControllerSetupTest, AxisMustMoveMoreThanHalf)
{
    diHeadlessController& pad = machine.addController("Pad");
    open(0);
    select(1);
    // Exactly half is not enough, as the limit itself is excluded; 64 raw units beyond it are
    // caught.
    pad.setAxis(1, rawAxisOf(0.5f));
    step();
    EXPECT_TRUE(screen->isCapturing());
    pad.setAxis(1, rawAxisOf(0.5f) + 64);
    step();
    EXPECT_FALSE(screen->isCapturing());
    EXPECT_EQ(field("Accel", "Axis"), 1);
}

TEST_F(gaControllerSetupTest, LeavingAnUnchangedLayoutWritesNothing)
{
    // Must come before open(), because the screen would otherwise fill in missing bindings and
    // count as changed.
    defineLayout1();
    open(-2);
    EXPECT_FALSE(screen->isChanged());
    closeScreens();
    EXPECT_FALSE(optionsWritten());
}

TEST_F(gaControllerSetupTest, LeavingAJoystickAlwaysWrites)
{
    machine.addController("Pad");
    open(0);
    // No binding was touched, yet a joystick's setup is written on leaving, unlike an unchanged
    // keyboard layout.
    closeScreens();
    EXPECT_TRUE(optionsWritten());
}

TEST_F(gaControllerSetupTest, LeavingAfterABindingWrites)
{
    defineLayout1();
    open(-2);
    select(5);
    tapKey(kSetupKeyS, 's');
    step();
    closeScreens();
    ASSERT_TRUE(optionsWritten());
    EXPECT_NE(fileTest::readAll(optionsFile()).find("Controller/Car/Keyboard1/GearUp/DirectInput"), std::string::npos);
}

TEST_F(gaControllerSetupTest, DefaultsLoadTheLayoutsFile)
{
    // The file binds Accel to 31, which is 0x1F, the S key. It differs from the built-in I, so the
    // check can tell a loaded value from the one shown at first.
    fileTest::writeAll(m_root / "DataGame" / "Keyboard2Defaults.xml",
                       "<Game>\r\n<Broker>\r\n"
                       "  <Value Name=\"Controller/Car/Keyboard2/Accel/DirectInput\" Type=\"Int\" Value=\"31\" "
                       "SaveOptions=\"True\" SavePlayerState=\"False\"/>\r\n"
                       "</Broker>\r\n</Game>\r\n");
    open(-1);
    EXPECT_EQ(shown("Accel"), "I") << "never bound: the key the second layout drives with";
    // Id 14 is the defaults button; the values are loaded within select()'s own updates.
    select(14);
    EXPECT_EQ(field("Accel", "DirectInput"), kSetupKeyS);
    EXPECT_EQ(shown("Accel"), "S");
}

} // namespace
