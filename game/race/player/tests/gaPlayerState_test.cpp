// The player state's tables: the roster with its extra cars, the race table,
// the music tracks, and lookups of numbers the tables do not hold.

#include "game/race/player/gaPlayerState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class gaPlayerStateTest : public ::testing::Test
{
protected:
    // The player state is shared by every test in the program, so a race entry set in one would
    // otherwise still be there in the next.
    void TearDown() override { state.resetForTests(); }

    gaPlayerState& state = gaPlayerState::instance();
};
} // namespace

TEST_F(gaPlayerStateTest, TheRosterHoldsItsCarsByNumberAndTheEmptyCarElsewhere)
{
    struct Case
    {
        std::int32_t car;
        std::int32_t carClass, speed, acceleration, handling, endurance, image;
    };
    // Each row reads car, class, speed, acceleration, handling, endurance, image: car 4 is class 2
    // with ratings 9, 9, 8 and 7 and picture 11.
    const Case cases[] = {
        {0, 0, 3, 3, 5, 7, 22}, {3, 0, 4, 4, 5, 2, 20}, {4, 2, 9, 9, 8, 7, 11}, {5, 2, 7, 6, 8, 8, 3},
        {7, 2, 6, 6, 8, 8, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.car);
        const gaRosterCar& car = state.getCar(test.car);
        EXPECT_EQ(car.id, test.car);
        EXPECT_EQ(car.carClass, test.carClass);
        // The class can be had from the car or straight by number, and the two must agree.
        EXPECT_EQ(state.getCarClass(test.car), test.carClass);
        EXPECT_EQ(car.speed, test.speed);
        EXPECT_EQ(car.acceleration, test.acceleration);
        EXPECT_EQ(car.handling, test.handling);
        EXPECT_EQ(car.endurance, test.endurance);
        EXPECT_EQ(car.image, test.image);
        EXPECT_TRUE(car.isAvailable());
    }
    EXPECT_EQ(state.getCar(5).colour, geF4v(0.452830f, 0.626415f, 0.8f, 1.0f));

    // The extras race in the T3 line-ups; the cars between them and the
    // roster, and any number from a peer or a stale value, are no car.
    for (std::int32_t car = 22; car <= 25; ++car)
    {
        SCOPED_TRACE(car);
        EXPECT_EQ(state.getCar(car).id, car);
        EXPECT_EQ(state.getCarClass(car), 2);
        EXPECT_GE(state.getCar(car).image, 0);
        EXPECT_NE(std::string(state.getCarName(car)), "");
    }
    // The numbers sit on the edges of the gaps: -1 below the first car, 8 and 21 at the ends of
    // the gap between 7 and 22, 26 just past the last. The final value is the lowest 32-bit
    // integer, written as a subtraction because 2147483648 does not fit an int.
    for (const std::int32_t car : {-1, 8, 21, 26, 1000000, -2147483647 - 1})
    {
        SCOPED_TRACE(car);
        const gaRosterCar& empty = state.getCar(car);
        EXPECT_EQ(empty.carClass, 0);
        EXPECT_EQ(empty.speed + empty.acceleration + empty.handling + empty.endurance, 0);
        EXPECT_EQ(empty.image, -1);
        EXPECT_EQ(empty.colour, geF4v(1.0f, 1.0f, 1.0f, 1.0f));
        // EXPECT_STREQ tells a null pointer from an empty string, so this also requires a real
        // string for a car that does not exist.
        EXPECT_STREQ(state.getCarName(car), "");
    }
}

// The names are parameter-set branches and model names: each must be its
// own and safe as one path component.
TEST_F(gaPlayerStateTest, EveryCarHasItsOwnPlainName)
{
    std::set<std::string> names;
    for (const std::int32_t car : {0, 1, 2, 3, 4, 5, 6, 7, 22, 23, 24, 25})
    {
        const std::string name = state.getCarName(car);
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        // The name is set between slashes in keys such as "Vehicles/" + name + "/Player1", so a
        // slash inside it would add a level to the path.
        EXPECT_EQ(name.find_first_of("/\\. "), std::string::npos);
        names.insert(name);
    }
    // A set drops duplicates, so two cars with one name would leave fewer than the twelve listed
    // above.
    EXPECT_EQ(names.size(), 12u);
}

TEST_F(gaPlayerStateTest, TheRaceTableFillsRacesZeroAndThreeAndReadsDefaultsElsewhere)
{
    // The built-in records, which the other tests rely on finding again after a reset.
    const gaRaceTableEntry& france = state.getRaceEntry(0);
    EXPECT_EQ(france.scene, "RaceTest/France1");
    EXPECT_EQ(france.distance, 5.0f);
    EXPECT_EQ(france.image, 0);
    EXPECT_EQ(france.nameNumber + france.rating + france.value2 + france.value5 + france.value6, 0);
    EXPECT_EQ(france.playerCar, -1);
    EXPECT_EQ(france.opponentCar, -1);

    const gaRaceTableEntry& italy = state.getRaceEntry(3);
    EXPECT_EQ(italy.scene, "RaceTest/Italy2");
    EXPECT_EQ(italy.image, 3);
    EXPECT_EQ(italy.value2, 2);
    EXPECT_EQ(italy.nameNumber, 3);
    EXPECT_EQ(italy.rating, 1);
    EXPECT_EQ(italy.distance, 0.0f);
    EXPECT_EQ(italy.playerCar, -1);
    EXPECT_EQ(italy.opponentCar, -1);

    // 5, 28 and 38 are inside the table but hold no record, while -1, 39 and 1000 are outside it;
    // both kinds must read as the same default entry.
    for (const std::int32_t race : {5, 28, 38, -1, 39, 1000})
    {
        SCOPED_TRACE(race);
        const gaRaceTableEntry& entry = state.getRaceEntry(race);
        EXPECT_EQ(entry.image, -1);
        EXPECT_EQ(entry.scene, "");
        EXPECT_EQ(entry.distance, 0.0f);
        EXPECT_EQ(entry.playerCar, -1);
        EXPECT_EQ(entry.opponentCar, -1);
    }
}

TEST_F(gaPlayerStateTest, TheTestSetterFillsOneEntryAndTheResetPutsTheTableBack)
{
    gaRaceTableEntry challenge;
    challenge.scene = "RaceTest/Spain1";
    challenge.playerCar = 4;
    challenge.opponentCar = 23;
    // Of the three calls only the first names an entry of the table, which ends at 38; the other
    // two lie one step beyond either end and must change nothing.
    state.setRaceEntry(28, challenge);
    state.setRaceEntry(39, challenge);
    state.setRaceEntry(-1, challenge);

    EXPECT_EQ(state.getRaceEntry(28).scene, "RaceTest/Spain1");
    EXPECT_EQ(state.getRaceEntry(28).opponentCar, 23);
    EXPECT_EQ(state.getRaceEntry(27).scene, "") << "its neighbours keep theirs";
    EXPECT_EQ(state.getRaceEntry(39).scene, "") << "no entry outside the table";
    EXPECT_EQ(state.getRaceEntry(-1).scene, "");

    // Called here as well as in TearDown, so that the test can see both effects: the added entry
    // is gone and the built-in one is back.
    state.resetForTests();
    EXPECT_EQ(state.getRaceEntry(28).playerCar, -1);
    EXPECT_EQ(state.getRaceEntry(0).scene, "RaceTest/France1");
}

TEST_F(gaPlayerStateTest, MusicTracksByNumber)
{
    struct Case
    {
        std::int32_t track;
        const char* name;
    };
    // 7, 28 and -1 have no track: one lies between known numbers, one just above the last and one
    // below zero. Each gives an empty string, not null.
    const Case cases[] = {
        {0, "Music/TitleScreen"}, {1, "Music/Frontend"},       {7, ""},
        {8, "Music/BeachKorlan"}, {14, "Music/HouseKorlan"},   {17, "Music/HouseKorlansMistress"},
        {26, "Music/SinisterBubble"}, {27, "Music/EasyHouse"}, {28, ""},
        {-1, ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.track);
        EXPECT_STREQ(gaPlayerState::getMusicTrackName(test.track), test.name);
    }
}
