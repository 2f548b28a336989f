// The saved keys: every listed value, and every value in a listed branch,
// written by the group's save though no data declared it and read back by a
// fresh broker; what fresh data declares; and a save cut at every byte,
// which leaves the previous file whole.

#include "game/race/data/gaSavedKeys.h"

#include "core/files/wsFile.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/tests/enGameFileTestTools.h"
#include "game/race/player/gaEventResult.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Group = gaSavedKeys::Group;

// Keys a run makes under the branches, with no declaration anywhere.
struct SavedBranchKey
{
    const char* key;
    Group group;
};
// Each entry is stored as the int 500 plus its position, so the first must read back as 500 and
// the fifth as 504. The group names the file the value must come back from.
constexpr SavedBranchKey kSavedBranchKeys[] = {
    {"Progress/WinStatus/Won_T1Korlan", Group::playerState},
    {"Vehicles/Rossa/Player1/Modifications/SpringFront", Group::playerState},
    {"Vehicles/Rossa/Player2/Modifications/GearRatio", Group::playerState},
    {"Controller/Car/Keyboard1/Accel/DirectInput", Group::options},
    {"DirectX/Options/ViewDist", Group::options},
};

// A key without an entry is reported as kEmpty, so a value lost by the save fails the type
// comparison instead of leading to a null entry.
std::int32_t savedKeyType(enBroker& values, enName key)
{
    const enXmlData* entry = values.getEntry(key);
    return entry != nullptr ? entry->getType() : enXmlData::kEmpty;
}

// Values of the run that no save keeps.
constexpr const char* kUnsavedKeys[] = {"Race/RaceID", "Vehicles/Car0/Engine/Power", "Frontend/CupSelect/Class",
                                        "Controller/DeviceMapCopy/Player1"};

// The broker and the file manager are the shared instances, so what one step leaves in them is
// seen by the next. A test that wants to prove a value came from disk has to clear the broker
// first.
class gaSavedKeysTest : public GameFileTest
{
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        for (const Group group : {Group::playerState, Group::options})
        {
            // Each group gets a file with an empty broker section before it is registered, so no
            // saved value is there before the test sets its own.
            writeRaw(gaSavedKeys::groupName(group), "<Game>\r\n<Broker>\r\n</Broker>\r\n</Game>\r\n");
            files.addSaveGroup(enName(gaSavedKeys::groupName(group)), false, true);
        }
        serve();
    }

    void TearDown() override
    {
        // The write limit is static and outlives the test. A failed ASSERT can leave a test with
        // the limit still set, so it is lifted here, before the base class tears down.
        wsFile::failWritesAfter(-1);
        GameFileTest::TearDown();
    }

    // A value of the key's type that no fresh data holds, made from its index.
    void setOwnValue(const gaSavedKeys::Key& key, std::int32_t index)
    {
        const enName name(key.name.c_str());
        // The index makes ints, floats and strings differ from key to key, so two swapped values
        // would show. A bool has no room for an index and is just set to true.
        switch (key.type)
        {
        case enXmlData::kBool:
            broker.setBool(name, true);
            break;
        case enXmlData::kFloat:
            // A quarter plus a small whole number is exact in binary, so the check can compare
            // with ==. Index 3 gives 3.25.
            broker.setFloat(name, 0.25f + static_cast<float>(index));
            break;
        case enXmlData::kString:
            broker.setStringText(key.name.c_str(), ("NAME" + std::to_string(index)).c_str());
            break;
        default:
            broker.setInt(name, 1000 + index);
            break;
        }
    }

    // Both groups saved the way the game saves them, then read by a broker
    // that holds nothing else.
    void saveAndReadBack()
    {
        ASSERT_TRUE(gaEventResult::saveProgress());
        // The values were set without any declaration, so the options ones are flagged before the
        // save that selects them through the options filter.
        gaSavedKeys::flagForSave(broker, Group::options);
        ASSERT_TRUE(files.saveGame(enName("options"), gaSavedKeys::saveFilter(Group::options)));
        // Both requests are served before the broker is emptied, so the files are complete by the
        // time they are read.
        serve();
        // From here on a value can only come from the files. Registering the groups again brings
        // their contents back into the empty broker.
        broker.clear();
        files.addSaveGroup(enName("PlayerState"), false, true);
        files.addSaveGroup(enName("options"), false, true);
        serve();
    }

    enGameFileManager& files = enGameFileManager::instance();
    enBroker& broker = enBroker::instance();
};
} // namespace

TEST_F(gaSavedKeysTest, EveryListedValueIsSavedWithItsGroupThoughNoDataDeclaredIt)
{
    const std::vector<gaSavedKeys::Key>& keys = gaSavedKeys::keys();
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(keys.empty());
    // The position in the list is part of the value, so this loop and the checking loop must walk
    // the keys in the same order.
    for (std::size_t i = 0; i < keys.size(); ++i)
        setOwnValue(keys[i], static_cast<std::int32_t>(i));
    for (std::size_t i = 0; i < std::size(kSavedBranchKeys); ++i)
        broker.setInt(enName(kSavedBranchKeys[i].key), 500 + static_cast<std::int32_t>(i));
    // These are in the broker at the moment of saving, so their absence afterwards shows that the
    // save left them out, not that they were never set.
    for (const char* key : kUnsavedKeys)
        broker.setInt(enName(key), 77);

    saveAndReadBack();

    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const gaSavedKeys::Key& key = keys[i];
        SCOPED_TRACE(key.name);
        const enName name(key.name.c_str());
        // The type comes first and ends the test on a mismatch, because the getter used below is
        // chosen by that type.
        ASSERT_EQ(savedKeyType(broker, name), key.type);
        EXPECT_EQ(text(broker.getSaveFile(name)), gaSavedKeys::groupName(key.group));
        EXPECT_EQ(key.group == Group::playerState ? broker.getPlayerStateFlag(name) : broker.getOptionsFlag(name), true)
            << "saved again by the next run's save";
        if (key.type == enXmlData::kInt)
            EXPECT_EQ(broker.getInt(name), 1000 + static_cast<std::int32_t>(i));
        else if (key.type == enXmlData::kFloat)
            EXPECT_EQ(broker.getFloat(name), 0.25f + static_cast<float>(i));
        else if (key.type == enXmlData::kBool)
            EXPECT_TRUE(broker.getBool(name));
        else
            EXPECT_EQ(text(broker.getString(name)), "NAME" + std::to_string(i));
    }
    for (std::size_t i = 0; i < std::size(kSavedBranchKeys); ++i)
    {
        const enName name(kSavedBranchKeys[i].key);
        EXPECT_EQ(broker.getInt(name), 500 + static_cast<std::int32_t>(i)) << kSavedBranchKeys[i].key;
        EXPECT_EQ(text(broker.getSaveFile(name)), gaSavedKeys::groupName(kSavedBranchKeys[i].group))
            << kSavedBranchKeys[i].key;
    }
    // The broker was cleared before the files were read, so one of these being defined would mean
    // that a file held it.
    for (const char* key : kUnsavedKeys)
        EXPECT_FALSE(broker.isDefined(enName(key))) << key;
}

TEST_F(gaSavedKeysTest, AValueIsSavedOnlyWithItsOwnGroup)
{
    for (const gaSavedKeys::Key& key : gaSavedKeys::keys())
    {
        const Group other = key.group == Group::playerState ? Group::options : Group::playerState;
        EXPECT_TRUE(gaSavedKeys::isSaved(enName(key.name.c_str()), key.group)) << key.name;
        EXPECT_FALSE(gaSavedKeys::isSaved(enName(key.name.c_str()), other)) << key.name;
    }
    // The path has Engine where the saved branches have Player1 or Player2, so matching the
    // vehicle and Modifications alone must not be enough.
    EXPECT_FALSE(gaSavedKeys::isSaved(enName("Vehicles/Rossa/Engine/Modifications/X"), Group::playerState))
        << "only a player's own set-up";
    EXPECT_FALSE(gaSavedKeys::isSaved(enName("Controller/DeviceMapCopy/Player1"), Group::options));
    EXPECT_FALSE(gaSavedKeys::isSaved(enName(), Group::options));
}

TEST_F(gaSavedKeysTest, FreshDataDeclaresEachKeyWithItsFlagAndLeavesUnchosenOnesUndefined)
{
    // A broker of its own keeps the values of the shared one out of the comparison.
    enBroker fresh;
    gaSavedKeys::declareFresh(fresh, Group::playerState);
    gaSavedKeys::declareFresh(fresh, Group::options);
    for (const gaSavedKeys::Key& key : gaSavedKeys::keys())
    {
        SCOPED_TRACE(key.name);
        const enName name(key.name.c_str());
        // A null fresh value marks a key that is listed for saving but must stay undefined until
        // something sets it.
        if (key.fresh == nullptr)
        {
            EXPECT_FALSE(fresh.isDefined(name));
            continue;
        }
        EXPECT_EQ(savedKeyType(fresh, name), key.type);
        // Both flags are compared for each key, so a key flagged for the wrong group, or for both,
        // fails.
        EXPECT_EQ(fresh.getPlayerStateFlag(name), key.group == Group::playerState);
        EXPECT_EQ(fresh.getOptionsFlag(name), key.group == Group::options);
    }
    EXPECT_FALSE(fresh.isDefined(enName("Frontend/Name"))) << "no name until one is typed";
    EXPECT_FALSE(fresh.isDefined(enName("Frontend/Network/Car0"))) << "no network car until one is chosen";
    EXPECT_EQ(fresh.getFloat(enName("Sound/Music/Volume")), 0.8f);
    EXPECT_EQ(fresh.getInt(enName("DirectX/Mode/Width")), 640);
    EXPECT_FALSE(fresh.getBool(enName("Korlan/GameSaved")));
}

TEST_F(gaSavedKeysTest, ASaveCutAtAnyByteLeavesThePreviousFileWhole)
{
    const char* const path = "DataGame/PlayerState.xml";
    // The first save makes the file that every failed save after it has to leave untouched.
    broker.setInt(enName("Korlan/Stage"), 3);
    ASSERT_TRUE(gaEventResult::saveProgress());
    serve();
    const std::string previous = fileTest::readAll(path);
    ASSERT_NE(previous.find("Korlan/Stage"), std::string::npos);

    // The stage changes without changing the length, while the added name makes the new file
    // longer than the previous one. The size check after the loop depends on that.
    broker.setInt(enName("Korlan/Stage"), 4);
    broker.setStringText("Frontend/Name", "ANNA");
    std::string written;
    std::int64_t cut = 0;
    // Each pass lets one more byte through, starting from none. The bound of 1048576 only keeps
    // the loop finite should the file never change.
    for (; cut < 1 << 20; ++cut)
    {
        wsFile::failWritesAfter(cut);
        // A capture made anew in each pass lets the log be compared with exactly one error
        // message.
        enLogCapture log;
        ASSERT_TRUE(gaEventResult::saveProgress()) << "the write is requested whatever follows";
        serve();
        written = fileTest::readAll(path);
        // Any difference ends the loop, even a half-written file. Such a file would then fail the
        // checks on its length, its name and its closing tag.
        if (written != previous)
            break;
        ASSERT_EQ(log.text(), "enGameASyncFile: Read/Write Error (file 'DataGame/PlayerState.xml')\n") << cut;
        // A failed save must also clear away its temporary file.
        ASSERT_FALSE(std::filesystem::exists(std::string(path) + ".tmp")) << cut;
    }
    wsFile::failWritesAfter(-1);
    EXPECT_GT(cut, static_cast<std::int64_t>(previous.size())) << "the new file is longer, so every cut before it failed";
    EXPECT_NE(written.find("ANNA"), std::string::npos) << "the whole new file once the disk takes it";
    // The closing tag has seven characters and the line end two, which makes the nine compared
    // here.
    EXPECT_EQ(written.substr(written.size() - 9), "</Game>\r\n");
    EXPECT_EQ(fileTest::readAll(std::string(path) + "#"), previous) << "the previous file is the backup";

    // The last step reads the new file back into an empty broker, so the 4 cannot be left over
    // from the setInt above.
    broker.clear();
    files.addSaveGroup(enName("PlayerState"), false, true);
    EXPECT_EQ(broker.getInt(enName("Korlan/Stage")), 4);
}
