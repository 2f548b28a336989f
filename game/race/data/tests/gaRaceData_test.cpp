// The race data facade: every value at its path and type, the values the
// race needs kept past the scene at level 0, the start type and HUD
// visibility quirks, the device map and the car query the car sounds use.

#include "game/race/data/gaRaceData.h"

#include "core/broker/enBroker.h"
#include "game/race/data/gaRaceDataCarQuery.h"
#include "game/race/data/tests/gaBrokerTest.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Drives gaRaceData through its setters and getters and compares the results with what lies in the
// broker at literal paths. A table pairs each path with a type, a setter call and a check, and one
// loop runs them all; the later tests take up behaviour that a plain write and read does not show,
// such as defaults, levels and values of another type. Facade, broker and car query work on the
// same stored values, so a test may write through one and read through another. Where rows share a
// path, the test overwrites it before each check.
class gaRaceDataTest : public gaBrokerTest
{
protected:
    gaRaceData& data = gaRaceData::instance();
};

// Starts from the identity and gives the three coordinates different values when x is 9, so a lost
// or swapped component shows up in the comparison.
geF44m poseAt(float x)
{
    geF44m pose = geF44m::identity;
    pose.setPosition(geF3v{x, 2.0f, 3.0f});
    return pose;
}

// Compares bytes, so 0.0 and -0.0 count as different. That suits matrices that are stored and read
// back unchanged, but would be too strict for computed ones.
bool samePose(const geF44m& a, const geF44m& b)
{
    return std::memcmp(&a, &b, sizeof(geF44m)) == 0;
}

struct RacePathCase
{
    const char* path;
    enXmlData::Type type;
    // Takes the facade as a parameter, so the table can be built outside the fixture.
    std::function<void(gaRaceData&)> set;
    // The setter's value, read back through the facade where it has a getter,
    // else straight from the broker.
    std::function<bool(gaRaceData&)> readsBack;
};

std::vector<RacePathCase> racePathCases()
{
    // The lambdas that capture b run after this function has returned. That works because b is a
    // reference to the broker instance; a local copy would be gone by then.
    enBroker& b = enBroker::instance();
    // The values differ from what an empty entry reads as, so a setter that writes nothing fails;
    // this is why Visable is set to false, since an empty one reads as true. Car and HUD numbers
    // vary to show that the number goes into the path. Paths have to match the facade's spelling
    // to the letter, Visable and Mesuerment included.
    return {
        {"Race/Type", enXmlData::kInt, [](gaRaceData& d) { d.setRaceType(7); },
         [](gaRaceData& d) { return d.getRaceType() == 7; }},
        {"Race/Param", enXmlData::kInt, [](gaRaceData& d) { d.setRaceParam(0x12); },
         [](gaRaceData& d) { return d.getRaceParam() == 0x12; }},
        {"Race/RaceName", enXmlData::kString, [](gaRaceData& d) { d.setRaceName("RaceTest/France1"); },
         [](gaRaceData& d) { return std::string(d.getRaceName().getText()) == "RaceTest/France1"; }},
        {"Race/RaceID", enXmlData::kInt, [](gaRaceData& d) { d.setRaceId(25); },
         [](gaRaceData& d) { return d.getRaceId() == 25; }},
        {"Race/Networked", enXmlData::kBool, [](gaRaceData& d) { d.setNetworked(true); },
         [](gaRaceData& d) { return d.getNetworked(); }},
        {"Race/FinishingType", enXmlData::kInt, [](gaRaceData& d) { d.setFinishingType(2); },
         [](gaRaceData& d) { return d.getFinishingType() == 2; }},
        {"Race/UsePaceNotes", enXmlData::kBool, [](gaRaceData& d) { d.setUsePaceNotes(true); },
         [](gaRaceData& d) { return d.getUsePaceNotes(); }},
        {"Race/UseSplitTimes", enXmlData::kBool, [](gaRaceData& d) { d.setUseSplitTimes(true); },
         [](gaRaceData& d) { return d.getUseSplitTimes(); }},
        {"Race/NumCars", enXmlData::kInt, [](gaRaceData& d) { d.setNumCars(6); },
         [](gaRaceData& d) { return d.getNumCars() == 6; }},
        {"Race/NumPlayers", enXmlData::kInt, [](gaRaceData& d) { d.setNumPlayers(2); },
         [](gaRaceData& d) { return d.getNumPlayers() == 2; }},
        {"Race/NumNetworkPlayers", enXmlData::kInt, [](gaRaceData& d) { d.setNumNetworkPlayers(3); },
         [](gaRaceData& d) { return d.getNumNetworkPlayers() == 3; }},
        {"Race/Music", enXmlData::kString, [](gaRaceData& d) { d.setMusic("Music/TooTuff"); },
         [](gaRaceData& d) { return std::string(d.getMusic().getText()) == "Music/TooTuff"; }},
        {"Race/DifficultyLevel", enXmlData::kInt, [](gaRaceData& d) { d.setDifficultyLevel(4); },
         [](gaRaceData& d) { return d.getDifficultyLevel() == 4; }},
        {"Race/GhostType", enXmlData::kInt, [](gaRaceData& d) { d.setGhostType(1); },
         [](gaRaceData& d) { return d.getGhostType() == 1; }},
        {"Race/OpponentClass", enXmlData::kInt, [](gaRaceData& d) { d.setOpponentClass(2); },
         [](gaRaceData& d) { return d.getOpponentClass() == 2; }},
        {"Race/CoopCountdownMode", enXmlData::kBool, [](gaRaceData& d) { d.setCoopCountdownMode(true); },
         [](gaRaceData& d) { return d.getCoopCountdownMode(); }},
        {"Race/Car3/PlayerType", enXmlData::kInt, [](gaRaceData& d) { d.setCarPlayerType(3, 2); },
         [](gaRaceData& d) { return d.getCarPlayerType(3) == 2; }},
        {"Race/Car1/CarType", enXmlData::kString, [](gaRaceData& d) { d.setCarType(1, "Tamsor"); },
         [](gaRaceData& d) { return std::string(d.getCarType(1).getText()) == "Tamsor"; }},
        {"Race/Car5/CarID", enXmlData::kInt, [](gaRaceData& d) { d.setCarId(5, 24); },
         [](gaRaceData& d) { return d.getCarId(5) == 24; }},
        {"Race/Car2/WheelType", enXmlData::kString, [](gaRaceData& d) { d.setCarWheelType(2, "Gravel"); },
         [](gaRaceData& d) { return std::string(d.getCarWheelType(2).getText()) == "Gravel"; }},
        {"Race/Car0/Transform", enXmlData::kMatrix, [](gaRaceData& d) { d.setCarTransform(0, poseAt(9.0f)); },
         [](gaRaceData& d) { return samePose(d.getCarTransform(0), poseAt(9.0f)); }},
        {"Race/Car7/CarClass", enXmlData::kInt, [](gaRaceData& d) { d.setCarClass(7, 2); },
         [](gaRaceData& d) { return d.getCarClass(7) == 2; }},
        {"Race/Car12/Time", enXmlData::kFloat, [](gaRaceData& d) { d.setCarTime(12, 61.25f); },
         [](gaRaceData& d) { return d.getCarTime(12) == 61.25f && d.getCarTime2(12) == 61.25f; }},
        {"Race/Car4/DriverID", enXmlData::kInt, [](gaRaceData& d) { d.setCarDriverId(4, 17); },
         [](gaRaceData& d) { return d.getCarDriverId(4) == 17; }},
        {"Race/Car0/Finished", enXmlData::kBool, [](gaRaceData& d) { d.setCarFinished(0, true); },
         [](gaRaceData& d) { return d.getCarFinished(0); }},
        {"Race/Car6/FinishType", enXmlData::kInt, [](gaRaceData& d) { d.setCarFinishType(6, 3); },
         [](gaRaceData& d) { return d.getCarFinishType(6) == 3; }},
        {"Race/Car1/Colour", enXmlData::kVector4,
         [](gaRaceData& d) { d.setCarColour(1, geF4v{0.5f, 0.25f, 1.0f, 0.75f}); },
         [&b](gaRaceData&) {
             // Read straight from the broker and compared by component; the four values all
             // differ, so swapped channels would fail.
             const geF4v& c = b.getVector4(enName("Race/Car1/Colour"));
             return c.x == 0.5f && c.y == 0.25f && c.z == 1.0f && c.w == 0.75f;
         }},
        {"Hud/NumHuds", enXmlData::kInt, [](gaRaceData& d) { d.setNumHuds(2); },
         [](gaRaceData& d) { return d.getNumHuds() == 2; }},
        {"Hud/Hud1/PlayerID", enXmlData::kInt, [](gaRaceData& d) { d.setHudPlayerId(1, 3); },
         [](gaRaceData& d) { return d.getHudPlayerId(1) == 3; }},
        {"Hud/Hud1/Visable", enXmlData::kBool, [](gaRaceData& d) { d.setHudVisable(1, false); },
         [](gaRaceData& d) { return !d.getHudVisable(1); }},
        {"Hud/Hud0/Needle/Position", enXmlData::kVector2,
         [](gaRaceData& d) { d.setHudNeedlePosition(0, geF2v{500.0f, 60.0f}); },
         [](gaRaceData& d) { return d.getHudNeedlePosition(0).x == 500.0f && d.getHudNeedlePosition(0).y == 60.0f; }},
        {"Hud/Hud0/Needle/MinAngle", enXmlData::kFloat, [](gaRaceData& d) { d.setHudNeedleMinAngle(0, -2.0f); },
         [](gaRaceData& d) { return d.getHudNeedleMinAngle(0) == -2.0f; }},
        {"Hud/Hud0/Needle/MaxAngle", enXmlData::kFloat, [](gaRaceData& d) { d.setHudNeedleMaxAngle(0, 2.5f); },
         [](gaRaceData& d) { return d.getHudNeedleMaxAngle(0) == 2.5f; }},
        {"Hud/Hud1/Needle/MaxRevs", enXmlData::kFloat, [](gaRaceData& d) { d.setHudNeedleMaxRevs(1, 8000.0f); },
         [](gaRaceData& d) { return d.getHudNeedleMaxRevs(1) == 8000.0f; }},
        {"Hud/Hud1/Gear/Position", enXmlData::kVector2,
         [](gaRaceData& d) { d.setHudGearPosition(1, geF2v{10.0f, 20.0f}); },
         [](gaRaceData& d) { return d.getHudGearPosition(1).x == 10.0f && d.getHudGearPosition(1).y == 20.0f; }},
        {"Hud/Hud0/Speed/Position", enXmlData::kVector2,
         [](gaRaceData& d) { d.setHudSpeedPosition(0, geF2v{30.0f, 40.0f}); },
         [](gaRaceData& d) { return d.getHudSpeedPosition(0).x == 30.0f && d.getHudSpeedPosition(0).y == 40.0f; }},
        {"Hud/Hud0/Speed/Mesuerment", enXmlData::kBool, [](gaRaceData& d) { d.setHudSpeedMesuerment(0, true); },
         [&b](gaRaceData&) { return b.getBool(enName("Hud/Hud0/Speed/Mesuerment")); }},
        {"Hud/Hud1/PaceNote/Number", enXmlData::kInt, [](gaRaceData& d) { d.setHudPaceNoteNumber(1, 14); },
         [](gaRaceData& d) { return d.getHudPaceNoteNumber(1) == 14; }},
        {"Hud/ProgressBar/Position", enXmlData::kVector3,
         [](gaRaceData& d) { d.setHudProgressBarPosition(geF3v{1.0f, 2.0f, 3.0f}); },
         [](gaRaceData& d) { return d.getHudProgressBarPosition().z == 3.0f; }},
        {"Hud/ProgressBar/Width", enXmlData::kFloat, [](gaRaceData& d) { d.setHudProgressBarWidth(300.0f); },
         [](gaRaceData& d) { return d.getHudProgressBarWidth() == 300.0f; }},
        {"Hud/ProgressBar/Height", enXmlData::kFloat, [](gaRaceData& d) { d.setHudProgressBarHeight(12.0f); },
         [](gaRaceData& d) { return d.getHudProgressBarHeight() == 12.0f; }},
        {"Network/Transport", enXmlData::kInt, [](gaRaceData& d) { d.setNetworkTransport(4); },
         [&b](gaRaceData&) { return b.getInt(enName("Network/Transport")) == 4; }},
        {"FrontEnd/Network/Browse", enXmlData::kBool, [](gaRaceData& d) { d.setNetworkBrowse(true); },
         [](gaRaceData& d) { return d.getNetworkBrowse(); }},
        {"Settings/Player1Name", enXmlData::kString, [](gaRaceData& d) { d.setPlayer1Name("Ilse"); },
         [&b](gaRaceData&) { return b.getString(enName("Settings/Player1Name")) == enName("Ilse"); }},
        {"FrontEnd/Network/selectedCar", enXmlData::kInt, [](gaRaceData& d) { d.setNetworkSelectedCar(5); },
         [](gaRaceData& d) { return d.getNetworkSelectedCar() == 5; }},
        {"FrontEnd/Network/selectedCourse", enXmlData::kInt, [](gaRaceData& d) { d.setNetworkSelectedCourse(8); },
         [](gaRaceData& d) { return d.getNetworkSelectedCourse() == 8; }},
        {"FrontEnd/Network/selectedGameType", enXmlData::kInt,
         [](gaRaceData& d) { d.setNetworkSelectedGameType(11); },
         [&b](gaRaceData&) { return b.getInt(enName("FrontEnd/Network/selectedGameType")) == 11; }},
        {"Network/SyncState", enXmlData::kInt, [](gaRaceData& d) { d.setNetworkSyncState(7); },
         [&b](gaRaceData&) { return b.getInt(enName("Network/SyncState")) == 7; }},
        {"Network/GameToken", enXmlData::kInt, [](gaRaceData& d) { d.setNetworkGameToken(0x0100007f); },
         [](gaRaceData& d) { return d.getNetworkGameToken() == 0x0100007f; }},
    };
}
} // namespace

TEST_F(gaRaceDataTest, EveryValueLiesAtItsPathWithItsTypeAndReadsBack)
{
    // Each row has a path of its own, so the rows need no clearing between them and their order
    // does not matter.
    for (const RacePathCase& test : racePathCases())
    {
        SCOPED_TRACE(test.path);
        const enName path(test.path);
        test.set(data);
        // Checked at the literal path before reading back, since a setter and getter that shared a
        // wrong path would still agree with each other.
        EXPECT_EQ(broker.getEntry(path)->getType(), test.type);
        EXPECT_TRUE(test.readsBack(data));
    }
}

TEST_F(gaRaceDataTest, AGetOfANeverWrittenValueGivesTheDefaultAndLeavesAnEmptyEntry)
{
    // The default name is the text Null, not an empty string, so a caller testing for a missing
    // name has to compare with that.
    EXPECT_STREQ(data.getRaceName().getText(), "Null");
    // findEntry can answer with a null pointer, so it shows whether the get above left an entry
    // behind.
    const enXmlData* entry = broker.findEntry(enName("Race/RaceName").getId());
    // An assert rather than an expect, because the next check dereferences the pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEmpty());

    // Nothing has been written for car 9 in this test, so these reads show the default of each
    // type: Null for a string, 0 for numbers and a value-initialised matrix.
    EXPECT_STREQ(data.getCarType(9).getText(), "Null");
    EXPECT_EQ(data.getCarId(9), 0);
    EXPECT_EQ(data.getCarTime(9), 0.0f);
    EXPECT_TRUE(samePose(data.getCarTransform(9), geF44m{}));
    // The get of a matrix leaves an entry too, so reading a car's values adds to the broker.
    EXPECT_NE(broker.findEntry(enName("Race/Car9/Transform").getId()), nullptr);
}

// The getter answers 1 for a stored Bool true and 0 for the Int that the setter writes. Code that
// sets the start type and then asks for it must not expect its own value back.
TEST_F(gaRaceDataTest, TheStartTypeIsWrittenAsAnIntAndReadAsABool)
{
    const enName path("Race/StartType");
    data.setStartType(1);
    EXPECT_EQ(broker.getInt(path), 1);
    EXPECT_EQ(data.getStartType(), 0) << "a stored Int reads as no Bool";
    // Replaces the Int at the same path by a Bool, after which the getter gives 1.
    broker.setBool(path, true);
    EXPECT_EQ(data.getStartType(), 1);
    broker.setBool(path, false);
    EXPECT_EQ(data.getStartType(), 0);
}

// Three outcomes are covered: an empty entry shows the HUD, a Bool decides by its value, and an
// entry of another type hides it.
TEST_F(gaRaceDataTest, AHudShowsUntilDataHidesIt)
{
    const enName path("Hud/Hud3/Visable");
    EXPECT_TRUE(data.getHudVisable(3)) << "empty";
    data.setHudVisable(3, false);
    EXPECT_FALSE(data.getHudVisable(3));
    data.setHudVisable(3, true);
    EXPECT_TRUE(data.getHudVisable(3));
    // The Int 1 replaces the Bool true from above, so the change from shown to hidden comes from
    // the type alone.
    broker.setInt(path, 1);
    EXPECT_FALSE(data.getHudVisable(3)) << "a value of another type is no Bool true";
}

// The values that outlive the race scene become global; every other setter
// leaves the level as the broker's set does.
TEST_F(gaRaceDataTest, OnlyTheValuesKeptPastTheSceneAreMadeGlobal)
{
    struct Case
    {
        const char* path;
        std::function<void()> prepare; // an entry of the setter's type
        std::function<void()> set;
        // The level expected after the setter ran: 0 for global, or kUserLevel where the setter
        // must not touch it.
        std::int32_t level;
    };
    // Differs from the global 0, so a setter that changes the level can be told from one that
    // leaves it.
    constexpr std::int32_t kUserLevel = 3;
    // Values that look alike can differ here: a car's type, class, time and finished flag become
    // global, while its CarID and DriverID keep the level they had.
    const std::vector<Case> cases = {
        {"Race/RaceName", [&] { broker.setString(enName("Race/RaceName"), enName("Old")); },
         [&] { data.setRaceName("RaceTest/Italy2"); }, 0},
        {"Race/Car0/CarType", [&] { broker.setString(enName("Race/Car0/CarType"), enName("Old")); },
         [&] { data.setCarType(0, "Tamsor"); }, 0},
        {"Race/Car0/CarClass", [&] { broker.setInt(enName("Race/Car0/CarClass"), 0); },
         [&] { data.setCarClass(0, 1); }, 0},
        {"Race/Car0/Time", [&] { broker.setFloat(enName("Race/Car0/Time"), 1.0f); },
         [&] { data.setCarTime(0, 99.5f); }, 0},
        {"Race/Car0/Finished", [&] { broker.setBool(enName("Race/Car0/Finished"), false); },
         [&] { data.setCarFinished(0, true); }, 0},
        {"Race/Car0/CarID", [&] { broker.setInt(enName("Race/Car0/CarID"), 0); }, [&] { data.setCarId(0, 3); },
         kUserLevel},
        {"Race/Car0/DriverID", [&] { broker.setInt(enName("Race/Car0/DriverID"), 0); },
         [&] { data.setCarDriverId(0, 3); }, kUserLevel},
        {"Race/Type", [&] { broker.setInt(enName("Race/Type"), 0); }, [&] { data.setRaceType(5); }, kUserLevel},
        {"Hud/Hud0/Visable", [&] { broker.setBool(enName("Hud/Hud0/Visable"), true); },
         [&] { data.setHudVisable(0, false); }, kUserLevel},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path);
        const enName path(test.path);
        test.prepare();
        // Has to stand between prepare and set: the entry must exist to be given a level, and
        // setting the level after the setter would cover up what the setter did.
        broker.setLevel(path, kUserLevel);
        test.set();
        EXPECT_EQ(broker.getLevel(path), test.level);
    }

    // A first set makes the entry at the broker's own level.
    data.setCarId(1, 3);
    // Without a prepared entry, a setter that does not deal with levels gives the scene level.
    EXPECT_EQ(broker.getLevel(enName("Race/Car1/CarID")), enXmlData::kSceneLevel);
    // Even false on a first set has to make a real entry: the checks below want it global and of
    // type Bool.
    data.setCarFinished(1, false);
    EXPECT_EQ(broker.getLevel(enName("Race/Car1/Finished")), 0);
    EXPECT_EQ(broker.getEntry(enName("Race/Car1/Finished"))->getType(), enXmlData::kBool);
}

// Before the controller options chose, the two players of a split screen
// take keyboard layouts 1 and 2, not layout 1 both.
TEST_F(gaRaceDataTest, WithoutAChoiceThePlayersTakeAKeyboardLayoutEach)
{
    // No DeviceMapCopy value has been written yet, so the fallback is used. The stored maps count
    // from 0, so 0 and 1 are the layouts 1 and 2 named above.
    data.setPlayerDeviceMap(0, 5);
    data.setPlayerDeviceMap(1, 6);
    EXPECT_EQ(broker.getInt(enName("Controller/DeviceMap/Player1")), 0);
    EXPECT_EQ(broker.getInt(enName("Controller/DeviceMap/Player2")), 1);
    // Chooses 0, the very number an empty entry would read as, so the code must tell a missing
    // choice from a chosen 0. Player 2 then gets 0 instead of the fallback 1.
    broker.setInt(enName("Controller/DeviceMapCopy/Player2"), 0);
    data.setPlayerDeviceMap(1, 6);
    EXPECT_EQ(broker.getInt(enName("Controller/DeviceMap/Player2")), 0) << "a choice made is kept";
}

TEST_F(gaRaceDataTest, TheDeviceMapOfAPlayerFollowsTheControllerKind)
{
    // Two different choices, neither of them a fallback value, so each result below shows which
    // copy it came from.
    broker.setInt(enName("Controller/DeviceMapCopy/Player1"), 4);
    broker.setInt(enName("Controller/DeviceMapCopy/Player2"), 9);
    struct Case
    {
        std::int32_t player;
        std::int32_t kind;
        const char* path;
        std::int32_t map;
    };
    // The kind picks the copy, not the player: kind 5 takes the choice of Player1 and kind 6 that
    // of Player2, so player 0 with kind 6 gets 9. Kind 0 gives -2, and the other kinds listed give
    // -1. The player picks just the target path, counted from 1 there, so player 3 writes Player4.
    const Case cases[] = {
        {0, 0, "Controller/DeviceMap/Player1", -2}, {0, 5, "Controller/DeviceMap/Player1", 4},
        {0, 6, "Controller/DeviceMap/Player1", 9},  {1, 6, "Controller/DeviceMap/Player2", 9},
        {1, 2, "Controller/DeviceMap/Player2", -1}, {1, 1, "Controller/DeviceMap/Player2", -1},
        {3, 7, "Controller/DeviceMap/Player4", -1}, {3, -1, "Controller/DeviceMap/Player4", -1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.player) + " kind " + std::to_string(test.kind));
        // Several rows share a path and two neighbours both expect -1. Writing 77 first makes sure
        // that the value found was written by this row and not left by the one before.
        broker.setInt(enName(test.path), 77);
        data.setPlayerDeviceMap(test.player, test.kind);
        EXPECT_EQ(broker.getInt(enName(test.path)), test.map);
    }
}

TEST_F(gaRaceDataTest, SpeedUnitsAreKilometresForAnyNonZeroIntOnly)
{
    // All rows write to this one path, each replacing both the value and the type of the last.
    const enName path("Settings/SpeedUnits");
    EXPECT_FALSE(data.getSpeedUnits()) << "empty";
    struct Case
    {
        const char* edge;
        std::function<void()> set;
        // True means kilometres. A Bool true or a Float 1 does not count, since the getter accepts
        // an Int alone.
        bool kph;
    };
    const std::vector<Case> cases = {
        {"one", [&] { broker.setInt(path, 1); }, true},
        {"two", [&] { broker.setInt(path, 2); }, true},
        {"negative", [&] { broker.setInt(path, -1); }, true},
        {"zero", [&] { broker.setInt(path, 0); }, false},
        {"a Bool true", [&] { broker.setBool(path, true); }, false},
        {"a Float one", [&] { broker.setFloat(path, 1.0f); }, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.edge);
        test.set();
        EXPECT_EQ(data.getSpeedUnits(), test.kph);
    }
}

// The check compares two stored Ints for equality. With neither written both read as 0, so it also
// answers true before any network game has been set up.
TEST_F(gaRaceDataTest, ThisMachineHostsWhenTheGameTokenIsItsAddress)
{
    EXPECT_TRUE(data.isGameTokenIpAddress()) << "both empty";
    broker.setInt(enName("Network/IpAddress"), 0x0201a8c0);
    // The token is still empty here, so 0 is compared with the address and the answer turns false.
    EXPECT_FALSE(data.isGameTokenIpAddress());
    data.setNetworkGameToken(0x0201a8c0);
    EXPECT_TRUE(data.isGameTokenIpAddress());
}

// The query is built without arguments and still sees the values set through data, because it
// reads the shared race data. Cars 2 and 3 get different player types to show that the car number
// is passed on.
TEST_F(gaRaceDataTest, TheCarQueryAnswersWhatTheRaceDataHolds)
{
    gaRaceDataCarQuery query;
    data.setCarId(2, 24);
    data.setCarPlayerType(2, 1);
    data.setCarPlayerType(3, 2);
    EXPECT_EQ(query.getCarId(2), 24);
    EXPECT_EQ(query.getCarPlayerType(2), 1);
    EXPECT_EQ(query.getCarPlayerType(3), 2);
    // Car 3 was given a player type but no id, so the query answers 0, which a caller cannot tell
    // from a stored id of 0.
    EXPECT_EQ(query.getCarId(3), 0);
}
