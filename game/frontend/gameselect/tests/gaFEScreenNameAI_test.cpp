// The name entry on the headless input layer: the menu controller's keys
// (Return select, Escape back, the arrows) and the keyboard's typing reach
// the screen as the game's would. The stored name, the full name, the
// repeats, the keyboard's blank and end, the code words and the change of
// screen.

#include "game/frontend/gameselect/gaFEScreenNameAI.h"

#include "core/services/enInputDevices.h"
#include "framework/control/enController_Menu.h"
#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaProgress.h"
#include "media/input/wsInputManager.h"
#include "platform/dinput/diTypes.h"
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string_view>

namespace
{
// "Frontend/Name" holds this path, not a name. The screen follows it to find where the player's
// name is kept, so the tests check both entries.
constexpr const char* kNameEntryKey = "Settings/Player1Name";

// The key code of a letter or digit on the headless keyboard.
int nameEntryKeyOf(char c)
{
    // The lookup relies on key codes that run on without a gap along each letter row, so a
    // letter's column is added to the code of the row's first key. 'D' is found in row 1 at column
    // 2 and gives diKey::A + 2.
    constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr int kRowStarts[] = {diKey::Q, diKey::A, diKey::Z};
    for (int row = 0; row < 3; ++row)
    {
        const std::size_t at = kRows[row].find(c);
        if (at != std::string_view::npos)
            return kRowStarts[row] + static_cast<int>(at);
    }
    // Zero is treated apart because its key comes after 9 on the DirectInput keyboard, while 1 to
    // 9 follow one another: '7' gives Digit1 + 6.
    if (c == '0')
        return diKey::Digit0;
    if (c >= '1' && c <= '9')
        return diKey::Digit1 + (c - '1');
    // Lower case and punctuation end here as -1, which is no key. Texts passed to type() must
    // therefore keep to capitals, digits and blanks.
    return c == ' ' ? diKey::Space : -1;
}
} // namespace

// Drives the real screen class through simulated hardware: the tests set keys on the machine, the
// manager reads them, and the entry sees them in its update. The entry is made by each test,
// because its start, first update and destruction are all under test.
class gaFEScreenNameTest : public gaFrontendSetupScreenTest
{
protected:
    void SetUp() override
    {
        gaFrontendSetupScreenTest::SetUp();
        gaProgress::instance().resetAll();
        // The game-data folder is installed with the game.
        std::filesystem::create_directories(m_root / "DataGame");
        // The machine is shared by the whole process, so keys left down by another test are
        // released before the manager opens its devices.
        machine.reset();
        enInputDevices::instance().reset();
        ASSERT_TRUE(manager.init(win32::WindowHandle::None));
        manager.update();
        broker.setStringText("Frontend/Name", kNameEntryKey);
    }
    // Takes things down in the reverse order. The entry must go first: destroying it stores the
    // name, which needs the broker and the progress data still in place.
    void TearDown() override
    {
        entry.reset();
        manager.shutdown();
        machine.reset();
        enInputDevices::instance().reset();
        gaProgress::instance().resetAll();
        gaFrontendSetupScreenTest::TearDown();
    }

    // Starts the screen and runs its first update, which loads the name.
    void openEntry(const char* stored)
    {
        // An entry left from an earlier case stores its name when it is destroyed and may replace
        // "Frontend/Name". It has to go before the path is written again on the next line.
        entry.reset();
        broker.setStringText("Frontend/Name", kNameEntryKey);
        // A null pointer leaves what is already under the key, so a test can store the name itself
        // or open with none. An empty string is stored as such.
        if (stored != nullptr)
            broker.setStringText(kNameEntryKey, stored);
        entry = std::make_unique<gaFEScreenNameAI>();
        entry->start(*screen);
        gameStep();
    }
    // One game step: the input layer, then the screen. True when it asked
    // for a change of screen.
    bool gameStep()
    {
        manager.update();
        // A change of screen shows up as one more waiting load. The count is taken after the input
        // update so that only the entry's own update can raise it.
        const std::size_t before = waitingLoads();
        entry->update(*screen);
        return waitingLoads() > before;
    }
    // A key pressed for one step and released for one.
    void tap(int key)
    {
        // The second step lets the screen see the key up. Without it the same key tapped twice, as
        // for two equal letters in a row, would look like one long hold.
        machine.setKey(key, true);
        gameStep();
        machine.setKey(key, false);
        gameStep();
    }
    void type(std::string_view text)
    {
        for (const char c : text)
            tap(nameEntryKeyOf(c));
    }
    // Leaves the screen: its end stores the name; the saves it queued.
    std::size_t leave()
    {
        // Saves queued earlier are thrown away first, so the number returned counts only those
        // caused by the entry's destruction.
        takeSaves();
        entry.reset();
        return takeSaves();
    }

    diHeadlessMachine& machine = diHeadlessMachine::current();
    wsInputManager manager;
    std::unique_ptr<gaFEScreenNameAI> entry;
    gaProgress& progress = gaProgress::instance();
};

// Of "bob-7 X<" the small letters and the dash are dropped, while the digit, the blank, the
// capital and "<" stay. On leaving, "Frontend/Name" changes from the path to the name itself.
TEST_F(gaFEScreenNameTest, TheStoredNameReappearsWithoutItsOffWheelCharactersAndIsStoredUnderItsKey)
{
    openEntry("bob-7 X<");
    EXPECT_EQ(entry->getName(), "7 X<");
    type("AB");
    EXPECT_EQ(leave(), 1u);
    EXPECT_EQ(stringOf(kNameEntryKey), "7 X<AB");
    EXPECT_EQ(stringOf("Frontend/Name"), "7 X<AB");
}

TEST_F(gaFEScreenNameTest, KeysBOBTypeBob)
{
    openEntry("");
    type("BOB");
    EXPECT_EQ(entry->getName(), "BOB");
    EXPECT_TRUE(entry->isKeyboardMode());
    // Positions count from 0 at A, so B is 1.
    EXPECT_EQ(entry->getSelected(), 1) << "the wheel turned to the last letter typed";
}

// Fifteen stored letters and one typed make sixteen, the longest name. From then on the wheel can
// only stand on 37, the delete, or 38, the end.
TEST_F(gaFEScreenNameTest, AFullNameKeepsTheWheelBetweenDeleteAndEndAndTakesNoMoreLetters)
{
    openEntry("ABCDEFGHIJKLMNO");
    type("P");
    ASSERT_EQ(entry->getName().size(), 16u);
    EXPECT_EQ(entry->getSelected(), gaFEScreenNameAI::kEnd);
    // Each row is one tap and the position after it. The second Left and the second Right in a row
    // stay where they are, which shows that a full name blocks the wheel at both sides.
    const struct
    {
        int key;
        std::int32_t selected;
    } moves[] = {{diKey::Right, 38}, {diKey::Left, 37}, {diKey::Left, 37}, {diKey::Right, 38}, {diKey::Right, 38}};
    for (const auto& move : moves)
    {
        tap(move.key);
        EXPECT_EQ(entry->getSelected(), move.selected);
    }
    // A letter and a blank are both tried, since a full name must refuse either.
    type("Q ");
    EXPECT_EQ(entry->getName(), "ABCDEFGHIJKLMNOP");
    // Deleting makes room again and turns the wheel to the delete position. The Delete key then
    // removes a letter just as Backspace does.
    tap(diKey::Backspace);
    EXPECT_EQ(entry->getName(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(entry->getSelected(), gaFEScreenNameAI::kDelete);
    tap(diKey::Delete);
    EXPECT_EQ(entry->getName(), "ABCDEFGHIJKLMN");
}

TEST_F(gaFEScreenNameTest, SelectHeldOnDeleteRepeatsAfterEightFourTwoAndTwoStepsAndAPressDeletesOnce)
{
    openEntry("ABCDEFGHIJKLMNO");
    tap(diKey::Backspace); // the wheel on "<", in keyboard mode
    tap(diKey::Right);
    tap(diKey::Left); // a wheel move leaves keyboard mode
    ASSERT_EQ(entry->getSelected(), gaFEScreenNameAI::kDelete);
    // Keyboard mode has to be off here, because after typing Return ends the entry instead of
    // using the position on the wheel.
    ASSERT_FALSE(entry->isKeyboardMode());

    // The key is held over all 19 steps, so tap() can't be used. Deletions fall on step 0, then 8,
    // 4, 2, 2 and 2 steps later, which gives 0, 8, 12, 14, 16 and 18. Fourteen letters go in and
    // eight remain, so the name never runs empty during the count.
    machine.setKey(diKey::Return, true);
    std::vector<int> deletedAt;
    std::size_t length = entry->getName().size();
    for (int step = 0; step < 19; ++step)
    {
        gameStep();
        if (entry->getName().size() < length)
            deletedAt.push_back(step);
        length = entry->getName().size();
    }
    machine.setKey(diKey::Return, false);
    // One step with the key up ends the hold, so the tap below counts as a fresh press.
    gameStep();
    EXPECT_EQ(deletedAt, (std::vector<int>{0, 8, 12, 14, 16, 18}));

    const std::string before = entry->getName();
    tap(diKey::Return);
    EXPECT_EQ(entry->getName(), before.substr(0, before.size() - 1)) << "one press, one delete, no letter";
    EXPECT_FALSE(entry->isFinished());
}

// Fifteen steps cover the first move and three repeats: 0, 0 + 8, 8 + 4 and 12 + 2. The pauses are
// the ones a held select has on the delete position.
TEST_F(gaFEScreenNameTest, AHeldDirectionMovesAtOnceThenAfterEightFourAndTwoSteps)
{
    openEntry("");
    machine.setKey(diKey::Right, true);
    std::vector<int> movedAt;
    std::int32_t selected = entry->getSelected();
    for (int step = 0; step < 15; ++step)
    {
        gameStep();
        if (entry->getSelected() != selected)
            movedAt.push_back(step);
        selected = entry->getSelected();
    }
    EXPECT_EQ(movedAt, (std::vector<int>{0, 8, 12, 14}));
}

// Position 0 to 38 is one letter backwards across the seam. A wheel that turned the long way would
// still be far from 38 after the two steps of a tap, and the tolerance of 1.5 letters leaves room
// for a turn not quite finished.
TEST_F(gaFEScreenNameTest, LeftFromTheFirstLetterWrapsToTheEndWithoutAWholeTurn)
{
    openEntry("");
    tap(diKey::Left);
    EXPECT_EQ(entry->getSelected(), gaFEScreenNameAI::kEnd);
    EXPECT_LT(std::fabs(entry->getRotation() - 38.0f), 1.5f) << "the wheel turns one letter back";
    tap(diKey::Right);
    EXPECT_EQ(entry->getSelected(), 0);
    EXPECT_LT(std::fabs(entry->getRotation()), 1.5f);
}

TEST_F(gaFEScreenNameTest, SpaceTypesABlankAndNeverSelects)
{
    openEntry("");
    tap(diKey::Left); // onto ">": a select here would end the entry
    tap(diKey::Space);
    EXPECT_EQ(entry->getName(), " ");
    EXPECT_FALSE(entry->isFinished());
    EXPECT_EQ(entry->getSelected(), gaFEScreenNameAI::kBlank);
}

// Return has two meanings. Straight after typing it ends the entry wherever the wheel stands; once
// the wheel has moved it selects, so K typed and one step right to L gives "KL". On the end
// position it finishes even an empty name.
TEST_F(gaFEScreenNameTest, ReturnEndsTheEntryOnEndOrAfterTypingUnlessTheWheelMovedSince)
{
    const struct
    {
        const char* what;
        std::string_view typed;
        std::vector<int> moves;
        bool finished;
        const char* name;
    } cases[] = {{"on a letter after typing", "K", {}, true, "K"},
                 {"after typing and a wheel move", "K", {diKey::Right}, false, "KL"},
                 {"on the end key", "", {diKey::Left}, true, ""},
                 {"on a letter without typing", "", {diKey::Right}, false, "B"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        openEntry("");
        type(c.typed);
        for (const int key : c.moves)
            tap(key);
        // Return is pressed by hand because tap() drops the result of gameStep(), and the change
        // must be seen in the very step of the press.
        machine.setKey(diKey::Return, true);
        const bool changed = gameStep();
        machine.setKey(diKey::Return, false);
        EXPECT_EQ(entry->isFinished(), c.finished);
        EXPECT_EQ(changed, c.finished) << "the change to the game options comes in the same update";
        if (changed)
            EXPECT_EQ(requestedScene(), sceneOf(14));
        EXPECT_EQ(entry->getName(), c.name);
        fileTest::drainFileQueue();
    }
}

// Return is already down when the screen opens with the wheel on A, as when the same press opened
// it. Only a press made on this screen may select, so the name must stay empty.
TEST_F(gaFEScreenNameTest, EscapeEndsTheEntryAndASelectHeldFromTheScreenBeforeAddsNothing)
{
    machine.setKey(diKey::Return, true);
    openEntry("");
    gameStep();
    EXPECT_EQ(entry->getName(), "");
    machine.setKey(diKey::Return, false);
    machine.setKey(diKey::Escape, true);
    EXPECT_TRUE(gameStep());
    EXPECT_TRUE(entry->isFinished());
    EXPECT_EQ(requestedScene(), sceneOf(14));
}

// A code word is typed in place of a name and takes effect when the screen is left. It must not be
// kept as the name: the old name stays under its key and "Frontend/Name" still holds the path.
TEST_F(gaFEScreenNameTest, CodeWordsSwitchCheatsKeepTheNameAndAreSaved)
{
    const struct
    {
        const char* word;
        std::int32_t cheat;
    } cases[] = {{"PINTOLUXER", gaProgress::kUnlockChallenges}, {"CORALWINDS", gaProgress::kUnlockCups},
                 {"BRUMEFANTIK", gaProgress::kUnlockCars},      {"PALISADEGROVE", gaProgress::kUnlockKorlans},
                 {"FENSWICKOL", gaProgress::kUnlockInvitation}, {"TIVALORDEX", gaProgress::kUnlockAll}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        // Each case starts with all cheats off, so a flag left on by the word before can't hide a
        // wrong one.
        progress.resetCheats();
        broker.setStringText(kNameEntryKey, "OLD");
        openEntry(nullptr);
        // Three taps for the three letters of "OLD"; the word has to be the whole name.
        tap(diKey::Backspace);
        tap(diKey::Backspace);
        tap(diKey::Backspace);
        type(c.word);
        EXPECT_EQ(leave(), 1u);
        // All the flags are checked, not just the expected one, so a word that also switched
        // another cheat would fail. The flag that unlocks all stands alone too and leaves the
        // others off.
        for (std::int32_t cheat = 0; cheat < gaProgress::kCheatsCount; ++cheat)
            EXPECT_EQ(progress.getCheats(cheat), cheat == c.cheat) << cheat;
        EXPECT_EQ(stringOf(kNameEntryKey), "OLD");
        EXPECT_EQ(stringOf("Frontend/Name"), kNameEntryKey);
    }
}

// Starts with every cheat on, so the single one left at the end shows what the word spares. The
// blank inside the word is typed like a letter.
TEST_F(gaFEScreenNameTest, QuirksVanClearsSixCheatsButWonAll)
{
    for (std::int32_t cheat = 0; cheat < gaProgress::kCheatsCount; ++cheat)
        progress.setCheats(cheat, true);
    openEntry("");
    type("QUIRKS VAN");
    EXPECT_EQ(entry->getName(), "QUIRKS VAN");
    EXPECT_EQ(leave(), 1u);
    for (std::int32_t cheat = 0; cheat < gaProgress::kCheatsCount; ++cheat)
        EXPECT_EQ(progress.getCheats(cheat), cheat == gaProgress::kWonAll) << cheat;
    EXPECT_EQ(stringOf("Frontend/Name"), kNameEntryKey);
}

// "abc" has only small letters, so nothing of it is left and the old text is replaced by an empty
// one.
TEST_F(gaFEScreenNameTest, AnEmptyNameIsStoredAsTheEmptyText)
{
    openEntry("abc");
    EXPECT_EQ(entry->getName(), "");
    EXPECT_EQ(leave(), 1u);
    // The broker may give an empty text as null or as "", and both pass. The null test comes first
    // because a std::string can't be built from null.
    const char* stored = broker.getString(enName(kNameEntryKey)).getText();
    EXPECT_TRUE(stored == nullptr || std::string(stored).empty());
    EXPECT_EQ(stringOf("Frontend/Name"), "");
}

TEST_F(gaFEScreenNameTest, ANameNeverStoredOrNoKeyOpensEmpty)
{
    openEntry(nullptr);
    EXPECT_EQ(entry->getName(), "");
    // Destroying the entry writes to the broker, so it has to happen before the clear. openEntry()
    // can't be used for this half, since it would put the path back; without a path the name goes
    // straight into "Frontend/Name".
    entry.reset();
    broker.clear();
    entry = std::make_unique<gaFEScreenNameAI>();
    entry->start(*screen);
    gameStep();
    EXPECT_EQ(entry->getName(), "");
    type("AB");
    EXPECT_EQ(leave(), 1u);
    EXPECT_EQ(stringOf("Frontend/Name"), "AB");
}

// "Frontend/Name" is saved: a save naming any other key there (the quit
// switch, a race count) is read as a name, and the entered name is written
// over nothing but "Frontend/Name" itself.
TEST_F(gaFEScreenNameTest, ASavedNameKeyOfNoPlayerIsReadAsANameAndNothingElseIsWritten)
{
    // The last text differs from the real key only in its case, so the match has to be exact.
    for (const char* stored : {"Game/Quit", "Race/NumCars", "settings/player1name"})
    {
        SCOPED_TRACE(stored);
        entry.reset();
        broker.clear();
        // A number is put under one of the named keys. Its value and its type are checked
        // afterwards, since a name written there would turn the entry into text.
        broker.setInt(enName("Race/NumCars"), 4);
        broker.setStringText("Frontend/Name", stored);
        entry = std::make_unique<gaFEScreenNameAI>();
        entry->start(*screen);
        gameStep();
        type("AB");
        EXPECT_EQ(leave(), 1u);
        EXPECT_FALSE(broker.getBool(enName("Game/Quit")));
        EXPECT_EQ(broker.getInt(enName("Race/NumCars")), 4);
        EXPECT_EQ(broker.getEntry(enName("Race/NumCars"))->getType(), enXmlData::kInt);
        EXPECT_FALSE(broker.isDefined(enName("settings/player1name")));
        // Only the last two characters are compared, because what stands before "AB" is whatever
        // the wheel's characters leave of each stored text.
        EXPECT_EQ(stringOf("Frontend/Name").substr(stringOf("Frontend/Name").size() - 2), "AB");
    }
}

// The name is loaded by the first update, not by start(). An entry destroyed before that has an
// empty name it never read, and storing it would wipe "KEPT".
TEST_F(gaFEScreenNameTest, AScreenNeverUpdatedStoresNothing)
{
    broker.setStringText(kNameEntryKey, "KEPT");
    entry = std::make_unique<gaFEScreenNameAI>();
    entry->start(*screen);
    EXPECT_EQ(leave(), 0u);
    EXPECT_EQ(stringOf(kNameEntryKey), "KEPT");
}

TEST_F(gaFEScreenNameTest, TheWheelPutsTheSelectedLetterInFrontUnderTheBox)
{
    openEntry("");
    // Thirty steps let the wheel come to rest, so the positions can be compared closely.
    for (int i = 0; i < 30; ++i)
        gameStep();
    const gaNameEntryLetter& front = entry->getLetters().front();
    EXPECT_NEAR(front.x, 320.0f, 0.01f);
    EXPECT_NEAR(front.y, 260.0f, 0.01f);
    EXPECT_NEAR(front.size, 1.8f, 0.01f);
    // Half a turn is 19.5 of the 39 places, so letter 19 is the nearest to the back: smaller, and
    // lower on the screen.
    const gaNameEntryLetter& back = entry->getLetters()[19]; // nearly opposite
    EXPECT_LT(back.size, 0.45f);
    EXPECT_GT(back.y, 330.0f);
    ASSERT_NE(entry->getBox(), nullptr);
    const en2d& box = *entry->getBox()->get2d();
    // The box follows the front letter, but its y counts from the bottom: 480 - 260 = 220. Its
    // scale is the letter's size times 0.75, so 1.35.
    EXPECT_NEAR(box.matrix.m[3][0], 320.0f, 0.01f);
    EXPECT_NEAR(box.matrix.m[3][1], 480.0f - 260.0f, 0.01f) << "the 2D parts take y up";
    EXPECT_NEAR(box.matrix.m[0][0], 1.8f * 0.75f, 0.01f);
    EXPECT_EQ(entry->getLetters().size(), 39u);
    // The letters share the circle evenly, letter i at i * 2 pi / 39. The last stands at about
    // 6.122, one place short of a full turn.
    EXPECT_NEAR(entry->getLetters()[38].angle, 38.0f * 6.283185f / 39.0f, 1e-4f);
}

TEST_F(gaFEScreenNameTest, AnAddedLetterFliesIntoTheRowAndADeletedOneBack)
{
    openEntry("");
    type("M");
    // The reference is held through all the steps below, since the same slot serves for the flight
    // in and the flight back. Its travel runs down towards 0 in the row and up towards 1 on the
    // way out, where the letter is hidden.
    const gaNameEntrySlot& slot = entry->getSlots()[0];
    EXPECT_TRUE(slot.flyingIn);
    for (int i = 0; i < 20; ++i)
        gameStep();
    EXPECT_LT(slot.travel, 0.01f);
    EXPECT_TRUE(slot.entity->get2d()->flags & en2d::kVisible);
    EXPECT_NEAR(slot.entity->get2d()->matrix.m[3][1], 480.0f - 130.0f, 0.5f);
    tap(diKey::Backspace);
    for (int i = 0; i < 20; ++i)
        gameStep();
    EXPECT_FALSE(slot.flyingIn);
    EXPECT_GT(slot.travel, 0.95f);
    EXPECT_FALSE(slot.entity->get2d()->flags & en2d::kVisible);
}
