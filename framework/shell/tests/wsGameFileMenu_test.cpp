/*
 * Drives the game-file menu without a screen: queued dialog choices and message-box answers take
 * the user's place, and the recorders keep what the menu asked. A chosen path is first cut down to
 * a name inside its folder, and the menu then refuses it in a box or hands it to the game file
 * manager. Reads and writes go through the file queue, so a test drains the queue before it looks
 * at files or at loaded values. The broker, the game file manager and the display backend are
 * shared by the whole process, so the fixtures set them up and put them back around each test.
 */
#include "framework/shell/wsGameFileMenu.h"

#include "core/broker/enBroker.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/tests/enChildAnswer.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{

// One row of the path table. The last two fields are compared only when the path is accepted, so
// refused rows fill them with an empty name and false.
struct GameFileNameCase
{
    const char* folder;
    const char* chosen;
    // Changes what a missing .xml means. With it set, "Options" passes without the noExtension
    // mark and "a.b.xml" loses only its last part; with it clear, "Default.txt" keeps its whole
    // name and is marked.
    bool keepToLastDot;
    bool accepted;
    const char* name;
    bool noExtension;
};

TEST(wsGameFileMenuNames, ChosenPathsGiveTheirNamesInTheFolder)
{
    // The folder is looked for with its case, which is why "datagame" is refused, and its last
    // occurrence counts: "C:\DataGame\x\DataGame\sub\Rally.xml" gives "sub/Rally", with the
    // backslash turned into a slash. A remainder that climbs out with ".." or names a drive again
    // is refused, although the folder itself was found.
    const GameFileNameCase cases[] = {
        {"DataGame/", "C:\\Korlan\\DataGame\\Default.xml", false, true, "Default", false},
        {"DataGame/", "C:\\DataGame\\x\\DataGame\\sub\\Rally.xml", false, true, "sub/Rally", false},
        {"DataGame/", "C:/Korlan/DataGame/Rally.xml", false, true, "Rally", false},
        {"DataGame/", "C:\\Korlan\\datagame\\Default.xml", false, false, "", false},
        {"DataGame/", "C:\\Korlan\\DataGame\\Default.txt", false, true, "Default.txt", true},
        {"DataGame/", "C:\\Korlan\\DataGame\\Options", true, true, "Options", false},
        {"DataGame/", "C:\\Korlan\\DataGame\\a.b.xml", true, true, "a.b", false},
        {"DataGame/", "C:\\Korlan\\DataGame\\..\\x.xml", true, false, "", false},
        {"DataGame/", "C:\\Korlan\\DataGame\\C:\\x.xml", false, false, "", false},
        {"DataScene/", "C:\\Korlan\\DataScene\\Track1.xml", false, true, "Track1", false},
        {"DataScene/", "C:\\Korlan\\DataGame\\Track1.xml", false, false, "", false},
    };
    for (const GameFileNameCase& c : cases)
    {
        // Made anew for each row, so the lines logged for refused names are taken up here.
        enLogCapture log;
        std::string name;
        bool noExtension = false;
        EXPECT_EQ(wsFileDialog::nameInFolder(c.chosen, c.folder, c.keepToLastDot, name, noExtension), c.accepted) << c.chosen;
        // A refusal promises nothing about the two outputs, so only accepted rows check them.
        if (c.accepted)
        {
            EXPECT_EQ(name, c.name) << c.chosen;
            EXPECT_EQ(noExtension, c.noExtension) << c.chosen;
        }
    }
}

// Fixture for commands that end at a dialog or a box. The recorders are members, so they are in
// place for the whole test and a command finds its queued answer instead of waiting for a user.
class wsGameFileMenuTest : public ::testing::Test
{
protected:
    // The backend is one setting for the process; the earlier one is kept so that TearDown can put
    // it back.
    void SetUp() override { m_previous = win32::setDisplayBackend(&display); }
    // Runs before the members are destroyed, so the process is not left pointing at a display that
    // is gone.
    void TearDown() override { win32::setDisplayBackend(m_previous); }

    win32::HeadlessDisplay display;
    win32::MessageBoxRecorder boxes;
    win32::FileDialogRecorder dialogs;
    wsWindow window;
    wsMainWindowHost host;
    // Declared after the window and the host it is built from; moving it above them would hand it
    // objects not yet constructed.
    wsMainWindow main{window, host};

private:
    win32::DisplayBackend* m_previous = nullptr;
};

TEST_F(wsGameFileMenuTest, PathsOutsideTheGameFolderGetTheirBoxes)
{
    // Choices are used up in order, one for each command below: a folder in the wrong case, a
    // wrong extension, a path that climbs out of the folder, and a cancel.
    dialogs.queueChoice("C:\\Korlan\\datagame\\Default.xml");
    dialogs.queueChoice("C:\\Korlan\\DataGame\\Default.txt");
    dialogs.queueChoice("C:\\Korlan\\DataGame\\..\\x.xml");
    dialogs.queueCancel();
    enLogCapture log;
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kOpen);
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kOpen);
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kSaveGame);
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kSavePS2Version);
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(dialogs.requests().size(), 4u);
    EXPECT_EQ(dialogs.requests()[0].title, "Open Game");
    EXPECT_EQ(dialogs.requests()[2].title, "Save Game");
    EXPECT_EQ(dialogs.requests()[3].title, "Save PS2 Version");
    EXPECT_EQ(dialogs.requests()[3].kind, win32::FileDialogKind::Save);
    // Four dialogs but three boxes, so box 2 belongs to the third command, Save Game.
    ASSERT_EQ(boxes.requests().size(), 3u) << "a cancelled dialog asks nothing";
    EXPECT_EQ(boxes.requests()[0].text, "Can't open game - file is not in the DataGame directory.");
    EXPECT_EQ(boxes.requests()[0].caption, "Open Game");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);
    EXPECT_EQ(boxes.requests()[1].text, "Can't open game - .xml expected.");
    EXPECT_EQ(boxes.requests()[2].text,
              "Can't save file - you need to specify a filename in the DataGame directory.");
    EXPECT_EQ(boxes.requests()[2].caption, "Save Game");
    // The log shows the name after conversion: "..\x.xml" has become "../x", with a forward slash
    // and no extension.
    EXPECT_NE(log.text().find("refused the name [../x] in DataGame/"), std::string::npos) << log.text();
}

TEST_F(wsGameFileMenuTest, OtherIdsAskNothing)
{
    // Ids the menu has to leave alone even though it may be handed them; 48, for example, opens
    // the flow builder in the main window's tests.
    for (int id : {0, 44, 48, 56, 79})
        wsGameFileMenu(main).onCommand(id);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(wsGameFileMenuTest, ResetAsksWithTheWarningIconAndCancelTheDefault)
{
    // Cancel ends the command at the question, so only the look of the box is tested here.
    boxes.queueAnswer(win32::MessageBoxAnswer::Cancel);
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kReset);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "Are you sure that you want to reset the game?");
    EXPECT_EQ(boxes.requests()[0].caption, "Reset Game");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Warning);
    EXPECT_EQ(boxes.requests()[0].buttons, win32::MessageBoxButtons::OkCancel);
    // Buttons count from 1, so 2 is the Cancel of an OK and Cancel pair.
    EXPECT_EQ(boxes.requests()[0].defaultButton, 2);
}

// Save game files in a working folder of its own.
class wsGameFileMenuSaveTest : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        // Comes first because the tests use relative paths such as "DataGame/Kept.xml", which have
        // to land in the temporary folder.
        TempFolder::SetUp();
        m_previous = win32::setDisplayBackend(&display);
        enBroker::instance().clear();
        enBroker::instance().clearSaveFiles();
        // Remembered before "Default" takes its place. Tests that save or open a game change the
        // current game, and TearDown sets this one back.
        m_game = enGameFileManager::instance().getCurrentGame();
        enGameFileManager::instance().setCurrentGame(enName("Default"));
    }
    void TearDown() override
    {
        // Work still queued has to finish while its folder and the test's current game are there;
        // the rest then undoes SetUp, with the folder last.
        fileTest::drainFileQueue();
        enGameFileManager::instance().setCurrentGame(m_game);
        enBroker::instance().clear();
        enBroker::instance().clearSaveFiles();
        win32::setDisplayBackend(m_previous);
        TempFolder::TearDown();
    }

    // Makes a broker entry that belongs to a save file. The 1 only gives the entry a value; a test
    // that needs another number sets it afterwards, as the opening test does with 7.
    static void useSaveFile(const char* path, const char* saveFile)
    {
        enBroker& broker = enBroker::instance();
        broker.setInt(enName(path), 1);
        broker.setSaveFile(enName(path), enName(saveFile));
    }

    win32::HeadlessDisplay display;
    win32::MessageBoxRecorder boxes;
    wsWindow window;
    wsMainWindowHost host;
    wsMainWindow main{window, host};

private:
    win32::DisplayBackend* m_previous = nullptr;
    enName m_game;
};

TEST_F(wsGameFileMenuSaveTest, SaveFilesSkipsSpecialAndUnsafeNamesAndStopsAtReadOnlyFiles)
{
    namespace fs = std::filesystem;
    // The text is compared again at the end, to show that the locked file was not rewritten.
    fileTest::writeAll("DataGame/Locked.xml", "<Game/>");
    fs::permissions("DataGame/Locked.xml", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // One entry for each way a save file can go: read-only, two special names, a path outside the
    // folder and a plain name. The odd capitals of the special names show that their case does not
    // matter.
    useSaveFile("Menu/A", "Locked");
    useSaveFile("Menu/B", "__no_SAVE");
    useSaveFile("Menu/C", "__No_Change");
    useSaveFile("Menu/D", "../Outside");
    useSaveFile("Menu/E", "Kept");
    enBroker::instance().addSaveFile(enName("Stale")); // no entry uses it

    enLogCapture log;
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kSaveFiles);
    // The saves are queued by the command, so the files can be checked only after this.
    fileTest::drainFileQueue();

    // Only the read-only file earns a box. The name outside the folder is refused in the log
    // alone, and neither keeps "Kept" from being written.
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "Can't save game file - The file [DataGame/Locked.xml] is read only");
    EXPECT_EQ(boxes.requests()[0].caption, "Save Game");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);
    EXPECT_NE(log.text().find("refused the save file [../Outside]"), std::string::npos) << log.text();

    const std::vector<enName>& listed = enBroker::instance().getSaveFiles();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), enName("Stale")), listed.end()) << "the list is made anew";
    EXPECT_TRUE(fs::exists("DataGame/Kept.xml"));
    // No entry names this file; it takes its name from the current game, "Default", set in SetUp.
    EXPECT_TRUE(fs::exists("DataGame/DefaultParticles.xml"));
    for (const char* skipped : {"DataGame/__no_SAVE.xml", "DataGame/__No_Change.xml", "Outside.xml", "DataGame/Stale.xml"})
        EXPECT_FALSE(fs::exists(skipped)) << skipped;
    EXPECT_EQ(fileTest::readAll("DataGame/Locked.xml"), "<Game/>");
}

// Open game past its refusals: the log line, then a full load of the game
// named by the path (its subfolder kept), requested from the file queue.
TEST_F(wsGameFileMenuSaveTest, OpenGameLogsAndAsksForAFullLoadOfTheNamedGame)
{
    // This fixture has no dialog recorder of its own, so tests that open a dialog make one.
    win32::FileDialogRecorder dialogs;
    dialogs.queueChoice("C:\\Korlan\\DataGame\\Old\\DataGame\\Cups\\Race.xml");
    // Written under the relative path that the name "Cups/Race" stands for, since the chosen path
    // on C: is used only for its name.
    fileTest::writeAll("DataGame/Cups/Race.xml", "<Game/>");
    enLogCapture log;
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kOpen);
    EXPECT_NE(log.text().find("[C:\\Korlan\\DataGame\\Old\\DataGame\\Cups\\Race.xml]->[Cups/Race]\n"), std::string::npos)
        << log.text();
    // Checked without draining the queue, while the request is still waiting; TearDown drains it.
    EXPECT_EQ(enGameFileManager::instance().getRequestedGame(), enName("Cups/Race")) << "the last DataGame/ counts";
    EXPECT_TRUE(enGameFileManager::instance().getFullLoad());
    EXPECT_TRUE(boxes.requests().empty());
}

// Open game carried through: the file queue reads the chosen game with a
// full load, so the broker holds the file's values in place of its own and
// the chosen game becomes the current one.
TEST_F(wsGameFileMenuSaveTest, OpenGameReadsTheChosenGameInPlaceOfTheBrokersValues)
{
    namespace fs = std::filesystem;
    // Saving does not make a missing folder, so the subfolder has to be there first.
    fs::create_directories("DataGame/Cups");
    enBroker& broker = enBroker::instance();
    useSaveFile("Menu/Opened", "Cups/Race");
    // Replaces the helper's 1. The 7 goes into the file and the broker is set to 1 afterwards, so
    // reading 7 at the end proves that the value came from the file.
    broker.setInt(enName("Menu/Opened"), 7);
    broker.setSaveFlag(enName("Menu/Opened"), true);
    ASSERT_TRUE(enGameFileManager::instance().saveGame(enName("Cups/Race"), 1));
    fileTest::drainFileQueue();
    ASSERT_TRUE(fs::exists("DataGame/Cups/Race.xml"));
    broker.clear();
    broker.setInt(enName("Menu/Opened"), 1);
    // Not in the file, so it can vanish only if the load clears the broker instead of merging into
    // it.
    broker.setInt(enName("Menu/Stale"), 2);

    win32::FileDialogRecorder dialogs;
    dialogs.queueChoice("C:\\Korlan\\DataGame\\Cups\\Race.xml");
    enLogCapture quiet;
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kOpen);
    fileTest::drainFileQueue();
    EXPECT_EQ(broker.getInt(enName("Menu/Opened")), 7) << "the file's value";
    EXPECT_FALSE(broker.isDefined(enName("Menu/Stale"))) << "a full load replaces the broker";
    EXPECT_EQ(enGameFileManager::instance().getCurrentGame(), enName("Cups/Race"));
    EXPECT_TRUE(boxes.requests().empty());
}

// The four Save As kinds past their refusals: each writes the chosen name
// (kind 1 also makes it the current game); a name in a folder that is not
// there is refused in a box and changes neither the game's name nor any file.
TEST_F(wsGameFileMenuSaveTest, EachSaveAsKindWritesTheChosenNameAndAMissingFolderChangesNothing)
{
    namespace fs = std::filesystem;
    useSaveFile("Menu/A", "Default");
    fs::create_directories("DataGame");
    // A row's written path is relative to the test's folder and keeps only the part of the chosen
    // path from DataGame on.
    struct Case
    {
        int command;
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {wsGameFileMenu::kSaveGame, "C:\\K\\DataGame\\Kind1.xml", "DataGame/Kind1.xml"},
        {wsGameFileMenu::kSaveGame + 1, "C:\\K\\DataGame\\Kind2.xml", "DataGame/Kind2.xml"},
        {wsGameFileMenu::kSaveGame + 2, "C:\\K\\DataGame\\Kind3.xml", "DataGame/Kind3.xml"},
        {wsGameFileMenu::kSavePS2Version, "C:\\K\\DataGame\\Kind4.xml", "DataGame/Kind4.xml"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        win32::FileDialogRecorder dialogs;
        // The first command of the pass takes this choice and the second takes the missing
        // folder's.
        dialogs.queueChoice(c.chosen);
        dialogs.queueChoice("C:\\K\\DataGame\\nosuchdir\\Lost.xml");
        // Read anew in each pass: the first starts from "Default", the later ones from "Kind1",
        // which the first pass left as the current game.
        const enName before = enGameFileManager::instance().getCurrentGame();
        wsGameFileMenu(main).onCommand(c.command);
        fileTest::drainFileQueue();
        EXPECT_TRUE(fs::exists(c.written));
        // The box recorder lives through all the passes, so each one counts from where the last
        // stopped: 0, 1, 2, then 3.
        const std::size_t boxesBefore = boxes.requests().size();
        if (c.command == wsGameFileMenu::kSaveGame)
            EXPECT_EQ(enGameFileManager::instance().getCurrentGame(), enName("Kind1"));
        else
            EXPECT_EQ(enGameFileManager::instance().getCurrentGame(), before);

        const enName named = enGameFileManager::instance().getCurrentGame();
        wsGameFileMenu(main).onCommand(c.command);
        fileTest::drainFileQueue();
        ASSERT_EQ(boxes.requests().size(), boxesBefore + 1);
        EXPECT_EQ(boxes.requests().back().text,
                  "Can't save game file - The folder of [DataGame/nosuchdir/Lost.xml] does not exist");
        EXPECT_EQ(enGameFileManager::instance().getCurrentGame(), named) << "the game keeps its name";
        EXPECT_FALSE(fs::exists("DataGame/nosuchdir"));
    }
    EXPECT_EQ(boxes.requests().size(), 4u) << "only the refusals asked anything";
}

// What each save writes, read back by a process of its own: Save game files
// writes the current game's saved values; each Save As kind writes the
// values its filter selects (saved, options, player state, the PS2 version)
// under the chosen name.
TEST_F(wsGameFileMenuSaveTest, EachSaveHoldsTheValuesOfItsKindWhenReadBackAfresh)
{
    namespace fs = std::filesystem;
    fs::create_directories("DataGame");
    enBroker& broker = enBroker::instance();
    // The helper sets the value to 1, so the wanted number has to follow it. Each entry gets the
    // save flag and the same save file; only the other two flags tell the entries apart.
    const auto value = [&](const char* path, int number, bool options, bool playerState) {
        useSaveFile(path, "Default");
        broker.setInt(enName(path), number);
        broker.setSaveFlag(enName(path), true);
        broker.setOptionsFlag(enName(path), options);
        broker.setPlayerStateFlag(enName(path), playerState);
    };
    value("Menu/Plain", 11, false, false);
    value("Menu/Option", 22, true, false);
    value("Menu/Player", 33, false, true);
    const auto readBack = [](const char* group) {
        // Clearing and reading happen in the other process, so this one's broker keeps the three
        // values for the saves still to come.
        return childAnswer::of([group] {
            enBroker::instance().clear();
            enLogCapture quiet;
            enGameFileManager::instance().addSaveGroup(enName(group), false, true);
            std::string read;
            // Builds one word for each entry in a fixed order, with "-" for one that is not
            // defined: a file holding only the option reads "- 22 - ".
            for (const char* path : {"Menu/Plain", "Menu/Option", "Menu/Player"})
                read += enBroker::instance().isDefined(enName(path))
                            ? std::to_string(enBroker::instance().getInt(enName(path))) + " "
                            : "- ";
            return read;
        });
    };

    // Runs before the Save As rows, because the first of those changes the current game from
    // "Default" to "Whole1".
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kSaveFiles);
    fileTest::drainFileQueue();
    EXPECT_EQ(readBack("Default"), "11 22 33 ");

    struct Case
    {
        int command;
        const char* name;
        const char* read;
    };
    // The second kind keeps only the entry with the options flag and the third only the one with
    // the player-state flag; the first and last read back all three.
    const Case cases[] = {
        {wsGameFileMenu::kSaveGame, "Whole1", "11 22 33 "},
        {wsGameFileMenu::kSaveGame + 1, "Options2", "- 22 - "},
        {wsGameFileMenu::kSaveGame + 2, "Player3", "- - 33 "},
        {wsGameFileMenu::kSavePS2Version, "Console4", "11 22 33 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        win32::FileDialogRecorder dialogs;
        dialogs.queueChoice(std::string("C:\\K\\DataGame\\") + c.name + ".xml");
        wsGameFileMenu(main).onCommand(c.command);
        fileTest::drainFileQueue();
        EXPECT_EQ(readBack(c.name), c.read);
    }
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(enGameFileManager::instance().getCurrentGame(), enName("Whole1"));
}

// The dumps log the broker and the behaviour registry.
TEST_F(wsGameFileMenuSaveTest, TheDumpsLogTheBrokerAndTheRegistry)
{
    enBroker::instance().setInt(enName("Menu/Dumped"), 5);
    enLogCapture log;
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kDumpBroker);
    EXPECT_NE(log.text().find("Menu/Dumped"), std::string::npos) << log.text();
    // The capture keeps growing, so the second dump is shown by the log being longer than it was
    // here.
    const std::size_t brokerDump = log.text().size();
    wsGameFileMenu(main).onCommand(wsGameFileMenu::kDumpBehaviours);
    EXPECT_GT(log.text().size(), brokerDump) << "the registry's dump";
}

} // namespace
