// The frontend settings facade: every value at its path and type, the
// indexed and player-chosen keys, and the one setter that makes its entry
// global.

#include "game/race/data/gaFrontendSettings.h"

#include "game/race/data/tests/gaBrokerTest.h"

#include <functional>
#include <vector>

namespace
{
class gaFrontendSettingsTest : public gaBrokerTest
{
protected:
    gaFrontendSettings& settings = gaFrontendSettings::instance();
};

using Settings = gaFrontendSettings;

// One value of the facade: the path and type it must have in the broker, and the calls that write
// it and test what comes back. set must store something other than the type's default, or
// readsBack proves nothing.
struct PathCase
{
    const char* path;
    enXmlData::Type type;
    std::function<void(Settings&)> set;
    std::function<bool(Settings&)> readsBack;
};

// A Bool pair set to true, an Int pair to 7, a Float pair to 0.75.
#define BOOL_CASE(path, name)                                                                                          \
    {path, enXmlData::kBool, [](Settings& s) { s.set##name(true); }, [](Settings& s) { return s.get##name(); }}
// The name is pasted after set and get, so it must be spelled as in the methods, whatever the path
// says: INT_CASE("Frontend/VandorCup/Cup", CupMode) calls setCupMode(7) and expects getCupMode()
// to give 7.
#define INT_CASE(path, name)                                                                                           \
    {path, enXmlData::kInt, [](Settings& s) { s.set##name(7); }, [](Settings& s) { return s.get##name() == 7; }}
// 0.75 is exact in binary, so == can compare it.
#define FLOAT_CASE(path, name)                                                                                         \
    {path, enXmlData::kFloat, [](Settings& s) { s.set##name(0.75f); },                                                 \
     [](Settings& s) { return s.get##name() == 0.75f; }}

// Feeds both the round-trip test and the level test, so a value added here is covered by both.
// Pairs that take an index are written out, since the macros pass only the value.
std::vector<PathCase> pathCases()
{
    return {
        BOOL_CASE("Frontend/Active", Active),
        BOOL_CASE("Frontend/Running", Running),
        BOOL_CASE("Frontend/XYButton/Moving", XYButtonMoving),
        BOOL_CASE("Frontend/XYButton/ForcePosition", XYButtonForcePosition),
        BOOL_CASE("Frontend/OutputRaceData", OutputRaceData),
        INT_CASE("Frontend/ReturnScreen", ReturnScreen),
        BOOL_CASE("Frontend/InQuickRaceMode", InQuickRaceMode),
        {"Frontend/SelectedCar0", enXmlData::kInt, [](Settings& s) { s.setSelectedCar(0, 3); },
         [](Settings& s) { return s.getSelectedCar(0) == 3; }},
        INT_CASE("Frontend/SelectedTrack", SelectedTrack),
        INT_CASE("Frontend/CountryID", CountryID),
        {"Frontend/QuickRace/Car0", enXmlData::kInt, [](Settings& s) { s.setQuickRaceCar(0, 4); },
         [](Settings& s) { return s.getQuickRaceCar(0) == 4; }},
        {"Frontend/QuickRace/Car1", enXmlData::kInt, [](Settings& s) { s.setQuickRaceCar(1, 6); },
         [](Settings& s) { return s.getQuickRaceCar(1) == 6; }},
        INT_CASE("Frontend/QuickRace/Track", QuickRaceTrack),
        INT_CASE("Frontend/QuickRace/Mode", QuickRaceMode),
        INT_CASE("Frontend/QuickRace/Ghost", QuickRaceGhost),
        INT_CASE("Frontend/QuickRace/NumOpponents", QuickRaceNumOpponents),
        INT_CASE("Frontend/QuickRace/Difficulty", QuickRaceDifficulty),
        INT_CASE("Frontend/QuickRace/CountdownDifficulty", QuickRaceCountdownDifficulty),
        INT_CASE("Frontend/Network/CheckpointMode", NetworkCheckpointMode),
        INT_CASE("Frontend/Network/Mode", NetworkMode),
        BOOL_CASE("Frontend/SplitScreen", SplitScreen),
        INT_CASE("Frontend/VandorCup/Cup", CupMode),
        INT_CASE("Frontend/RaceResultsType", RaceResultsType),
        BOOL_CASE("Frontend/ShowEffects", ShowEffects),
        FLOAT_CASE("Sound/Music/Volume", MusicVolume),
        FLOAT_CASE("Sound/SFX/Volume", SFXVolume),
        FLOAT_CASE("Sound/Engine/Volume", EngineVolume),
        INT_CASE("Music/Style", MusicStyle),
        {"Music/TrackActive3", enXmlData::kBool, [](Settings& s) { s.setMusicTrackActive(3, true); },
         [](Settings& s) { return s.getMusicTrackActive(3); }},
    };
}
} // namespace

TEST_F(gaFrontendSettingsTest, EveryValueLiesAtItsPathWithItsTypeAndReadsBack)
{
    for (const PathCase& test : pathCases())
    {
        SCOPED_TRACE(test.path);
        test.set(settings);
        EXPECT_EQ(broker.getEntry(enName(test.path))->getType(), test.type);
        EXPECT_TRUE(test.readsBack(settings));
    }
}

// The values are planted in the broker directly. Setting one switch at a time shows that each
// getter reads its own key: after SkipTitles alone, getSkipLanguage must still be false.
TEST_F(gaFrontendSettingsTest, TheReadOnlySwitchesReadWhatDataGaveThem)
{
    EXPECT_FALSE(settings.getSkipTitles());
    EXPECT_FALSE(settings.getSkipLanguage());
    broker.setBool(enName("Frontend/SkipTitles"), true);
    EXPECT_TRUE(settings.getSkipTitles());
    EXPECT_FALSE(settings.getSkipLanguage());
    broker.setBool(enName("Frontend/SkipLanguage"), true);
    EXPECT_TRUE(settings.getSkipLanguage());
}

TEST_F(gaFrontendSettingsTest, IndexedKeysCarryTheIndexRightAfterTheWord)
{
    struct Case
    {
        std::int32_t index;
        const char* path;
    };
    // Two digits and a minus sign must both appear in the path as written. The planted values are
    // 40 + 12 = 52 and 40 - 1 = 39, so neither can be mistaken for the other or for the default 0.
    for (const Case& test : {Case{12, "Frontend/SelectedCar12"}, Case{-1, "Frontend/SelectedCar-1"}})
    {
        SCOPED_TRACE(test.path);
        broker.setInt(enName(test.path), 40 + test.index);
        EXPECT_EQ(settings.getSelectedCar(test.index), 40 + test.index);
    }
    // "Music/TrackActive1" is the beginning of "Music/TrackActive10", so track 1 must stay false
    // after track 10 is set.
    settings.setMusicTrackActive(10, true);
    EXPECT_TRUE(broker.getBool(enName("Music/TrackActive10")));
    EXPECT_FALSE(settings.getMusicTrackActive(1)) << "no prefix match";
}

TEST_F(gaFrontendSettingsTest, EveryPlayerButTheFirstSharesTheSecondQuickRaceCar)
{
    broker.setInt(enName("Frontend/QuickRace/Car0"), 2);
    broker.setInt(enName("Frontend/QuickRace/Car1"), 5);
    // Numbers above 1 and below 0 take the second car too; player 0 alone reads Car0.
    for (std::int32_t player : {1, 5, -1, 2})
    {
        SCOPED_TRACE(player);
        EXPECT_EQ(settings.getQuickRaceCar(player), 5);
    }
    EXPECT_EQ(settings.getQuickRaceCar(0), 2);
    // The setter follows the same rule: player 5 writes 6 to Car1, and Car0 keeps its 2.
    settings.setQuickRaceCar(5, 6);
    EXPECT_EQ(broker.getInt(enName("Frontend/QuickRace/Car1")), 6);
    EXPECT_EQ(broker.getInt(enName("Frontend/QuickRace/Car0")), 2);
}

TEST_F(gaFrontendSettingsTest, AVolumeNeverSetReadsZero)
{
    EXPECT_EQ(settings.getMusicVolume(), 0.0f);
    EXPECT_TRUE(broker.findEntry(enName("Sound/Music/Volume").getId())->isEmpty());
    // A Bool true must not read as 1.0.
    broker.setBool(enName("Sound/SFX/Volume"), true);
    EXPECT_EQ(settings.getSFXVolume(), 0.0f) << "a value of another type";
}

TEST_F(gaFrontendSettingsTest, OnlyTheEffectsSwitchIsMadeGlobal)
{
    // Must differ from 0, the level expected of the global entry, or the test could not tell the
    // two apart.
    constexpr std::int32_t kUserLevel = 3;
    for (const PathCase& test : pathCases())
    {
        SCOPED_TRACE(test.path);
        const enName path(test.path);
        // Set, raise the level, set again: the second call shows whether the setter touches the
        // level, as the first comes before the level is raised. ShowEffects must drop from 3 to 0,
        // the others must stay at 3.
        test.set(settings);
        broker.setLevel(path, kUserLevel);
        test.set(settings);
        EXPECT_EQ(broker.getLevel(path), path == enName("Frontend/ShowEffects") ? 0 : kUserLevel);
    }
    // The reset must not depend on the level found, nor on the value being true.
    for (std::int32_t level : {1, 2, 5})
    {
        broker.setLevel(enName("Frontend/ShowEffects"), level);
        settings.setShowEffects(false);
        EXPECT_EQ(broker.getLevel(enName("Frontend/ShowEffects")), 0);
        EXPECT_FALSE(settings.getShowEffects());
    }
}
