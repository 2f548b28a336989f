/*
 * Checks how the controller setup screen stores, replaces and shows bindings, without starting the
 * screen. Each test picks a controller with setControllerValue, calls the binding operations
 * directly and reads the fields back from the broker. Displayed texts change only when
 * refreshTexts runs, so tests refresh before comparing them. Where cases share one test, the
 * broker is cleared between them so that bindings from one case cannot unbind or hide those of the
 * next.
 */
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/controllers/tests/gaControllerTestWorld.h"
#include "game/race/text/gaLocal.h"
#include "media/input/wsInputAction.h"
#include "media/input/wsInputKeyboardMap.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int kBindKeyA = 0x1E;
constexpr int kBindKeyP = 0x19;
constexpr int kBindKeyS = 0x1F;

class gaControllerBindingsTest : public gaControllerTestWorld
{
protected:
    // Input is started for every test because keyName asks the installed keyboard for its names.
    void SetUp() override
    {
        gaControllerTestWorld::SetUp();
        startInput();
    }

    // Reads the stored field through bindingPrefix, so the result depends on the controller value
    // set at that moment.
    std::int32_t field(const std::string& action, const char* name)
    {
        return intOf((screen.bindingPrefix(action) + "/" + name).c_str());
    }
    // Returns the text last written by refreshTexts, which can be out of date after a new binding.
    std::string shown(const char* action) { return stringOf((std::string("Frontend/ControllerSetup/Text/") + action).c_str()); }
    static std::string local(int group, int variant) { return gaLocal::instance().textVariant(group, variant); }
    std::string notice() { return stringOf(gaFEScreenPCControllerSetupAI::kNoticeKey); }
    // "ACCELERATE - NO LONGER BOUND": the action that lost its binding, said on the screen.
    static std::string accelUnbound() { return local(87, 1) + " - " + local(87, 18); }

    // Never started or attached to an entity, so the controller value has to be set by the test.
    gaFEScreenPCControllerSetupAI screen;
};

TEST_F(gaControllerBindingsTest, PrefixNamesTheLayoutOrJoystick)
{
    const std::vector<std::pair<std::int32_t, std::string>> cases{
        {-2, "Controller/Car/Keyboard1/Accel"}, {-1, "Controller/Car/Keyboard2/Accel"},
        {0, "Controller/Car/Joystick0/Accel"}, {11, "Controller/Car/Joystick11/Accel"}};
    for (const auto& [value, prefix] : cases)
    {
        screen.setControllerValue(value);
        EXPECT_EQ(screen.bindingPrefix("Accel"), prefix);
    }
}

// Each layout shows its own defaults for actions never bound, and the two
// layouts share no key, so two players drive at one keyboard.
TEST_F(gaControllerBindingsTest, AnActionNeverBoundOnAKeyboardShowsTheKeyARaceDrivesWith)
{
    std::vector<std::int32_t> firstLayoutKeys;
    for (const std::int32_t layout : {-2, -1})
    {
        SCOPED_TRACE(layout);
        // Without the clear, entries from the previous layout's round would remain, and the test
        // could not claim that nothing had been bound yet.
        broker.clear();
        screen.setControllerValue(layout);
        screen.refreshTexts();
        for (const char* action : gaFEScreenPCControllerSetupAI::kActions)
        {
            SCOPED_TRACE(action);
            const std::int32_t key = field(action, "DirectInput");
            EXPECT_NE(shown(action), local(87, 16)) << "not the unbound mark";
            if (key < 0)
                continue; // pause: the menus' own Escape on both layouts
            EXPECT_EQ(shown(action), screen.keyName(key));
            // The first round gathers the keys of layout -2, and the second checks that none of
            // them returns on layout -1.
            if (layout == -2)
                firstLayoutKeys.push_back(key);
            else
                EXPECT_EQ(std::count(firstLayoutKeys.begin(), firstLayoutKeys.end(), key), 0)
                    << "the first layout's key too";
        }
        EXPECT_EQ(field("Accel", "DirectInput"),
                  wsInputKeyboardMap::defaultKey(layout == -2 ? 0 : 1, wsInputAction::accelerator));
    }
    // A joystick has no default to show.
    broker.clear();
    // The missing joystick binding is created as button -1, unlike on a keyboard, where a default
    // key is filled in.
    screen.setControllerValue(0);
    screen.refreshTexts();
    EXPECT_EQ(field("Accel", "Button"), -1);
}

TEST_F(gaControllerBindingsTest, KeyUsedByAnotherActionUnbindsIt)
{
    struct Case
    {
        const char* name;
        int code;
        int ch;
    };
    // Brake takes the binding by one match at a time: the first case repeats the code with no
    // character (255), the second uses a different code with the same 'a'.
    const std::vector<Case> cases{{"same key", kBindKeyA, 255}, {"same character", kBindKeyS, 'a'}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        broker.clear();
        screen.setControllerValue(-2);
        screen.setKeyBinding("Accel", kBindKeyA, 'a', true);
        EXPECT_EQ(notice(), "") << "nothing was taken from another action";
        screen.setKeyBinding("Brake", c.code, c.ch, true);
        EXPECT_EQ(notice(), accelUnbound());
        EXPECT_EQ(field("Accel", "DirectInput"), -1);
        EXPECT_EQ(field("Accel", "Ascii"), -1);
        EXPECT_EQ(field("Brake", "DirectInput"), c.code);
        screen.refreshTexts();
        // The literal is the unbound mark, which refreshTexts shows once the key has no name.
        EXPECT_EQ(shown("Accel"), "?");
        EXPECT_EQ(broker.getLevel(enName("Controller/Car/Keyboard1/Brake/DirectInput")), 0);
    }
}

// Accel is bound to number 3 as a button, an axis and a key in turn. Binding Brake to button 3 may
// disturb only the first, because the stored type decides what the number means.
TEST_F(gaControllerBindingsTest, JoystickButtonUnbindsOnlyButtonsOfThatNumber)
{
    struct Case
    {
        const char* name;
        void (*bindAccel)(gaFEScreenPCControllerSetupAI&);
        std::int32_t type;
        std::int32_t button;
        std::int32_t axis;
    };
    const std::vector<Case> cases{
        {"button", [](gaFEScreenPCControllerSetupAI& s) { s.setJoystickButton("Accel", 3, true); }, 0, -1, -1},
        // an axis binding leaves the never-written button as it was
        {"axis", [](gaFEScreenPCControllerSetupAI& s) { s.setJoystickAxis("Accel", 3); }, 1, 0, 3},
        {"key", [](gaFEScreenPCControllerSetupAI& s) { s.setKeyBinding("Accel", 3, 255, true); }, 3, 3, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        broker.clear();
        screen.setControllerValue(0);
        c.bindAccel(screen);
        screen.setJoystickButton("Brake", 3, true);
        EXPECT_EQ(notice(), c.type == 0 ? accelUnbound() : "") << "only a button of that number was taken";
        EXPECT_EQ(field("Accel", "Type"), c.type);
        EXPECT_EQ(field("Accel", "Button"), c.button);
        EXPECT_EQ(field("Accel", "Axis"), c.axis);
        EXPECT_EQ(field("Brake", "Button"), 3);
    }
}

// Accel and Brake compete for code 101, axis 1 negative, while Fire holds code 1, the positive
// direction of the same axis, and must keep it.
TEST_F(gaControllerBindingsTest, AxisUnbindsAnotherActionOnThatAxisCode)
{
    screen.setControllerValue(0);
    screen.setJoystickAxis("Accel", 101);
    screen.setJoystickAxis("Fire", 1);
    screen.setJoystickAxis("Brake", 101);
    EXPECT_EQ(notice(), accelUnbound());
    EXPECT_EQ(field("Accel", "Type"), 0);
    EXPECT_EQ(field("Accel", "Button"), -1);
    EXPECT_EQ(field("Fire", "Axis"), 1);
    EXPECT_EQ(field("Brake", "Axis"), 101);
    screen.refreshTexts();
    EXPECT_EQ(shown("Accel"), "?");
    // Code 101 less 100 gives index 1, which is shown as 2 behind a minus sign.
    EXPECT_EQ(shown("Brake"), "- " + local(88, 1) + " 2");
}

TEST_F(gaControllerBindingsTest, BindingTextsOfEveryType)
{
    struct Case
    {
        std::int32_t type;
        std::int32_t button;
        std::int32_t axis;
        std::string text;
    };
    // The last two cases give empty text for different reasons: key code -1 has no name, and type
    // 2 is none of the handled types.
    const std::vector<Case> cases{
        {1, -1, 101, "- " + local(88, 1) + " 2"},
        {1, -1, 0, "+ " + local(88, 1) + " 1"},
        {0, 0, -1, local(88, 0) + " 1"},
        {3, kBindKeyP, -1, "P"},
        {3, -1, -1, ""},
        {2, 4, 4, ""},
    };
    screen.setControllerValue(0);
    for (const Case& c : cases)
        EXPECT_EQ(screen.bindingText(c.type, c.button, c.axis, -1), c.text) << c.type << " " << c.button;
}

// An unbound Pause shows Escape alone instead of the unbound mark, and a bound key is added after
// the joining word.
TEST_F(gaControllerBindingsTest, PauseShowsEscapeAndItsSecondKey)
{
    screen.setControllerValue(-2);
    screen.refreshTexts();
    EXPECT_EQ(shown("Pause"), local(600, 0));
    screen.setKeyBinding("Pause", kBindKeyP, 'p', true);
    screen.refreshTexts();
    EXPECT_EQ(shown("Pause"), local(600, 0) + " " + local(87, 17) + " P");

    // Bindings are kept per controller, so the P bound on the keyboard does not appear for the
    // joystick.
    screen.setControllerValue(0);
    screen.refreshTexts();
    EXPECT_EQ(shown("Pause"), local(600, 0));
}

TEST_F(gaControllerBindingsTest, KeyNamesFallBackToTheKeyTable)
{
    struct Case
    {
        std::int32_t code;
        std::string reported;
        std::string name;
    };
    // A reported name wins when the font can draw all of it in capitals; otherwise the code is
    // looked up in the table. A code outside the table gives no name, and neither does -1, even
    // with a usable name reported.
    const std::vector<Case> cases{
        {kBindKeyA, "\xC4", "A"},                  // a letter the font lacks: its capital
        {0x01, "\xE9sc", local(600, 0)},            // from the names table
        {0xC7, "", local(600, 108)},                // nothing reported
        {kBindKeyP, "p", "P"},                      // in capitals
        {0x28, "'", "'"},                           // a sign of the font
        {0x59, "", ""},                             // outside the table
        {-1, "A", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gaFEScreenPCControllerSetupAI::nameForKey(c.code, c.reported), c.name) << c.code;
    // Unlike the cases above, this takes the reported name from the headless machine's keyboard.
    EXPECT_EQ(screen.keyName(kBindKeyP), "P");
}

// Checks both sides of the join, entry 82 in the consecutive part and entry 83 in the listed tail,
// as well as the two ends.
TEST_F(gaControllerBindingsTest, KeyTableHoldsTheScanCodes)
{
    const auto& table = gaFEScreenPCControllerSetupAI::kKeyTable;
    EXPECT_EQ(table[0], 0x01);
    EXPECT_EQ(table[82], 0x53);
    EXPECT_EQ(table[83], 0x57);
    EXPECT_EQ(table[100], 0x97);
    EXPECT_EQ(table[122], 0xDF);
}

TEST_F(gaControllerBindingsTest, SingleValueBindingIsTakenOverOnce)
{
    screen.setControllerValue(-2);
    broker.setInt(enName("Controller/Car/Keyboard1/Accel"), kBindKeyS);
    const auto first = screen.readKeyBinding("Accel");
    EXPECT_EQ(first.code, kBindKeyS);
    EXPECT_EQ(first.ch, -1);
    EXPECT_TRUE(screen.isChanged());
    EXPECT_TRUE(broker.getOptionsFlag(enName("Controller/Car/Keyboard1/Accel/DirectInput")));
    EXPECT_TRUE(broker.getOptionsFlag(enName("Controller/Car/Keyboard1/Accel/Ascii")));

    // Changing the old single value now has no effect, since the first read created DirectInput
    // and later reads stop there.
    broker.setInt(enName("Controller/Car/Keyboard1/Accel"), kBindKeyA);
    EXPECT_EQ(screen.readKeyBinding("Accel").code, kBindKeyS);
}

// One read both returns the unbound state and creates the four fields, each marked for the options
// file.
TEST_F(gaControllerBindingsTest, MissingJoystickBindingReadsAsUnboundButton)
{
    screen.setControllerValue(1);
    const auto bound = screen.readJoystickBinding("Fire");
    EXPECT_EQ(bound.type, 0);
    EXPECT_EQ(bound.button, -1);
    EXPECT_EQ(bound.axis, -1);
    EXPECT_EQ(bound.ch, -1);
    EXPECT_TRUE(screen.isChanged());
    for (const char* name : {"Type", "Button", "Axis", "Ascii"})
        EXPECT_TRUE(broker.getOptionsFlag(enName(("Controller/Car/Joystick1/Fire/" + std::string(name)).c_str())));
}

TEST_F(gaControllerBindingsTest, JoystickKindIsCreatedThenStored)
{
    screen.setControllerValue(2);
    EXPECT_EQ(screen.loadJoystickType(), -1);
    EXPECT_TRUE(broker.getOptionsFlag(enName("Controller/Types/Joystick2")));
    // Stands for the player's choice on the screen, which storeJoystickType copies to the entry of
    // the current joystick.
    broker.setInt(enName("Frontend/ControllerSetup/Type"), 2);
    screen.storeJoystickType();
    EXPECT_EQ(intOf("Controller/Types/Joystick2"), 2);
}
} // namespace
