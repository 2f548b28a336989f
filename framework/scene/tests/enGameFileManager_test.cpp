// Game files: full loads with the world reset, merged loads, groups named by
// XmlFilename values loaded in the same processing (in reverse order, never
// round a cycle, never outside the game folder), failures and their log
// lines, and saves by filter.

#include "framework/scene/enGameFileManager.h"

#include "core/broker/enBrokerXml.h"
#include "core/tests/enLogCapture.h"
#include "core/services/enServiceSlot.h"
#include "framework/scene/enGameASyncFile.h"
#include "framework/scene/enSavedTypes.h"
#include "framework/scene/tests/enGameFileTestTools.h"

#include <algorithm>
#include <sstream>

namespace
{
// Drives the game file manager with real files in the game folder and reads the results from the
// shared broker, registries, particle table and log. A test writes its files, calls addSaveGroup
// with a name and two switches, and checks what arrived. The first switch asks for a full load
// that resets the world, as opposed to a merge into what is there; the second runs the read inside
// the call instead of leaving it to the queue, which serve then works off. Many tests load a good
// game file first, because merges and failures are judged by what they leave of it.
class enGameFileManagerTest : public GameFileTest
{
protected:
    enGameFileManager& files = enGameFileManager::instance();
    enBroker& broker = enBroker::instance();
};

// Counts the reads still queued. Zero after an immediate request shows that the file, and the
// groups it refers to, were handled inside the call.
std::size_t waitingReads()
{
    return enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::reads);
}
}

TEST_F(enGameFileManagerTest, TheGameFileLoadsFullyAfterAWorldReset)
{
    writeGame("Game", value("Scene/StartScene", "String", "Frontend") + value("Car/Mass", "Float", "1200.5"),
              "<ParticleRecords><ParticleRecord Name=\"dust\"/></ParticleRecords>\r\n");
    // These three leftovers, a broker value, a behaviour prototype and a particle record, exist
    // only so that the reset has something to remove.
    broker.setBool(enName("Old/Value"), true);
    enAIList::instance().registerPrototype(std::make_unique<enAI>(enName("OldBehaviour")));
    enParticleRecordManager::instance().addOrReplace(enParticleRecord(enName("old")));

    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_EQ(waitingReads(), 0u) << "read inside the request";
    EXPECT_EQ(text(files.getCurrentGame()), "Game");
    EXPECT_EQ(text(broker.getString(enName("Scene/StartScene"))), "Frontend");
    EXPECT_EQ(broker.getFloat(enName("Car/Mass")), 1200.5f);
    // Each loaded value remembers the group it came from, and that is the file a later save writes
    // it to.
    EXPECT_EQ(text(broker.getSaveFile(enName("Car/Mass"))), "Game");
    EXPECT_TRUE(broker.getSaveFlag(enName("Car/Mass")));
    EXPECT_FALSE(broker.isDefined(enName("Old/Value")));
    EXPECT_FALSE(broker.isDefined(enName("DebugWindow/Enabled"))) << "the broker holds exactly the file's values";

    // The reset refilled the registries and emptied the particle table.
    EXPECT_EQ(enAIList::instance().find(enName("OldBehaviour")), nullptr);
    EXPECT_NE(enAIList::instance().find(enName("gaKorlanBootAI")), nullptr);
    EXPECT_NE(enXmlDataList::instance().find(enName("enSurfaceTypeParser")), nullptr);
    const enParticleRecordManager& particles = enParticleRecordManager::instance();
    // The reset itself leaves one record at index 0, so the file's "dust" lands at index 1 and the
    // count is 2.
    EXPECT_EQ(particles.getCount(), 2);
    EXPECT_EQ(particles.indexOf(enName("old")), -1);
    EXPECT_EQ(particles.indexOf(enName("dust")), 1);
    const std::vector<enName>& saveFiles = broker.getSaveFiles();
    EXPECT_NE(std::find(saveFiles.begin(), saveFiles.end(), enName("Game")), saveFiles.end());
}

TEST_F(enGameFileManagerTest, AFullLoadWithoutBrokerLeavesTheBuiltInDefaults)
{
    // A root with no Broker section is still a good game file. With no values to put in their
    // place, the defaults set by the reset stay, unlike in the test above, where the file's
    // section replaced them.
    writeRaw("Game", "<Game/>");
    broker.setBool(enName("Old/Value"), true);
    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_FALSE(broker.isDefined(enName("Old/Value")));
    EXPECT_TRUE(broker.getBool(enName("DebugWindow/Enabled")));
    EXPECT_EQ(text(files.getCurrentGame()), "Game");
}

TEST_F(enGameFileManagerTest, OptionsAndPlayerStateMergeIntoTheBroker)
{
    writeGame("Game", value("Game/Value", "Int", "1"));
    writeGame("options", value("Sound/Volume", "Float", "0.5"));
    writeGame("PlayerState", value("Progress/Races", "Int", "7") + value("Game/Value", "Int", "2"));
    files.addSaveGroup(enName("Game"), true, true);

    // With the last switch off, the request only queues the read; the values arrive when serve
    // runs the queue. PlayerState below is read inside the call instead.
    files.addSaveGroup(enName("options"), false, false);
    EXPECT_EQ(waitingReads(), 1u) << "not run now: the queue reads it";
    serve();
    files.addSaveGroup(enName("PlayerState"), false, true);
    EXPECT_EQ(broker.getFloat(enName("Sound/Volume")), 0.5f);
    EXPECT_EQ(text(broker.getSaveFile(enName("Sound/Volume"))), "options");
    EXPECT_EQ(broker.getInt(enName("Progress/Races")), 7);
    EXPECT_EQ(broker.getInt(enName("Game/Value")), 2) << "a merge overwrites what it holds";
    EXPECT_EQ(text(files.getCurrentGame()), "Game") << "merges leave the current game";
    // The requested game follows every request, merges included, while the current game changes
    // only with full loads.
    EXPECT_EQ(text(files.getRequestedGame()), "PlayerState");
}

TEST_F(enGameFileManagerTest, AnXmlFilenameValueLoadsItsGroupMergedInTheSameProcessing)
{
    // The value's type, not its key, makes it a reference: an XmlFilename entry names another
    // group, which is loaded as a merge once its parent has been read.
    writeGame("Game", value("Data/Vehicles", "XmlFilename", "Vehicles") + value("Game/Value", "Int", "1"));
    writeGame("Vehicles", value("Vehicles/Count", "Int", "12"));
    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_EQ(waitingReads(), 0u);
    EXPECT_EQ(broker.getInt(enName("Vehicles/Count")), 12);
    EXPECT_EQ(text(broker.getSaveFile(enName("Vehicles/Count"))), "Vehicles");
    EXPECT_EQ(broker.getInt(enName("Game/Value")), 1);
    EXPECT_EQ(text(files.getCurrentGame()), "Game");
    // The referenced file is read after the game file, so it is the last one loaded, but as a
    // merge it does not become the current game.
    EXPECT_EQ(text(files.getLastLoaded()), "Vehicles");
}

TEST_F(enGameFileManagerTest, TwoReferencedGroupsLoadTheSecondFirst)
{
    // Entry ids follow the order in which their paths were first named.
    const enName first("Refs/First"), second("Refs/Second");
    // The key for A is named before the key for B, so A's entry has the lower id and would come
    // first if references were loaded in entry order.
    writeGame("Game", value(first.getText(), "XmlFilename", "A") + value(second.getText(), "XmlFilename", "B"));
    writeGame("A", value("Order/Last", "String", "A") + value("Order/A", "Int", "1"));
    writeGame("B", value("Order/Last", "String", "B") + value("Order/B", "Int", "1"));
    files.addSaveGroup(enName("Game"), true, true);
    // B is loaded first and writes "B", then A overwrites it with "A". Order/B shows that B was
    // really read and not just skipped.
    EXPECT_EQ(text(broker.getString(enName("Order/Last"))), "A");
    EXPECT_EQ(broker.getInt(enName("Order/B")), 1);
    EXPECT_EQ(text(files.getLastLoaded()), "A");
}

TEST_F(enGameFileManagerTest, AChainStopsAtAGroupItIsAlreadyLoading)
{
    writeGame("Game", value("Refs/A", "XmlFilename", "A"));
    // The names are spelt in another letter case than the files, since the check for a cycle must
    // ignore case. A refers to its parent, to itself and to C, and only C may load.
    writeGame("A", value("Refs/Back", "XmlFilename", "GAME") + value("Refs/Self", "XmlFilename", "a") +
                       value("Refs/C", "XmlFilename", "C") + value("A/Loads", "Int", "1"));
    writeGame("C", value("Refs/ToA", "XmlFilename", "A") + value("C/Loads", "Int", "1"));
    enLogCapture log;
    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_EQ(waitingReads(), 0u);
    EXPECT_EQ(broker.getInt(enName("C/Loads")), 1);
    // Game and A both count as being loaded while A is read, which gives the first two lines. C is
    // then loaded from A and refers back to it, which gives the third. Each line shows the name as
    // the referring file spells it.
    EXPECT_EQ(log.text(), "enGameFileManager: 'GAME' is already being loaded - not loaded again\n"
                          "enGameFileManager: 'a' is already being loaded - not loaded again\n"
                          "enGameFileManager: 'A' is already being loaded - not loaded again\n");
}

TEST_F(enGameFileManagerTest, OneGroupSpeltManyWaysLoadsOnce)
{
    const std::vector<std::string> spellings = {"Fuzz",   "./Fuzz",  "././Fuzz", ".\\Fuzz",
                                                "FUZZ",   ".//Fuzz", "fuzz",     "./././fuzz"};
    std::string values;
    // Each spelling gets a key of its own, Fuzz/Ref0 to Fuzz/Ref7; with one shared key, later
    // values would overwrite earlier ones and only one reference would be left.
    for (std::size_t i = 0; i < spellings.size(); ++i)
        values += value("Fuzz/Ref" + std::to_string(i), "XmlFilename", spellings[i]);
    writeGame("Fuzz", values);
    enLogCapture log;
    files.addSaveGroup(enName("Fuzz"), false, true);
    EXPECT_EQ(waitingReads(), 0u);
    // Each spelling is the group being loaded: no second read of it.
    std::string expected;
    // The lines can be compared in order because the keys get their ids in the order in which the
    // file names them.
    for (const std::string& spelling : spellings)
        expected += "enGameFileManager: '" + spelling + "' is already being loaded - not loaded again\n";
    EXPECT_EQ(log.text(), expected);
}

TEST_F(enGameFileManagerTest, GroupsThatNameEachOtherLoadOncePerPass)
{
    // Every group names every other: each path through them would load again.
    writeGame("Game", value("Refs/A", "XmlFilename", "A") + value("Refs/B", "XmlFilename", "B") +
                          value("Refs/C", "XmlFilename", "C"));
    const char* const groups[] = {"A", "B", "C"};
    for (const char* group : groups)
    {
        std::string values = value(std::string(group) + "/Loaded", "Int", "1");
        // The comparison below is between pointers, not texts. It works because both loops walk
        // the same array.
        for (const char* other : groups)
            if (other != group)
                values += value(std::string(group) + "/Ref" + other, "XmlFilename", other);
        writeGame(group, values);
    }
    enLogCapture log;
    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_EQ(waitingReads(), 0u);
    for (const char* group : groups)
        EXPECT_EQ(broker.getInt(enName((std::string(group) + "/Loaded").c_str())), 1) << group;
    // C, B and A load once each, and each skips the two others (in the order
    // of its entries' ids, which other tests may have named first).
    std::vector<std::string> lines;
    std::istringstream logged(log.text());
    for (std::string line; std::getline(logged, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    const std::string skipped = "' is already loaded - not loaded again";
    // Six lines are three groups times two skips. The group read first already skips the other
    // two, which are still waiting, so a group counts as loaded from the moment the game file's
    // references are accepted, not once its own file has been read.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "enGameFileManager: 'A" + skipped, "enGameFileManager: 'A" + skipped,
                         "enGameFileManager: 'B" + skipped, "enGameFileManager: 'B" + skipped,
                         "enGameFileManager: 'C" + skipped, "enGameFileManager: 'C" + skipped}));
}

TEST_F(enGameFileManagerTest, AGroupNameThatWouldLeaveTheGameFolderIsRefused)
{
    // The target outside the folder really exists and holds a readable value. If it were absent,
    // an undefined value would prove nothing about the refusal.
    fileTest::writeAll("Secret.xml", "<Game><Broker>" + value("Secret/Value", "Int", "1") + "</Broker></Game>");
    fileTest::writeAll("DataGame/Sub/Ok.xml", "<Game><Broker>" + value("Sub/Value", "Int", "1") + "</Broker></Game>");
    // Four ways out of the folder: a parent step, a path from the root, a drive letter, and a path
    // that enters Sub, returns to the game folder and then leaves it. The fifth reference stays
    // inside and has to load, so backslashes or folders as such are not the reason for refusal.
    writeGame("Game", value("Refs/Up", "XmlFilename", "../Secret") + value("Refs/Root", "XmlFilename", "/Secret") +
                          value("Refs/Drive", "XmlFilename", "C:Secret") +
                          value("Refs/Back", "XmlFilename", "Sub\\..\\..\\Secret") +
                          value("Refs/Sub", "XmlFilename", "Sub\\Ok"));
    enLogCapture log;
    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_FALSE(broker.isDefined(enName("Secret/Value")));
    EXPECT_EQ(broker.getInt(enName("Sub/Value")), 1) << "a folder inside the game folder is fine";
    // The broker walks its entries by name id, and ids follow the order in
    // which names were first made in the process: compare the lines as a set.
    std::vector<std::string> lines;
    // This local stream hides the fixture's text helper for the rest of the test, so names can't
    // be turned into strings with it below this line.
    std::istringstream text(log.text());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"enGameASyncFile: Refused game group '../Secret' (outside DataGame/)",
                                               "enGameASyncFile: Refused game group '/Secret' (outside DataGame/)",
                                               "enGameASyncFile: Refused game group 'C:Secret' (outside DataGame/)",
                                               "enGameASyncFile: Refused game group 'Sub\\..\\..\\Secret' (outside DataGame/)"}));
    // Splitting with getline drops the line ends, so the final one is checked separately.
    EXPECT_TRUE(log.text().ends_with("\n"));
    const std::vector<enName>& saveFiles = broker.getSaveFiles();
    // A refused name must not be registered as a save file either, or a later save could be sent
    // to it.
    EXPECT_EQ(std::find(saveFiles.begin(), saveFiles.end(), enName("../Secret")), saveFiles.end());
}

TEST_F(enGameFileManagerTest, AGameFileThatDoesNotParseLogsItsLineAndMakesTheDefaultGameCurrent)
{
    writeGame("Game", value("Game/Value", "Int", "1"));
    files.addSaveGroup(enName("Game"), true, true);
    writeRaw("Game", "<Game>\r\n<Broker>\r\n<Value Name=\"x\" Type=\"Int\" Value=\"1\">\r\n</Game>\r\n");
    enLogCapture log;
    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_EQ(log.text(), "Error parsing XML file: \"Game.xml\" (line 4)\n"
                          "enGameASyncFile: Read/Write Error (file 'DataGame/Game.xml')\n");
    // A file that exists but cannot be parsed makes "Default" the current game. The failure comes
    // before the reset, so the broker still holds the values of the last good load.
    EXPECT_EQ(text(files.getCurrentGame()), "Default");
    EXPECT_EQ(broker.getInt(enName("Game/Value")), 1) << "nothing was reset";
}

TEST_F(enGameFileManagerTest, AMissingGameFileLeavesBothRegistriesEmpty)
{
    writeGame("Other", value("Game/Value", "Int", "1"));
    files.addSaveGroup(enName("Other"), true, true);
    broker.setInt(enName("Kept"), 5);
    // Both registries are emptied by hand after the good load. A reset would refill them, so
    // counts of 0 at the end show that none took place.
    enAIList::instance().clear();
    enXmlDataList::instance().clear();
    enLogCapture log;

    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_EQ(log.text(), "enGameASyncFile: The file 'DataGame/Game.xml' does not exist/can't be created\n");
    EXPECT_EQ(enAIList::instance().getCount(), 0);
    EXPECT_EQ(enXmlDataList::instance().getCount(), 0);
    EXPECT_EQ(broker.getInt(enName("Kept")), 5);
    // Unlike a file that does not parse, a missing one leaves the current game alone.
    EXPECT_EQ(text(files.getCurrentGame()), "Other");
}

TEST_F(enGameFileManagerTest, BadDocumentsFailWithTheReadWriteErrorAndKeepWhatWasRead)
{
    struct Case
    {
        const char* edge;
        std::string text;
        bool resetDone; // a full load resets before it reads the sections
    };
    // The flag tells on which side of the reset the failure falls. A wrong root name is noticed
    // before it, so the old value survives; a bad value or section is noticed only afterwards,
    // when the old value is already gone.
    const Case cases[] = {
        {"root of another name", "<Scene><Broker/></Scene>", false},
        {"unreadable broker value", "<Game><Broker>" + value("Bad", "Float", "heavy") + "</Broker></Game>", true},
        {"section of another name", "<Game><Broker>" + value("Read", "Int", "3") + "</Broker><Extra/></Game>", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.edge);
        // Every case starts from a good load, which restores Game/Value and makes "Game" current
        // again, so no case sees what the one before left behind.
        writeGame("Game", value("Game/Value", "Int", "1"));
        files.addSaveGroup(enName("Game"), true, true);
        writeRaw("Game", test.text);
        enLogCapture log;
        files.addSaveGroup(enName("Game"), true, true);
        // All three documents are well-formed XML, so the parser logs nothing and the single line
        // comes from the loader.
        EXPECT_EQ(log.text(), "enGameASyncFile: Read/Write Error (file 'DataGame/Game.xml')\n");
        EXPECT_EQ(text(files.getCurrentGame()), "Default");
        EXPECT_EQ(broker.isDefined(enName("Game/Value")), !test.resetDone);
    }
    // This looks at what the last row left behind. Any case added after that row would begin with
    // a full load and wipe the value.
    EXPECT_EQ(broker.getInt(enName("Read")), 3) << "values before the bad section stay";
}

TEST_F(enGameFileManagerTest, ADamagedMergedGroupKeepsEveryValueThatReadsAndLogsEachSkipped)
{
    writeGame("Game", value("Game/Value", "Int", "1"));
    files.addSaveGroup(enName("Game"), true, true);
    // Values are counted from 0, so the three bad ones are 1, 2 and 3: a number that does not
    // read, an element with neither type nor value, and an unknown type. The good last value shows
    // that reading goes on after them.
    writeRaw("PlayerState", "<Game><Broker>" + value("Progress/Races", "Int", "7") +
                                value("Bad/Number", "Float", "heavy") + "<Value Name=\"Cut\"/>" +
                                value("Bad/Type", "Colour", "red") + value("Progress/Time", "Float", "61.5") +
                                "</Broker></Game>");
    enLogCapture log;
    files.addSaveGroup(enName("PlayerState"), false, true);
    EXPECT_EQ(log.text(), "enGameASyncFile: Value 1 of 'PlayerState' cannot be read - skipped\n"
                          "enGameASyncFile: Value 2 of 'PlayerState' cannot be read - skipped\n"
                          "enGameASyncFile: Value 3 of 'PlayerState' cannot be read - skipped\n");
    EXPECT_EQ(broker.getInt(enName("Progress/Races")), 7);
    EXPECT_EQ(broker.getFloat(enName("Progress/Time")), 61.5f);
    // Loading from the group called PlayerState does not mark a value as player state; the flag
    // would have to be written in the file.
    EXPECT_FALSE(broker.getPlayerStateFlag(enName("Progress/Races"))) << "flags come from the file";
    EXPECT_FALSE(broker.isDefined(enName("Bad/Number")));
    EXPECT_FALSE(broker.isDefined(enName("Bad/Type")));
    EXPECT_EQ(broker.getInt(enName("Game/Value")), 1);
    EXPECT_EQ(text(files.getCurrentGame()), "Game") << "the merge still counts as read";
}

TEST_F(enGameFileManagerTest, SavingWritesTheValuesOfTheFilterAndParticlesWithFilterFour)
{
    writeGame("Game", value("Game/Value", "Int", "1"));
    files.addSaveGroup(enName("Game"), true, true);
    // Three values, three fates: Game/Value was marked for saving when it was loaded, Sound/Volume
    // gets the options flag, and Loose gets no flag, so neither save may write it.
    broker.setFloat(enName("Sound/Volume"), 0.25f);
    broker.setOptionsFlag(enName("Sound/Volume"), true);
    broker.setInt(enName("Loose"), 9);
    enParticleRecordManager::instance().addOrReplace(enParticleRecord(enName("spark")));

    // Both calls only queue the writing; the files may be read back only after serve.
    files.saveGame(enName("options"), kSaveFilterOptions);
    files.saveGame(enName("Game"), kSaveFilterSaved);
    serve();
    const std::string options = fileTest::readAll("DataGame/options.xml");
    EXPECT_NE(options.find("Sound/Volume"), std::string::npos);
    EXPECT_EQ(options.find("Game/Value"), std::string::npos);
    EXPECT_EQ(options.find("ParticleRecords"), std::string::npos);
    const std::string game = fileTest::readAll("DataGame/Game.xml");
    EXPECT_NE(game.find("Game/Value"), std::string::npos);
    EXPECT_EQ(game.find("Loose"), std::string::npos);
    // The order of the sections is part of the format: the broker's values come before the
    // particle records.
    EXPECT_LT(game.find("<Broker>"), game.find("<ParticleRecords>"));
    EXPECT_NE(game.find("Name=\"spark\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("DataGame/Game.xml#")) << "the old file is kept as its backup";

    // What was saved loads back.
    enParticleRecordManager::instance().reset();
    files.addSaveGroup(enName("Game"), true, true);
    EXPECT_EQ(broker.getInt(enName("Game/Value")), 1);
    // The table was reset before loading, so "spark" can only have come from the file. It lands at
    // index 1, behind the record that the reset itself leaves.
    EXPECT_EQ(enParticleRecordManager::instance().indexOf(enName("spark")), 1);
}

TEST_F(enGameFileManagerTest, TheParticleSaveWritesOnlyTheParticleRecords)
{
    // No helper has written a game file in this test, so the folder is created here for the save
    // to write into.
    std::filesystem::create_directory("DataGame");
    broker.setInt(enName("Game/Value"), 1);
    // The value is marked for saving, so an ordinary save of the game would include it. Its
    // absence below therefore comes from the kind of save and not from a missing flag.
    broker.setSaveFlag(enName("Game/Value"), true);
    // This call takes the whole path with its extension, whereas saveGame takes a bare group name.
    files.saveParticles(enName("DataGame/Particles.xml"));
    serve();
    const std::string saved = fileTest::readAll("DataGame/Particles.xml");
    // A reverse search limited to position 0 returns 0 only if the text starts with this string,
    // so nothing may stand before the particle section.
    EXPECT_EQ(saved.rfind("<Game>\r\n  <ParticleRecords>\r\n    <ParticleRecord Name=\"particle/seed\">", 0), 0u);
    EXPECT_EQ(saved.find("Broker"), std::string::npos);
}

TEST_F(enGameFileManagerTest, AMergedValueOfAnotherTypeThanTheDeclaredOneIsSkipped)
{
    writeGame("Game", value("Race/Laps", "Int", "3") + value("Sound/On", "Bool", "True") +
                          value("Sound/Volume", "Float", "0.8") + value("Player/Name", "String", "ANNA"));
    files.addSaveGroup(enName("Game"), true, true);
    // Types have to match exactly and nothing is converted: a Float is refused for a Bool and an
    // Int for a String. Here the type of a key is the one the broker already holds from the game
    // file, so a key that is new to the broker has nothing to clash with.
    writeGame("PlayerState", value("Race/Laps", "String", "many") + value("Sound/On", "Float", "2.5") +
                                 value("Sound/Volume", "Float", "0.25") + value("Player/Name", "Int", "7") +
                                 value("Unknown/Key", "Int", "5"));
    enLogCapture log;
    files.addSaveGroup(enName("PlayerState"), false, true);
    EXPECT_EQ(log.text(), "enGameASyncFile: 'Race/Laps' of 'PlayerState' has the type String where Int is declared - skipped\n"
                          "enGameASyncFile: 'Sound/On' of 'PlayerState' has the type Float where Bool is declared - skipped\n"
                          "enGameASyncFile: 'Player/Name' of 'PlayerState' has the type Int where String is declared - skipped\n");
    EXPECT_EQ(broker.getInt(enName("Race/Laps")), 3) << "the declared value stays";
    EXPECT_TRUE(broker.getBool(enName("Sound/On")));
    EXPECT_STREQ(broker.getString(enName("Player/Name")).getText(), "ANNA");
    EXPECT_EQ(broker.getFloat(enName("Sound/Volume")), 0.25f) << "a value of its own type loads";
    EXPECT_EQ(broker.getInt(enName("Unknown/Key")), 5) << "a key nothing declares takes the file's type";
}

TEST_F(enGameFileManagerTest, ACutMergedFileIsReadFromTheBackupItsLastSaveKept)
{
    struct Case
    {
        const char* edge;
        std::string text;
    };
    // The damaged file holds 4 races and the backup 3, so the number read at the end tells which
    // of the two was used.
    const std::string whole = "<Game>\r\n<Broker>\r\n" + value("Progress/Races", "Int", "4") + "</Broker>\r\n</Game>\r\n";
    // The first row ends inside the Value tag. The second drops the last four characters, leaving
    // "</Gam", so its value is complete and yet must not be used. The last row is well-formed XML
    // but has the wrong root, and that too sends the loader to the backup.
    const Case cases[] = {
        {"cut in a value", whole.substr(0, whole.find("Value=\"4\""))},
        {"cut before its root closes", whole.substr(0, whole.size() - 4)},
        {"empty", ""},
        {"no game root", "<Scene/>"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.edge);
        writeGame("Game", value("Game/Value", "Int", "1"));
        files.addSaveGroup(enName("Game"), true, true);
        writeRaw("PlayerState", test.text);
        fileTest::writeAll("DataGame/PlayerState.xml#",
                           "<Game>\r\n<Broker>\r\n" + value("Progress/Races", "Int", "3") + "</Broker>\r\n</Game>\r\n");
        enLogCapture log;
        files.addSaveGroup(enName("PlayerState"), false, true);
        // Searched for rather than compared whole, because the lines logged before it depend on
        // how the file is damaged.
        EXPECT_NE(log.text().find("enGameASyncFile: 'DataGame/PlayerState.xml' is cut short or unreadable - reading "
                                  "its backup 'DataGame/PlayerState.xml#'\n"),
                  std::string::npos)
            << log.text();
        EXPECT_EQ(broker.getInt(enName("Progress/Races")), 3) << "the backup's value";
        // Values read from the backup belong to the group and not to the backup file, so the next
        // save writes them to the group's own file.
        EXPECT_EQ(text(broker.getSaveFile(enName("Progress/Races"))), "PlayerState") << "saved to the group again";
        EXPECT_EQ(text(files.getLastLoaded()), "PlayerState");
        EXPECT_EQ(waitingReads(), 0u) << "read in the same processing";
    }
}

// A save killed half-way leaves its temporary files; declaring the group at
// the next start removes them, says so, and loads the group's file as it is.
TEST_F(enGameFileManagerTest, DeclaringAGroupRemovesTheTemporariesOfASaveThatDidNotEnd)
{
    writeRaw("options", "<Game>\r\n<Broker>\r\n" + value("Sound/Level", "Int", "7") + "</Broker>\r\n</Game>\r\n");
    fileTest::writeAll("DataGame/options.xml.tmp", "<Game>\r\n<Bro");
    // A save can leave two temporaries, one for the file and one for its backup, and both have to
    // go. Their cut contents are never read: the value 7 below comes from the whole file.
    fileTest::writeAll("DataGame/options.xml#.tmp", "<Game>");
    fileTest::writeAll("DataGame/other.xml.tmp", "not a temporary of the group");
    enLogCapture log;
    files.addSaveGroup(enName("options"), false, true);
    EXPECT_EQ(log.text(), "enGameASyncFile: Removed 'DataGame/options.xml.tmp' left by a save that did not end\n"
                          "enGameASyncFile: Removed 'DataGame/options.xml#.tmp' left by a save that did not end\n");
    EXPECT_FALSE(std::filesystem::exists("DataGame/options.xml.tmp"));
    EXPECT_FALSE(std::filesystem::exists("DataGame/options.xml#.tmp"));
    EXPECT_TRUE(std::filesystem::exists("DataGame/other.xml.tmp")) << "another group's file is not ours to remove";
    EXPECT_EQ(broker.getInt(enName("Sound/Level")), 7);

    // Declaring the group again goes through the same check with nothing left to remove, so normal
    // starts add no lines to the log.
    log.clear();
    files.addSaveGroup(enName("options"), false, true);
    EXPECT_EQ(log.text(), "") << "nothing left, nothing said";
}

TEST_F(enGameFileManagerTest, TheBackupIsReadOnlyForACutFileOfAMergedGroupAndOnlyOnce)
{
    writeGame("Game", value("Game/Value", "Int", "1"));
    files.addSaveGroup(enName("Game"), true, true);
    const std::string backup = "<Game><Broker>" + value("Progress/Races", "Int", "3") + "</Broker></Game>";

    // An absent file is a fresh start: an old backup is not brought back.
    fileTest::writeAll("DataGame/PlayerState.xml#", backup);
    {
        // Each part has its own block, so its capture holds only the lines of its own request.
        enLogCapture log;
        files.addSaveGroup(enName("PlayerState"), false, true);
        EXPECT_EQ(log.text(), "enGameASyncFile: The file 'DataGame/PlayerState.xml' does not exist/can't be created\n");
        EXPECT_FALSE(broker.isDefined(enName("Progress/Races")));
    }
    // A cut backup under a cut file: both fail, nothing is read, no loop.
    writeRaw("PlayerState", "<Game><Bro");
    fileTest::writeAll("DataGame/PlayerState.xml#", "<Game><Broker><Val");
    {
        enLogCapture log;
        files.addSaveGroup(enName("PlayerState"), false, true);
        // The sequence is one failed parse of the file, one switch to the backup and one failed
        // parse of that, with no third attempt. The parser names the group's file both times; only
        // the loader's line shows which path was being read.
        EXPECT_EQ(log.text(), "Error parsing XML file: \"PlayerState.xml\" (line 1)\n"
                              "enGameASyncFile: Read/Write Error (file 'DataGame/PlayerState.xml')\n"
                              "enGameASyncFile: 'DataGame/PlayerState.xml' is cut short or unreadable - reading its "
                              "backup 'DataGame/PlayerState.xml#'\n"
                              "Error parsing XML file: \"PlayerState.xml\" (line 1)\n"
                              "enGameASyncFile: Read/Write Error (file 'DataGame/PlayerState.xml#')\n");
        EXPECT_FALSE(broker.isDefined(enName("Progress/Races")));
        EXPECT_EQ(waitingReads(), 0u);
    }
    // The game file's full load never falls back: a reset world is not patched up.
    writeRaw("Game", "<Game><Bro");
    // The backup holds 9 and is perfectly readable, so finding 1 afterwards shows that it was
    // ignored and that the failed parse left the broker as it was.
    fileTest::writeAll("DataGame/Game.xml#", "<Game><Broker>" + value("Game/Value", "Int", "9") + "</Broker></Game>");
    {
        enLogCapture log;
        files.addSaveGroup(enName("Game"), true, true);
        EXPECT_EQ(log.text().find("backup"), std::string::npos) << log.text();
        EXPECT_EQ(broker.getInt(enName("Game/Value")), 1);
        EXPECT_EQ(text(files.getCurrentGame()), "Default");
    }
}

namespace
{
// A game's table that declares one key an Int.
class OneDeclaredInt : public enSavedTypes
{
public:
    // An empty type means that this table declares nothing for the key; the type the broker
    // already holds then decides.
    enXmlData::Type declaredType(enName key) const override
    {
        return key == enName("Race/Laps") ? enXmlData::kInt : enXmlData::kEmpty;
    }
};
} // namespace

TEST_F(enGameFileManagerTest, TheGamesTableOfSavedTypesDeclaresKeysTheBrokerDoesNotHoldYet)
{
    writeGame("Game", value("Sound/On", "Bool", "True"));
    files.addSaveGroup(enName("Game"), true, true);
    // Each value takes a different path: Race/Laps clashes with the table although the broker
    // doesn't know it, Sound/On is missing from the table and clashes with the broker's Bool, and
    // Other is declared by neither and loads.
    writeGame("options", value("Race/Laps", "Float", "2.5") + value("Sound/On", "Int", "1") +
                             value("Other", "String", "kept"));
    OneDeclaredInt table;
    // The slot is given the address of a local, so the table has to stay alive until the slot is
    // cleared.
    enServiceSlot<enSavedTypes>::instance().install(&table);
    enLogCapture log;
    files.addSaveGroup(enName("options"), false, true);
    // Cleared straight after the load and before any check, so that no later test finds a pointer
    // to a table that has gone out of scope.
    enServiceSlot<enSavedTypes>::instance().clear();
    EXPECT_EQ(log.text(), "enGameASyncFile: 'Race/Laps' of 'options' has the type Float where Int is declared - skipped\n"
                          "enGameASyncFile: 'Sound/On' of 'options' has the type Int where Bool is declared - skipped\n");
    EXPECT_FALSE(broker.isDefined(enName("Race/Laps")));
    EXPECT_TRUE(broker.getBool(enName("Sound/On"))) << "what the table leaves out, the broker declares";
    EXPECT_STREQ(broker.getString(enName("Other")).getText(), "kept");
}
