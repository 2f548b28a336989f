/*
 * Checks enBroker, a store of typed values found by path name, by changing a broker and reading
 * back values, types and fields. Entries are kept by the id of their name, so entry counts in
 * these tests follow name ids and not the number of values set. Rules that hold for each type run
 * over the table of brokerTypeCases(), whose cases carry their own set, expectValue and
 * expectDefault calls. Nearly every test has its own broker, so only the names are shared; the
 * last one uses the shared instance and empties it afterwards.
 */
#include "core/broker/enBroker.h"
#include "core/broker/tests/enBrokerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A save file that differs from the default "__NO_SAVE", so both a kept and a reset field can be
// told apart.
const enName kGameRoot("Game");

// A path made only for this test, so no other test touched its id.
enName freshPath(const std::string& suffix)
{
    // Static, so the number goes on across calls and suffixes: a first call with "grow" gives
    // "Fresh/grow1", a next one with "beyond" gives "Fresh/beyond2".
    static int counter = 0;
    return enName(("Fresh/" + suffix + std::to_string(++counter)).c_str());
}

TEST(enBroker, SetsAndReadsEveryTypeByPath)
{
    // One broker serves the whole loop, so the values of the earlier types stay in the store while
    // the later ones are set.
    enBroker broker;
    for (const enBrokerTypeCase& test : brokerTypeCases())
    {
        SCOPED_TRACE(test.name);
        const enName path = mixedPath(test);
        test.set(broker, path);
        test.expectValue(broker, path);
        EXPECT_EQ(broker.getEntry(path)->getType(), test.type);
        EXPECT_STREQ(enXmlData::typeName(test.type), test.name);
        EXPECT_TRUE(broker.isDefined(path));
        EXPECT_EQ(broker.getEntry(path)->getName(), path);
    }
    // The empty type and numbers without a type give "?" and not null. A new type numbered 13
    // would need the last line changed.
    EXPECT_STREQ(enXmlData::typeName(enXmlData::kEmpty), "?");
    EXPECT_STREQ(enXmlData::typeName(-1), "?");
    EXPECT_STREQ(enXmlData::typeName(13), "?");
}

TEST(enBroker, AGetOfAMissingPathMakesTheEmptyEntryAndGivesTheDefault)
{
    for (const enBrokerTypeCase& test : brokerTypeCases())
    {
        SCOPED_TRACE(test.name);
        enBroker broker;
        const enName path = freshPath(test.name);
        // Making the name gave it an id but did not touch this broker. The count has to be read
        // here, because the read in the next line makes the entry.
        EXPECT_EQ(broker.getEntryCount(), 0);
        test.expectDefault(broker, path);
        // The store reaches up to the id that was asked for: an id of 40 means entries 0 to 40, so
        // a count of 41.
        EXPECT_EQ(broker.getEntryCount(), path.getId() + 1);
        EXPECT_TRUE(broker.isEmpty(path));
        // Looked up by id and held as a pointer that can be null, hence the ASSERT before the
        // fields are read.
        const enXmlData* entry = broker.findEntry(path.getId());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getName(), path);
        EXPECT_EQ(entry->getRevision(), 0);
        EXPECT_EQ(entry->getLevel(), 1);
        EXPECT_EQ(entry->getSaveFile(), enName("__NO_SAVE"));
        EXPECT_EQ(entry->getFlags(), 0u);
    }
}

TEST(enBroker, EveryTypeReadsEveryOtherTypeAsItsDefault)
{
    const std::vector<enBrokerTypeCase> cases = brokerTypeCases();
    enBroker broker;
    for (const enBrokerTypeCase& stored : cases)
    {
        stored.set(broker, mixedPath(stored));
        for (const enBrokerTypeCase& read : cases)
        {
            // Only a read of the stored type may give the value, so that pair is left out; with n
            // types this leaves n * (n - 1) reads.
            if (read.type == stored.type)
                continue;
            SCOPED_TRACE(std::string(read.name) + " of a " + stored.name);
            read.expectDefault(broker, mixedPath(stored));
        }
    }
    // The text getter follows the same rule: the Int 3 is not turned into "3" but read as "Null",
    // the text of the empty name.
    broker.setInt(enName("Mixed/Int"), 3);
    EXPECT_STREQ(broker.getStringText("Mixed/Int").getText(), "Null");
}

TEST(enBroker, ASetOfAnotherTypeReplacesTheValueAndKeepsTheFlags)
{
    const std::vector<enBrokerTypeCase> cases = brokerTypeCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const enBrokerTypeCase& from = cases[i];
        // Pairs each type with the next and the last with the first, so each is once the old and
        // once the new type. Not every pair is tried.
        const enBrokerTypeCase& to = cases[(i + 1) % cases.size()];
        SCOPED_TRACE(std::string(from.name) + " to " + to.name);
        enBroker broker;
        const enName path("Replace/Me");
        from.set(broker, path);
        // Each field gets a value other than its default, so the checks below can tell a reset
        // from a field left alone.
        broker.setRevision(path, 9);
        broker.setLevel(path, 3);
        broker.setSaveFile(path, kGameRoot);
        broker.setSaveFlag(path, true);
        broker.setOptionsFlag(path, true);

        to.set(broker, path);
        to.expectValue(broker, path);
        EXPECT_EQ(broker.getEntry(path)->getType(), to.type);
        // The replaced entry starts again at revision 0. A list or parameter set then counts its
        // own set as a change, so 9 becomes 1 for these two and 0 for the others.
        const bool owned = to.type == enXmlData::kStringList || to.type == enXmlData::kXmlData;
        EXPECT_EQ(broker.getRevision(path), owned ? 1 : 0);
        EXPECT_EQ(broker.getLevel(path), 1);
        EXPECT_EQ(broker.getSaveFile(path), enName("__NO_SAVE"));
        EXPECT_TRUE(broker.getSaveFlag(path));
        EXPECT_TRUE(broker.getOptionsFlag(path));
        // This flag was not set before, so it shows that the replacement keeps the flags as they
        // were and adds none.
        EXPECT_FALSE(broker.getPlayerStateFlag(path));
    }
}

TEST(enBroker, RevisionCountsChangesOfTheValueOnly)
{
    enBroker broker;
    const enName path("Rev/Int");
    broker.setInt(path, 5);
    // The set that gives a new entry its type is not counted; only a later, different value is.
    // The sequence 5, 5, 6 therefore gives 0, 0, 1.
    EXPECT_EQ(broker.getRevision(path), 0);
    EXPECT_EQ(broker.getLevel(path), 1);
    EXPECT_EQ(broker.getSaveFile(path), enName("__NO_SAVE"));
    broker.setInt(path, 5);
    EXPECT_EQ(broker.getRevision(path), 0);
    broker.setInt(path, 6);
    EXPECT_EQ(broker.getRevision(path), 1);

    // Each float component counts; an equal matrix is no change.
    const enName matrix("Rev/Matrix");
    broker.setMatrix(matrix, sampleMatrix());
    broker.setMatrix(matrix, sampleMatrix());
    EXPECT_EQ(broker.getRevision(matrix), 0);
    geF44m changed = sampleMatrix();
    // Only the last of the sixteen components differs, so a comparison that stopped early would
    // miss the change.
    changed.m[3][3] += 1.0f;
    broker.setMatrix(matrix, changed);
    EXPECT_EQ(broker.getRevision(matrix), 1);

    const enName vector("Rev/Vector2");
    broker.setVector2(vector, geF2v{1, 2});
    broker.setVector2(vector, geF2v{1, 3});
    broker.setVector2(vector, geF2v{1, 3});
    // Three sets but one change: the first makes the entry, the second changes y from 2 to 3, the
    // third is equal.
    EXPECT_EQ(broker.getRevision(vector), 1);

    // Lists and parameter sets are new objects every time.
    const enName list("Rev/List");
    broker.setStringList(list, enStringList{enString("x")});
    // Already 1 after the first set, where an Int would be at 0, and an equal list counts again.
    // Do not take a higher revision of a list to mean different contents.
    EXPECT_EQ(broker.getRevision(list), 1);
    broker.setStringList(list, enStringList{enString("x")});
    EXPECT_EQ(broker.getRevision(list), 2);
    const enName params("Rev/Params");
    broker.setXmlData(params, std::make_unique<enTestParams>());
    broker.setXmlData(params, std::make_unique<enTestParams>());
    EXPECT_EQ(broker.getRevision(params), 2);

    // Counts a change by hand, from 1 to 2, while the value stays 6.
    broker.bumpRevision(path);
    EXPECT_EQ(broker.getRevision(path), 2);
    EXPECT_EQ(broker.getInt(path), 6);
}

TEST(enBroker, FlagAndFieldSettersTouchOnlyTheirOwnField)
{
    enBroker broker;
    const enName path("Fields/Value");
    broker.setInt(path, 1);
    broker.setPlayerStateFlag(path, true);
    // Compares the whole flag word and not one bit, so a setter that touched a neighbouring flag
    // would fail here.
    EXPECT_EQ(broker.getEntry(path)->getFlags(), enXmlData::kPlayerStateFlag);
    broker.setOptionsFlag(path, true);
    broker.setSaveFlag(path, true);
    // Clearing one flag must leave the two others set.
    broker.setPlayerStateFlag(path, false);
    EXPECT_EQ(broker.getEntry(path)->getFlags(), enXmlData::kSaveFlag | enXmlData::kOptionsFlag);
    broker.setLevel(path, 4);
    broker.setSaveFile(path, kGameRoot);
    EXPECT_EQ(broker.getInt(path), 1);
    // Still 0 after all the flag, level and save file setters: none of them counts as a change of
    // the value.
    EXPECT_EQ(broker.getRevision(path), 0);
    EXPECT_EQ(broker.getLevel(path), 4);
    EXPECT_EQ(broker.getSaveFile(path), kGameRoot);
}

TEST(enBroker, ClearStringKeepsTheRevisionOfAString)
{
    enBroker broker;
    const enName path("Clear/String");
    broker.setString(path, enName("a"));
    broker.setString(path, enName("b"));
    broker.setLevel(path, 2);
    // The revision is 1 from the change of "a" to "b". Clearing a string entry empties the text in
    // place, so it neither counts as a change nor resets the level.
    broker.getEntry(path)->clearString();
    EXPECT_EQ(broker.getString(path).getId(), 0);
    EXPECT_EQ(broker.getRevision(path), 1);
    EXPECT_EQ(broker.getLevel(path), 2);

    broker.setInt(path, 4);
    broker.setRevision(path, 5);
    // On an Int the same call has to change the type first, and that replaces the entry as a set
    // of another type does: the 5 is lost and the revision is 0.
    broker.getEntry(path)->clearString();
    EXPECT_EQ(broker.getEntry(path)->getType(), enXmlData::kString);
    EXPECT_EQ(broker.getRevision(path), 0);
}

TEST(enBroker, GetXmlDataChecksTheClassNameUnlessUnspecified)
{
    enBroker broker;
    const enName path("Params/Car");
    broker.setXmlData(path, std::make_unique<enTestParams>());
    enParams* params = broker.getXmlData(path);
    ASSERT_NE(params, nullptr);
    // The class name must match exactly, as the two null answers below show, while the word
    // "unspecified" is taken in any case and accepts every class.
    EXPECT_EQ(broker.getXmlData(path, "TestParams"), params);
    EXPECT_EQ(broker.getXmlData(path, "unspecified"), params);
    EXPECT_EQ(broker.getXmlData(path, "UnSpecified"), params);
    EXPECT_EQ(broker.getXmlData(path, "testparams"), nullptr);
    EXPECT_EQ(broker.getXmlData(path, "OtherTestParams"), nullptr);
    broker.setInt(path, 1);
    // The type of the entry is checked as well: "unspecified" accepts any class of parameter set,
    // but not an Int.
    EXPECT_EQ(broker.getXmlData(path, "unspecified"), nullptr);
}

TEST(enBroker, ClearEntryAndClear)
{
    enBroker broker;
    const enName path("Clear/Entry");
    broker.setInt(path, 3);
    broker.setSaveFlag(path, true);
    broker.setLevel(path, 0);
    broker.setSaveFile(path, kGameRoot);
    // Goes further than a set of another type, which keeps the flags: here they are dropped too.
    // Only the name stays, and the entry itself remains in the store.
    broker.clearEntry(path);
    const enXmlData* entry = broker.findEntry(path.getId());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEmpty());
    EXPECT_EQ(entry->getName(), path);
    EXPECT_EQ(entry->getFlags(), 0u);
    EXPECT_EQ(entry->getLevel(), 1);
    EXPECT_EQ(entry->getSaveFile(), enName("__NO_SAVE"));

    broker.setInt(enName(), 1); // the "Null" path is an entry like any other
    // Clearing by the empty name does nothing, so the value 1 is still there.
    broker.clearEntry(enName());
    EXPECT_EQ(broker.getInt(enName()), 1);

    const int count = broker.getEntryCount();
    // The name is new, so its id lies past the end of the store. A clear must not make the entry,
    // as a get would.
    broker.clearEntry(freshPath("beyond"));
    EXPECT_EQ(broker.getEntryCount(), count);

    broker.addSaveFile(kGameRoot);
    // Removes the entries themselves, not just their values, but leaves the list of save files
    // alone.
    broker.clear();
    EXPECT_EQ(broker.getEntryCount(), 0);
    EXPECT_EQ(broker.getSaveFiles(), std::vector<enName>{kGameRoot});
}

TEST(enBroker, SaveFileListIgnoresCaseAndRenameMovesEntries)
{
    enBroker broker;
    broker.addSaveFile(enName("Options"));
    // Differs only in case, so it is not added, and the first spelling stays in the list.
    broker.addSaveFile(enName("OPTIONS"));
    EXPECT_EQ(broker.getSaveFiles(), std::vector<enName>{enName("Options")});

    const enName a("Save/A");
    const enName b("Save/B");
    const enName c("Save/C");
    broker.setInt(a, 1);
    broker.setSaveFile(a, enName("options"));
    broker.setInt(b, 2);
    broker.setSaveFile(b, enName("PlayerState"));
    broker.setSaveFile(c, enName("options")); // empty entries are not collected or renamed
    // Adds the save files of entries that hold a value. The "options" of a is already listed as
    // "Options", so only "PlayerState" is new.
    broker.collectSaveFiles();
    EXPECT_EQ(broker.getSaveFiles(), (std::vector<enName>{enName("Options"), enName("PlayerState")}));

    // Matches entries without regard to case, so a moves from "options" to "Settings". The new
    // name joins the list, and the old one is not taken out.
    broker.renameSaveFile(enName("OPTIONS"), enName("Settings"));
    EXPECT_EQ(broker.getSaveFile(a), enName("Settings"));
    EXPECT_EQ(broker.getSaveFile(b), enName("PlayerState"));
    EXPECT_EQ(broker.getSaveFile(c), enName("options"));
    EXPECT_EQ(broker.getSaveFiles(),
              (std::vector<enName>{enName("Options"), enName("PlayerState"), enName("Settings")}));
}

TEST(enBroker, MergeCopiesNonEmptyEntriesDeeplyWithTheirFields)
{
    const std::vector<enBrokerTypeCase> cases = brokerTypeCases();
    enBroker source;
    for (const enBrokerTypeCase& test : cases)
    {
        test.set(source, mixedPath(test));
        source.setSaveFlag(mixedPath(test), true);
        source.setPlayerStateFlag(mixedPath(test), true);
        source.setRevision(mixedPath(test), 7);
        source.setLevel(mixedPath(test), 0);
        source.setSaveFile(mixedPath(test), kGameRoot);
    }
    const enName x("Merge/X");
    const enName kept("Merge/Kept");
    source.setString(x, enName("text"));
    source.setOptionsFlag(x, true);
    source.setRevision(x, 4);
    source.setLevel(x, 2);
    source.setSaveFile(x, enName("options"));
    // Asking is enough to make the entry, so the source has it without a value. The merge must
    // skip it and leave the 5 in the target.
    source.isEmpty(kept); // empty in the source

    enBroker target;
    // The target's entry differs in type and flags, so the merge has to replace it whole.
    target.setInt(x, 9);
    target.setSaveFlag(x, true);
    target.setInt(kept, 5);
    // Read right before the merge, so that the one set added afterwards can only be the clone.
    const int living = enTestParams::living;
    target.merge(source);

    EXPECT_EQ(target.getEntry(x)->getType(), enXmlData::kString);
    EXPECT_EQ(target.getString(x), enName("text"));
    // The flags are taken from the source and not joined with those of the target: its save flag
    // is gone. The revision, too, is copied as 4 and not counted on.
    EXPECT_EQ(target.getEntry(x)->getFlags(), enXmlData::kOptionsFlag);
    EXPECT_EQ(target.getRevision(x), 4);
    EXPECT_EQ(target.getLevel(x), 2);
    EXPECT_EQ(target.getSaveFile(x), enName("options"));
    EXPECT_EQ(target.getInt(kept), 5);
    EXPECT_EQ(enTestParams::living, living + 1); // the parameter set was cloned

    for (const enBrokerTypeCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        test.expectValue(target, mixedPath(test));
        EXPECT_EQ(target.getEntry(mixedPath(test))->getFlags(), enXmlData::kSaveFlag | enXmlData::kPlayerStateFlag);
        EXPECT_EQ(target.getRevision(mixedPath(test)), 7);
        EXPECT_EQ(target.getLevel(mixedPath(test)), 0);
        EXPECT_EQ(target.getSaveFile(mixedPath(test)), kGameRoot);
    }

    // Copies, not shares: changing the source leaves the target.
    source.getStringList(enName("Mixed/StringList"))->front().assign("changed");
    // Changed through the pointer, without a set on the broker, so a target sharing the object
    // would show 99.
    dynamic_cast<enTestParams*>(source.getXmlData(enName("Mixed/XmlData")))->speed = 99;
    for (const enBrokerTypeCase& test : cases)
        test.expectValue(target, mixedPath(test));

    target.merge(target); // nothing to do, nothing lost
    EXPECT_EQ(target.getString(x), enName("text"));
}

TEST(enBroker, AssignReplacesTheWholeStore)
{
    enBroker source;
    source.setBool(enName("Assign/B"), true);
    enBroker target;
    target.setInt(enName("Assign/Gone"), 3);
    target.addSaveFile(kGameRoot);
    target.assign(source);
    EXPECT_TRUE(target.getBool(enName("Assign/B")));
    // Unlike a merge, an assign also empties what the source does not have. The list of save files
    // is not part of it and stays the target's own.
    EXPECT_TRUE(target.isEmpty(enName("Assign/Gone")));
    EXPECT_EQ(target.getSaveFiles(), std::vector<enName>{kGameRoot});

    // Assigning a broker to itself must keep the values; clearing before copying would lose them.
    target.assign(target);
    EXPECT_TRUE(target.getBool(enName("Assign/B")));
}

TEST(enBroker, DefaultsAreTheEightBuiltInValues)
{
    enBroker broker;
    broker.setDefaults();
    struct Default
    {
        const char* path;
        std::int32_t type;
        const char* text; // Bool: "true"
    };
    const Default defaults[] = {
        {"DebugWindow/Enabled", enXmlData::kBool, "true"},
        {"Display/Size", enXmlData::kString, "640x480"},
        {"Display/Windowed", enXmlData::kBool, "true"},
        {"Game/StartScene", enXmlData::kString, "NoScene"},
        {"Game/Title", enXmlData::kString, "NoTitle"},
        {"Menues/Enabled", enXmlData::kBool, "true"},
        {"Scene/HatchEggsOnLoad", enXmlData::kBool, "true"},
        {"Scene/ResetSceneOnLoad", enXmlData::kBool, "true"},
    };
    for (const Default& expected : defaults)
    {
        SCOPED_TRACE(expected.path);
        const enName path(expected.path);
        EXPECT_EQ(broker.getEntry(path)->getType(), expected.type);
        if (expected.type == enXmlData::kBool)
            EXPECT_TRUE(broker.getBool(path));
        else
            EXPECT_STREQ(broker.getStringText(expected.path).getText(), expected.text);
        EXPECT_EQ(broker.getRevision(path), 0);
        EXPECT_EQ(broker.getLevel(path), 1);
        EXPECT_EQ(broker.getSaveFile(path), enName("__NO_SAVE"));
        EXPECT_EQ(broker.getEntry(path)->getFlags(), 0u);
    }
    int defined = 0;
    // Ids without a value are empty entries and count 0. The total catches a default that is set
    // but missing from the table above.
    for (int id = 0; id < broker.getEntryCount(); ++id)
        defined += broker.findEntry(id)->isEmpty() ? 0 : 1;
    EXPECT_EQ(defined, 8);
}

TEST(enBroker, ReferencesSurviveTheStoreGrowing)
{
    enBroker broker;
    const enName path("Grow/Matrix");
    broker.setMatrix(path, sampleMatrix());
    // A reference into the store, held while 2000 new names each add an entry. Storage that moved
    // its entries when growing would leave it dangling, so the address is compared as well as the
    // value.
    const geF44m& held = broker.getMatrix(path);
    for (int i = 0; i < 2000; ++i)
        broker.getInt(freshPath("grow"));
    EXPECT_EQ(held, sampleMatrix());
    EXPECT_EQ(&held, &broker.getMatrix(path));
}

TEST(enBroker, StringTextInternsBothTexts)
{
    enBroker& broker = enBroker::instance();
    broker.setStringText("Text/Player", "Jo");
    EXPECT_EQ(broker.getString(enName("Text/Player")), enName("Jo"));
    // Use or copy the text before the next getStringText call: the read of the missing path below
    // turns this same text from "Jo" into "Null".
    const enString& text = broker.getStringText("Text/Player");
    EXPECT_STREQ(text.getText(), "Jo");
    EXPECT_STREQ(broker.getStringText("Text/Missing").getText(), "Null");
    EXPECT_STREQ(text.getText(), "Null"); // one shared text
    // The instance outlives the test, so its entries are removed for whatever uses it next in this
    // process.
    broker.clear();
}
}
