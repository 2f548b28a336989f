// The race table's game file: records read over the built-in ones, a bad
// record skipped with a log line while its neighbours load, and the file
// read from the data folder at start.

#include "game/race/player/gaRaceTableFile.h"

#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/xml/enXmlWriter.h"
#include "game/race/player/gaPlayerState.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks that race table records survive writing and reading, and that a refused record leaves the
// built-in entry in place. Most cases build records in memory, let the table's own writer turn
// them into a document and apply that to the shared player state; the rest feed in XML text or a
// file in the data folder. Each outcome is read from three places: the number of records loaded,
// the log, and the entries of the player state. That state outlives a test, so it has to be reset
// before other records are judged.
gaRaceTableEntry raceTableRecord(const char* scene, std::int32_t playerCar = -1, std::int32_t opponentCar = -1,
    std::int32_t image = 7, std::int32_t nameNumber = 12)
{
    gaRaceTableEntry entry;
    entry.image = image;
    entry.nameNumber = nameNumber;
    entry.rating = 2;
    entry.scene = scene;
    // 3.25 is exact in binary, so it can pass through text and still be compared with plain
    // equality.
    entry.distance = 3.25f;
    entry.playerCar = playerCar;
    entry.opponentCar = opponentCar;
    return entry;
}

std::string raceTableText(const enXmlElement& document)
{
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    EXPECT_TRUE(xmlToText(document, text, length));
    // Built with the length that came with the text, so nothing depends on a terminating zero.
    return std::string(text.get(), length);
}

class gaRaceTableFileTest : public fileTest::TempFolder
{
protected:
    void TearDown() override
    {
        // The player state is shared by the whole program. Without the reset, a scene such as
        // "Stages/First" would stay in race 0 and a later test would not find the built-in
        // "RaceTest/France1".
        state.resetForTests();
        TempFolder::TearDown();
    }

    int applyRecords(const std::map<std::int32_t, gaRaceTableEntry>& records)
    {
        // Uses the real writer, so a key that writer and reader spell differently makes the count
        // fall short.
        const std::unique_ptr<enXmlElement> document = gaRaceTableFile::write(records);
        EXPECT_NE(document, nullptr);
        // -1 stands for a document that could not be written and cannot be mistaken for a count of
        // loaded records.
        return document ? gaRaceTableFile::apply(*document, state) : -1;
    }

    gaPlayerState& state = gaPlayerState::instance();
};
} // namespace

TEST_F(gaRaceTableFileTest, WrittenRecordsReadBackOverTheBuiltInOnes)
{
    // Races 0 and 38 are the two ends of the range. Race 27 names cars, among them the extra car
    // 23, while the others leave both cars at -1, so both forms must come back unchanged.
    const std::map<std::int32_t, gaRaceTableEntry> records = {
        {0, raceTableRecord("Stages/First")}, {3, raceTableRecord("Stages/Third")}, {27, raceTableRecord("Stages/C", 4, 23)},
        {38, raceTableRecord("Stages/Last")}};
    EXPECT_EQ(applyRecords(records), 4);
    for (const auto& [race, expected] : records)
    {
        SCOPED_TRACE(race);
        const gaRaceTableEntry& entry = state.getRaceEntry(race);
        EXPECT_EQ(entry.scene, expected.scene);
        EXPECT_EQ(entry.image, 7);
        EXPECT_EQ(entry.nameNumber, 12);
        EXPECT_EQ(entry.rating, 2);
        EXPECT_EQ(entry.distance, 3.25f);
        EXPECT_EQ(entry.playerCar, expected.playerCar);
        EXPECT_EQ(entry.opponentCar, expected.opponentCar);
    }
    EXPECT_EQ(state.getRaceEntry(1).scene, "") << "a race the file does not name keeps its entry";
}

TEST_F(gaRaceTableFileTest, ABadRecordIsLoggedAndSkippedWhileItsNeighboursLoad)
{
    struct Case
    {
        const char* what;
        std::int32_t race;
        gaRaceTableEntry bad;
        const char* logged;
    };
    // Each record breaks one rule and keeps its other fields valid, so the logged reason can only
    // come from that field. With cars 99 and 1 the player's car is at fault, with 1 and 8 the
    // opponent's. The image 1073741824 has sixteen zero low bits, so cut down to 16 bits it would
    // pass as image 0.
    const Case cases[] = {
        {"a scene leaving the scene folder", 26, raceTableRecord("../x"), "Race26 - its scene name"},
        {"an absolute scene", 26, raceTableRecord("/etc/x"), "Race26 - its scene name"},
        {"an empty scene", 26, raceTableRecord(""), "Race26 - its scene name"},
        {"a player car outside the roster", 26, raceTableRecord("Stages/Bad", 99, 1), "Race26 - it names a car"},
        {"an opponent car outside the roster", 26, raceTableRecord("Stages/Bad", 1, 8), "Race26 - it names a car"},
        {"an image past a 16-bit code", 26, raceTableRecord("Stages/Bad", -1, -1, 1073741824), "Race26 - its image"},
        {"an image below none", 26, raceTableRecord("Stages/Bad", -1, -1, -2), "Race26 - its image"},
        {"the largest name number", 26, raceTableRecord("Stages/Bad", -1, -1, 7, 2147483647), "Race26 - its name number"},
        {"a name number below 0", 26, raceTableRecord("Stages/Bad", -1, -1, 7, -1), "Race26 - its name number"},
        {"a record after the last race", 39, raceTableRecord("Stages/Bad"), "Race39 - races are numbered 0 to 38"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // The case before loaded races 25 and 27. Without the reset, their scenes could be left
        // over from it and hide a neighbour that failed to load.
        state.resetForTests();
        enLogCapture log;
        // The map is ordered by race, so a bad race 26 sits between its two good neighbours, and
        // race 39 comes after them.
        const int loaded = applyRecords(
            {{25, raceTableRecord("Stages/Before", 0, 4)}, {test.race, test.bad}, {27, raceTableRecord("Stages/After")}});
        EXPECT_EQ(loaded, 2);
        EXPECT_NE(log.text().find(test.logged), std::string::npos) << log.text();
        EXPECT_EQ(state.getRaceEntry(25).scene, "Stages/Before");
        EXPECT_EQ(state.getRaceEntry(25).opponentCar, 4);
        EXPECT_EQ(state.getRaceEntry(27).scene, "Stages/After");
        // Race 26 must still have its built-in entry, with no scene and no car, so no part of a
        // refused record may be taken over.
        EXPECT_EQ(state.getRaceEntry(26).scene, "");
        EXPECT_EQ(state.getRaceEntry(26).playerCar, -1);
    }
}

TEST_F(gaRaceTableFileTest, ValuesOfAnotherShapeOrTypeAreRefused)
{
    // One value is good, race 5's scene. The others have a wrong type, an unknown field, a
    // negative race, a race number too large for 32 bits and a foreign first part.
    const std::string text = "<Game><Broker>"
                             "<Value Name=\"RaceTable/Race3/Scene\" Type=\"Int\" Value=\"4\"/>"
                             "<Value Name=\"RaceTable/Race4/Colour\" Type=\"Int\" Value=\"4\"/>"
                             "<Value Name=\"RaceTable/Race-1/Scene\" Type=\"String\" Value=\"Stages/A\"/>"
                             "<Value Name=\"RaceTable/Race99999999999/Scene\" Type=\"String\" Value=\"Stages/A\"/>"
                             "<Value Name=\"Other/Race5/Scene\" Type=\"String\" Value=\"Stages/A\"/>"
                             "<Value Name=\"RaceTable/Race5/Scene\" Type=\"String\" Value=\"Stages/Five\"/>"
                             "</Broker></Game>";
    enXmlParser parser;
    const std::unique_ptr<enXmlElement> document = parser.parse(text.data(), text.size());
    ASSERT_NE(document, nullptr);
    enLogCapture log;
    EXPECT_EQ(gaRaceTableFile::apply(*document, state), 1);
    EXPECT_EQ(state.getRaceEntry(5).scene, "Stages/Five");
    EXPECT_EQ(state.getRaceEntry(3).scene, "RaceTest/Italy2") << "the built-in record stays";
    EXPECT_EQ(state.getRaceEntry(4).scene, "");
    // The reasons differ by how far a name could be read. Races 3 and 4 are found but hold a value
    // that does not fit, the huge number is refused by range, and the two names of another shape
    // are logged whole.
    for (const char* logged : {"Race3 - it holds a value", "Race4 - it holds a value", "'RaceTable/Race-1/Scene'",
                               "Race99999999999 - races are numbered", "'Other/Race5/Scene'"})
        EXPECT_NE(log.text().find(logged), std::string::npos) << logged << " in " << log.text();
}

TEST_F(gaRaceTableFileTest, TheGameFileIsReadFromTheDataFolder)
{
    {
        // The capture has its own block, so the message about the missing file cannot be mistaken
        // for the one about the broken file below.
        enLogCapture log;
        EXPECT_EQ(gaRaceTableFile::load(state), 0);
        EXPECT_NE(log.text().find("cannot read 'DataGame/RaceTable.xml'"), std::string::npos) << log.text();
        EXPECT_EQ(state.getRaceEntry(0).scene, "RaceTest/France1");
    }
    // The elements are never closed, so the file can be read but not parsed, and that gets its own
    // message.
    fileTest::writeAll("DataGame/RaceTable.xml", "<Game><Broker>");
    {
        enLogCapture log;
        EXPECT_EQ(gaRaceTableFile::load(state), 0);
        EXPECT_NE(log.text().find("is no XML"), std::string::npos) << log.text();
    }
    const std::unique_ptr<enXmlElement> document =
        gaRaceTableFile::write({{1, raceTableRecord("Stages/One")}, {3, raceTableRecord("Stages/Three")}});
    ASSERT_NE(document, nullptr);
    fileTest::writeAll("DataGame/RaceTable.xml", raceTableText(*document));
    EXPECT_EQ(gaRaceTableFile::load(state), 2);
    // Race 0 is not in the file and keeps its built-in scene although the load succeeded.
    EXPECT_EQ(state.getRaceEntry(0).scene, "RaceTest/France1");
    EXPECT_EQ(state.getRaceEntry(1).scene, "Stages/One");
    EXPECT_EQ(state.getRaceEntry(3).scene, "Stages/Three");
}
