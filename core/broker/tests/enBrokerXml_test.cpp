/*
 * Tests how a broker's entries become a Broker element and how such an element becomes a broker
 * again. The writer picks entries by filter and save file; the reader fills a separate broker, or
 * gives null when any child cannot be read, and a caller merges the result into its own broker.
 * The round-trip tests go from entries to text, through the parser and back, which checks writer
 * and reader against each other. The fixture registers the enTestParams prototype, without which
 * an XmlData value cannot be read.
 */
#include "core/broker/enBrokerXml.h"
#include "core/broker/enXmlDataList.h"
#include "core/broker/tests/enBrokerFixture.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const enName kGame("Game");
const enName kOptions("options");
const enName kPlayerState("PlayerState");

// The prototype list is a single shared instance. Each test adds its prototype on the way in and
// clears the list on the way out, so nothing registered here reaches the next test.
struct enBrokerXmlTest : ::testing::Test
{
    enBrokerXmlTest() { enXmlDataList::instance().add(std::make_unique<enTestParams>()); }
    ~enBrokerXmlTest() override { enXmlDataList::instance().clear(); }
};

// The "Name" of each child, in order.
std::vector<std::string> writtenPaths(const enXmlElement& broker)
{
    // Takes the path from attribute 0, relying on the writer putting "Name" first. The order of
    // the children is kept, so the callers check order as well as content.
    std::vector<std::string> paths;
    for (const enXmlElement* child = broker.getFirstChild(); child != nullptr; child = child->getNextSibling())
        paths.emplace_back(child->getAttribute(0).value.getText());
    return paths;
}

// Index order is the order of the paths' ids.
std::vector<std::string> inIndexOrder(std::vector<const char*> paths)
{
    // Ids depend on which names the process interned first, so the expected paths are sorted by id
    // here; a fixed order in the tests could fail when other tests run before them.
    std::sort(paths.begin(), paths.end(), [](const char* a, const char* b) { return enName(a).getId() < enName(b).getId(); });
    return {paths.begin(), paths.end()};
}

TEST_F(enBrokerXmlTest, AnIntEntryIsWrittenWithItsTwoFlagsAfterTheValue)
{
    enBroker broker;
    broker.setInt(enName("Race/Laps"), 3);
    const std::unique_ptr<enXmlElement> element = brokerWriteXml(broker, enName(), kSaveFilterAll);
    EXPECT_EQ(describeXml(element.get()),
              "Broker [Value Name='Race/Laps' Type='Int' Value='3' SaveOptions='False' SavePlayerState='False']");
    EXPECT_EQ(xmlText(*element), "<Broker>\r\n"
                                 "  <Value Name=\"Race/Laps\" Type=\"Int\" Value=\"3\" SaveOptions=\"False\" "
                                 "SavePlayerState=\"False\"/>\r\n"
                                 "</Broker>\r\n");

    // A broker with nothing to write still gives an element, a childless one. Null is kept for
    // failure.
    const std::unique_ptr<enXmlElement> empty = brokerWriteXml(enBroker(), enName(), kSaveFilterAll);
    EXPECT_EQ(xmlText(*empty), "<Broker/>\r\n");
}

// One broker whose entries differ in flags, save file and type.
struct FilterBroker
{
    // The entries differ by one condition at a time: GameUnsaved has the file but not the S flag,
    // OptionsOnly has O without S, and FileSaved meets the S flag but is an XmlFilename. A filter
    // that forgets a condition therefore writes a path too many.
    FilterBroker()
    {
        set("Filter/None", enName(), 0);
        set("Filter/GameSaved", kGame, enXmlData::kSaveFlag);
        set("Filter/GameInCapitals", enName("GAME"), enXmlData::kSaveFlag);
        set("Filter/GameUnsaved", kGame, 0);
        set("Filter/OptionsSaved", kOptions, enXmlData::kSaveFlag | enXmlData::kOptionsFlag);
        set("Filter/OptionsOnly", kOptions, enXmlData::kOptionsFlag);
        set("Filter/StateSaved", kPlayerState, enXmlData::kSaveFlag | enXmlData::kPlayerStateFlag);
        set("Filter/StateOnly", kPlayerState, enXmlData::kPlayerStateFlag);
        broker.setXmlFilename(enName("Filter/FileSaved"), enName("Cars/T1"));
        mark("Filter/FileSaved", kGame, enXmlData::kSaveFlag);
        broker.setXmlData(enName("Filter/ParamsSaved"), std::make_unique<enTestParams>());
        mark("Filter/ParamsSaved", kGame, enXmlData::kSaveFlag);
        // Flags on an empty entry: never written.
        mark("Filter/Empty", kGame, enXmlData::kSaveFlag | enXmlData::kOptionsFlag | enXmlData::kPlayerStateFlag);
    }

    void set(const char* path, enName saveFile, std::uint32_t flags)
    {
        broker.setFloat(enName(path), 0.5f);
        mark(path, saveFile, flags);
    }

    // Sets the save file and all three flags, clearing those missing from the mask. The value is
    // not touched, so a path without one stays an empty entry that merely carries flags.
    void mark(const char* path, enName saveFile, std::uint32_t flags)
    {
        enXmlData* entry = broker.getEntry(enName(path));
        entry->setSaveFile(saveFile);
        for (enXmlData::Flag flag : {enXmlData::kSaveFlag, enXmlData::kPlayerStateFlag, enXmlData::kOptionsFlag})
            entry->setFlag(flag, (flags & flag) != 0);
    }

    enBroker broker;
};

TEST_F(enBrokerXmlTest, EachFilterWritesExactlyItsEntries)
{
    const FilterBroker fixture;
    const std::vector<const char*> all = {"Filter/None",        "Filter/GameSaved",   "Filter/GameInCapitals",
                                          "Filter/GameUnsaved", "Filter/OptionsSaved", "Filter/OptionsOnly",
                                          "Filter/StateSaved",  "Filter/StateOnly",   "Filter/FileSaved",
                                          "Filter/ParamsSaved"};
    struct Case
    {
        const char* name;
        int filter;
        enName file;
        std::vector<const char*> paths;
    };
    // The file counts for filter 1 alone: the cases for 2, 3 and 4 pass Game and still expect
    // entries saved to options or PlayerState. Numbers outside the known filters select like 0.
    const Case cases[] = {
        {"0: every non-empty entry", kSaveFilterAll, kGame, all},
        {"1: saved to the file, in any capitals", kSaveFilterFile, enName("gAME"),
         {"Filter/GameSaved", "Filter/GameInCapitals", "Filter/FileSaved", "Filter/ParamsSaved"}},
        {"1: another file", kSaveFilterFile, kOptions, {"Filter/OptionsSaved"}},
        {"2: with the O flag", kSaveFilterOptions, kGame, {"Filter/OptionsSaved", "Filter/OptionsOnly"}},
        {"3: with the PS flag", kSaveFilterPlayerState, kGame, {"Filter/StateSaved", "Filter/StateOnly"}},
        {"4: with the S flag but no XmlFilename", kSaveFilterSaved, kGame,
         {"Filter/GameSaved", "Filter/GameInCapitals", "Filter/OptionsSaved", "Filter/StateSaved", "Filter/ParamsSaved"}},
        {"5: as 0", 5, kGame, all},
        {"-1: as 0", -1, kGame, all},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<enXmlElement> element = brokerWriteXml(fixture.broker, test.file, test.filter);
        // Null would mean that the writer failed; stop before it is dereferenced.
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(writtenPaths(*element), inIndexOrder(test.paths));
    }
}

// An XmlData entry may hold a null parameter set. It is not empty, yet there is no element to
// write for it, so the writer gives null for the whole broker and not a Broker with the value
// missing.
TEST_F(enBrokerXmlTest, AnXmlDataEntryWithoutAParameterSetFailsTheWholeWriter)
{
    enBroker broker;
    broker.setInt(enName("Whole/Int"), 1);
    broker.setXmlData(enName("Whole/NoParams"), nullptr);
    EXPECT_EQ(brokerWriteXml(broker, enName(), kSaveFilterAll), nullptr);
    EXPECT_EQ(brokerWriteXmlValue(*broker.getEntry(enName("Whole/NoParams"))), nullptr);
    // An empty entry has no element either, so asking for it alone gives null; the broker writer
    // passes over such entries and does not fail on them.
    EXPECT_EQ(brokerWriteXmlValue(*broker.getEntry(enName("Whole/Empty"))), nullptr);
    // Not selected, not in the way.
    EXPECT_NE(brokerWriteXml(broker, enName(), kSaveFilterOptions), nullptr);
}

// A broker with one value of each type, all saved to "Game", each with its
// own O and PS flags; values that two decimals hold exactly.
void fillSavedMixed(enBroker& broker)
{
    const std::vector<enBrokerTypeCase> cases = brokerTypeCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const enName path = mixedPath(cases[i]);
        cases[i].set(broker, path);
        broker.setSaveFlag(path, true);
        // With the remainders by 2 and 3 the first four types already cover every pair of flags: 0
        // has both, 1 none, 2 only O and 3 only PS. Two swapped flags would show at 2 and 3.
        broker.setOptionsFlag(path, i % 2 == 0);
        broker.setPlayerStateFlag(path, i % 3 == 0);
        broker.setSaveFile(path, kGame);
    }
}

TEST_F(enBrokerXmlTest, ASavedGroupReadsBackAndWritesBackTheSameText)
{
    enBroker original;
    fillSavedMixed(original);
    const std::string text = xmlText(*brokerWriteXml(original, kGame, kSaveFilterFile));
    const std::unique_ptr<enXmlElement> parsed = parseXml(text);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->countChildren(), 12);

    enLogCapture capture;
    const std::unique_ptr<enBroker> loaded = brokerReadXml(*parsed, kGame, true);
    ASSERT_NE(loaded, nullptr);
    // Reading a group that the writer made must not log anything.
    EXPECT_TRUE(capture.writes.empty());
    for (const enBrokerTypeCase& test : brokerTypeCases())
    {
        SCOPED_TRACE(test.name);
        const enName path = mixedPath(test);
        test.expectValue(*loaded, path);
        EXPECT_TRUE(loaded->getSaveFlag(path));
        EXPECT_EQ(loaded->getOptionsFlag(path), original.getOptionsFlag(path));
        EXPECT_EQ(loaded->getPlayerStateFlag(path), original.getPlayerStateFlag(path));
        // The level is not part of the text. The original entries kept their default, SCENE, while
        // the reader puts what it loads at level 0.
        EXPECT_EQ(loaded->getLevel(path), 0);
        EXPECT_EQ(loaded->getSaveFile(path), kGame);
        // The two types held by pointer reach revision 1 with the one set made while reading; the
        // others are still at 0.
        const bool owned = test.type == enXmlData::kStringList || test.type == enXmlData::kXmlData;
        EXPECT_EQ(loaded->getRevision(path), owned ? 1 : 0);
    }

    // Writing the loaded broker again also catches what the checks above pass over, such as the
    // order of the children or the form of a number.
    EXPECT_EQ(xmlText(*brokerWriteXml(*loaded, kGame, kSaveFilterFile)), text);
}

TEST_F(enBrokerXmlTest, ReadingWithoutTheSaveFlagClearsAllThreeFlags)
{
    const auto element = parseXml("<Broker><Value Name=\"Race/Laps\" Type=\"Int\" Value=\"3\" SaveOptions=\"True\" "
                                  "SavePlayerState=\"True\"/></Broker>");
    ASSERT_NE(element, nullptr);
    const std::unique_ptr<enBroker> loaded = brokerReadXml(*element, kOptions, false);
    ASSERT_NE(loaded, nullptr);
    const enName laps("Race/Laps");
    EXPECT_EQ(loaded->getInt(laps), 3);
    // The text says True for both flags, but without the save flag the reader drops them along
    // with S.
    EXPECT_EQ(loaded->getEntry(laps)->getFlags(), 0u);
    EXPECT_EQ(loaded->getLevel(laps), 0);
    EXPECT_EQ(loaded->getSaveFile(laps), kOptions);

    // Reads the same element a second time, now with the save flag. S comes from this argument, as
    // the text has no attribute for it; the other two come from the attributes.
    const std::unique_ptr<enBroker> saved = brokerReadXml(*element, kOptions, true);
    EXPECT_EQ(saved->getEntry(laps)->getFlags(),
              enXmlData::kSaveFlag | enXmlData::kOptionsFlag | enXmlData::kPlayerStateFlag);
}

TEST_F(enBrokerXmlTest, LaterChildrenOfTheSamePathOverwriteEarlierOnes)
{
    const auto element = parseXml("<Broker>"
                                  "<Value Name=\"Twice\" Type=\"Int\" Value=\"1\" SaveOptions=\"True\" SavePlayerState=\"False\"/>"
                                  "<Value Name=\"Twice\" Type=\"String\" Value=\"two\"/>"
                                  "<Value Name=\"List\" Type=\"StringList\"/>"
                                  "</Broker>");
    const std::unique_ptr<enBroker> loaded = brokerReadXml(*element, kGame, true);
    ASSERT_NE(loaded, nullptr);
    // The later child replaces the type as well as the value: the path held an Int and now reads
    // as a String.
    EXPECT_EQ(loaded->getString(enName("Twice")), enName("two"));
    // The True of the first child must not carry over. A codec keeps the flags of the last element
    // that had them, so sharing one between children would fail here.
    EXPECT_FALSE(loaded->getOptionsFlag(enName("Twice"))); // the short form carries no flags
    // A list element without children gives an empty list, which is different from null, the
    // answer for a path that holds no list.
    ASSERT_NE(loaded->getStringList(enName("List")), nullptr);
    EXPECT_TRUE(loaded->getStringList(enName("List"))->empty());

    // An empty list is written without children.
    EXPECT_EQ(describeXml(brokerWriteXmlValue(*loaded->getEntry(enName("List"))).get()),
              "Value Name='List' Type='StringList' SaveOptions='False' SavePlayerState='False'");
    // No children is a valid broker with nothing in it, not a refusal.
    EXPECT_NE(brokerReadXml(*parseXml("<Broker/>"), kGame, true), nullptr);
}

TEST_F(enBrokerXmlTest, ABrokerWithOneUnreadableChildIsRefusedWhole)
{
    // Two readable children come first, so the reader has already taken values when it meets the
    // bad third one.
    const std::string good = "<Value Name=\"Refuse/A\" Type=\"Int\" Value=\"1\" SaveOptions=\"False\" SavePlayerState=\"False\"/>"
                             "<Value Name=\"Refuse/B\" Type=\"Bool\" Value=\"True\"/>";
    struct Case
    {
        const char* name;
        std::string third;
    };
    // Each third child breaks one rule. The first has SaveOptions alone: the two flags come
    // together or not at all.
    const Case cases[] = {
        {"four attributes", "<Value Name=\"Refuse/C\" Type=\"Int\" Value=\"3\" SaveOptions=\"True\"/>"},
        {"another tag", "<Item Name=\"Refuse/C\" Type=\"Int\" Value=\"3\"/>"},
        {"attributes out of order", "<Value Type=\"Int\" Name=\"Refuse/C\" Value=\"3\"/>"},
        {"type outside the table", "<Value Name=\"Refuse/C\" Type=\"Long\" Value=\"3\"/>"},
        {"unparsable number", "<Value Name=\"Refuse/C\" Type=\"Float\" Value=\"fast\"/>"},
        {"string list with a foreign child",
         "<Value Name=\"Refuse/C\" Type=\"StringList\"><Value Type=\"Int\" Value=\"3\"/></Value>"},
        {"parameter set of an unregistered class", "<Value Name=\"Refuse/C\" Type=\"XmlData\" Value=\"Unknown\"/>"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const auto element = parseXml("<Broker>" + good + test.third + "</Broker>");
        ASSERT_NE(element, nullptr);
        enBroker global;
        // Refuse/A starts at 9 and Refuse/B empty. If a half-read broker came back, the merge
        // below would turn A into 1 and fill B.
        global.setInt(enName("Refuse/A"), 9);
        enLogCapture capture;
        const std::unique_ptr<enBroker> loaded = brokerReadXml(*element, kGame, true);
        EXPECT_EQ(loaded, nullptr);
        EXPECT_TRUE(capture.writes.empty());
        if (loaded != nullptr)
            global.merge(*loaded);
        EXPECT_EQ(global.getInt(enName("Refuse/A")), 9);
        EXPECT_TRUE(global.isEmpty(enName("Refuse/B")));
    }

    // The root's tag is checked too: the same two readable children under another tag are refused.
    EXPECT_EQ(brokerReadXml(*parseXml("<Game>" + good + "</Game>"), kGame, true), nullptr);
}

TEST_F(enBrokerXmlTest, ASavedTextThatWouldNotReadBackIsCutAndTheRestLoads)
{
    enBroker state;
    // Marks an entry so that the file filter below picks it: S flag and save file PlayerState,
    // with PS set to be checked after loading.
    const auto save = [&](const char* path) {
        state.setSaveFlag(enName(path), true);
        state.setPlayerStateFlag(enName(path), true);
        state.setSaveFile(enName(path), kPlayerState);
    };
    // Ten bytes with a double quote at the fourth, so "Jo " remains, its trailing blank included.
    state.setStringText("Player/Name", "Jo \"Ace\" K");
    save("Player/Name");
    state.setInt(enName("Player/Points"), 120);
    save("Player/Points");
    state.setStringText("Player/Motto", "first line\nsecond line");
    save("Player/Motto");
    const std::string longText(150, 'z');
    // Only the second string is too long, so the list must keep both strings, with the second cut
    // to 99 bytes.
    state.setStringList(enName("Player/Cars"), enStringList{enString("T1"), enString(longText.c_str())});
    save("Player/Cars");
    state.setBool(enName("Player/Champion"), true);
    save("Player/Champion");
    // 7 + 100 = 107 bytes, over the 99 that read back. A cut path would be the name of another
    // entry, so the value is left out instead of being stored under it.
    const std::string longPath = "Player/" + std::string(100, 'p');
    state.setInt(enName(longPath.c_str()), 5);
    save(longPath.c_str());

    std::string text;
    {
        // The inner block ends the capture before the text is read back, so the log checked here
        // comes from writing alone.
        enLogCapture capture;
        text = xmlText(*brokerWriteXml(state, kPlayerState, kSaveFilterFile));
        const std::string log = capture.text();
        EXPECT_NE(log.find("enXmlValueCodec: Text of 10 bytes cut to \"Jo \" to be readable\n"), std::string::npos);
        EXPECT_NE(log.find("enXmlValueCodec: Text of 22 bytes cut to \"first line\" to be readable\n"), std::string::npos);
        EXPECT_NE(log.find("enXmlValueCodec: Text of 150 bytes cut to \"" + longText.substr(0, 99) + "\""),
                  std::string::npos);
        EXPECT_NE(log.find("brokerWriteXml: Value left out, its path of 107 bytes would not read back"),
                  std::string::npos);
    }

    const std::unique_ptr<enXmlElement> parsed = parseXml(text);
    ASSERT_NE(parsed, nullptr);
    const std::unique_ptr<enBroker> loaded = brokerReadXml(*parsed, kPlayerState, true);
    ASSERT_NE(loaded, nullptr);
    // The values are checked after a merge into a fresh broker, so the cut texts, the uncut
    // neighbours and the flags have to survive that step too.
    enBroker global;
    global.merge(*loaded);
    EXPECT_STREQ(global.getStringText("Player/Name").getText(), "Jo ");
    EXPECT_STREQ(global.getStringText("Player/Motto").getText(), "first line");
    EXPECT_EQ(global.getInt(enName("Player/Points")), 120);
    EXPECT_TRUE(global.getBool(enName("Player/Champion")));
    ASSERT_NE(global.getStringList(enName("Player/Cars")), nullptr);
    ASSERT_EQ(global.getStringList(enName("Player/Cars"))->size(), 2u);
    EXPECT_EQ(std::string((*global.getStringList(enName("Player/Cars")))[1].getText()), longText.substr(0, 99));
    // The entry with the long path is simply absent, and its loss did not keep the others from
    // loading.
    EXPECT_TRUE(global.isEmpty(enName(longPath.c_str())));
    EXPECT_TRUE(global.getPlayerStateFlag(enName("Player/Name")));
}
}
