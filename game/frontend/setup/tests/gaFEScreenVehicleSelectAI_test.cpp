// The vehicle select screen: the class rows that quick races open, the
// locked class of a championship, and what select and back write.

#include "game/frontend/setup/gaFEScreenVehicleSelectAI.h"

#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/modes/gaKorlanChampionship.h"

#include <gtest/gtest.h>

// Runs the vehicle select behaviour through its opening, class and car moves, select and back, and
// checks what reaches the broker, settings, race data and championship. In a quick race the opened
// cups decide the class rows; in a championship, race type 5 here, the saved class is used and
// locked. The player id key decides whose car is chosen and whether select hands over to the other
// player. These stores are shared, so each test fills them before it opens its own behaviour.
class gaFEScreenVehicleSelectAITest : public gaFrontendSetupScreenTest
{
protected:
    std::int32_t classRows()
    {
        return static_cast<std::int32_t>(broker.getStringList(enName("Frontend/VehicleSelect/VehicleList"))->size());
    }

    gaFrontendSettings& settings = gaFrontendSettings::instance();
};

TEST_F(gaFEScreenVehicleSelectAITest, QuickRaceClassRowsFollowWhatIsOpened)
{
    struct Case
    {
        const char* opened;
        std::int32_t rows;
    };
    // T3Cup alone gives three rows, so a higher cup brings the row below it along instead of
    // adding one row per flag.
    for (const Case& c : {Case{nullptr, 1}, Case{"Progress/OpenedModes/T2Cup", 2}, Case{"Progress/Cheats/UnlockCups", 3},
                          Case{"Progress/OpenedModes/T3Cup", 3}})
    {
        SCOPED_TRACE(c.rows);
        // Wipes the flag of the previous case; with T2Cup still set, a later case would not show
        // what its own key opens.
        broker.clear();
        settings.setInQuickRaceMode(true);
        if (c.opened != nullptr)
            broker.setBool(enName(c.opened), true);
        gaFEScreenVehicleSelectAI ai;
        open(ai);
        EXPECT_EQ(classRows(), c.rows);
        EXPECT_EQ(ai.getClassCount(), c.rows);
        EXPECT_EQ(intOf("Frontend/VehicleSelect/ClassRightArrow"), c.rows > 1 ? 1 : 0);
        EXPECT_FALSE(boolOf("Frontend/VehicleSelect/LockClass"));
        // Starts at 1 because the screen opens on class 0 and each step must land on the next
        // class.
        for (std::int32_t row = 1; row < c.rows; ++row)
        {
            ai.changeClass(false);
            EXPECT_EQ(ai.getVehicleClass(), row);
            EXPECT_EQ(intOf("Frontend/VehicleSelect/CarLeftArrow"), 0) << "T2 and T3 hold no cars";
            EXPECT_EQ(intOf("Frontend/VehicleSelect/CarRightArrow"), 0);
            EXPECT_EQ(ai.currentCar(), 0);
        }
        // A step past the end is refused: with three rows the class stays 2, with one row it stays
        // 0.
        ai.changeClass(false);
        EXPECT_EQ(ai.getVehicleClass(), c.rows - 1);
    }
}

TEST_F(gaFEScreenVehicleSelectAITest, TheQuickRaceCarIsHighlightedAndSelectStoresItAndSaves)
{
    settings.setInQuickRaceMode(true);
    settings.setQuickRaceCar(0, 4);
    gaFEScreenVehicleSelectAI ai;
    open(ai);
    EXPECT_EQ(ai.currentCar(), 4);
    EXPECT_EQ(intOf("Frontend/VehicleSelect/CarModel"), 4);
    EXPECT_EQ(stringOf("Frontend/VehicleSelect/ManufacturerName"), localText(51, 4));
    EXPECT_EQ(stringOf("Frontend/VehicleSelect/ModelName"), localText(52, 4));
    EXPECT_EQ(intOf("Frontend/VehicleSelect/Speed"), gaPlayerState::instance().getCar(4).speed);
    EXPECT_EQ(intOf("Frontend/VehicleSelect/Button0XPos"), 275);
    EXPECT_EQ(stringOf("Frontend/VehicleSelect/PlayerName"), "");
    enUIBrokerAccess::instance().setActive(2);
    step(ai, Controller::kEventLeft);
    // One step left goes from car 4 to car 0, so currentCar gives a car id and must not be used as
    // a position in the row.
    EXPECT_EQ(ai.currentCar(), 0);
    // Drops saves already waiting, so the count below belongs to select alone.
    takeSaves();
    selectOn(ai, 2);
    EXPECT_EQ(settings.getQuickRaceCar(0), 0);
    EXPECT_EQ(gaRaceData::instance().getCarId(0), 0);
    EXPECT_EQ(takeSaves(), 1u);
    EXPECT_EQ(changeOf(ai), sceneOf(27));
}

TEST_F(gaFEScreenVehicleSelectAITest, AChampionshipLocksTheClassUnderThreeEqualTitles)
{
    gaRaceData::instance().setRaceType(5);
    broker.setInt(enName("Korlan/VehicleClass"), 2);
    broker.setInt(enName("Korlan/PlayerT3Car0"), 4);
    gaFEScreenVehicleSelectAI ai;
    open(ai);
    EXPECT_TRUE(boolOf("Frontend/VehicleSelect/LockClass"));
    EXPECT_EQ(ai.getVehicleClass(), 2);
    const enStringList& titles = *broker.getStringList(enName("Frontend/VehicleSelect/VehicleList"));
    ASSERT_EQ(titles.size(), 3u);
    for (const enString& title : titles)
        EXPECT_STREQ(title.getText(), localText(30, 3).c_str());
    // Class 1 lies within the three rows, so it is the lock and not the range that refuses this
    // step.
    ai.changeClass(true);
    EXPECT_EQ(ai.getVehicleClass(), 2);
    EXPECT_EQ(intOf("Frontend/VehicleSelect/ClassLeftArrow"), 0);
    // Control 2 is where left and right change the car, so the focus starts on the chooser that
    // can still move.
    EXPECT_EQ(intOf("UI/Active"), 2);
}

TEST_F(gaFEScreenVehicleSelectAITest, ASavedClassOutsideTheRowsIsHeldToTheLast)
{
    gaRaceData::instance().setRaceType(5);
    // Three rows allow classes 0 to 2, so a stored 7 is lowered to 2 on opening.
    broker.setInt(enName("Korlan/VehicleClass"), 7);
    gaFEScreenVehicleSelectAI ai;
    open(ai);
    EXPECT_EQ(ai.getVehicleClass(), 2);
}

TEST_F(gaFEScreenVehicleSelectAITest, SplitScreenPlayerOneWritesItsCarButTheClassOfCarZero)
{
    settings.setSplitScreen(true);
    gaRaceData::instance().setRaceType(5);
    broker.setInt(enName("Korlan/VehicleClass"), 0);
    // Player ids count from 0 but the name keys from 1, so id 1 shows Player2Name.
    broker.setStringText("Settings/Player2Name", "Ola");
    broker.setInt(enName("Frontend/VehicleSelect/PlayerID"), 1);
    gaRaceData::instance().setCarClass(0, 1);
    gaFEScreenVehicleSelectAI ai;
    open(ai);
    EXPECT_EQ(stringOf("Frontend/VehicleSelect/PlayerName"), "Ola");
    enUIBrokerAccess::instance().setActive(2);
    step(ai, Controller::kEventRight);
    selectOn(ai, 2);
    EXPECT_EQ(gaRaceData::instance().getCarId(1), 4);
    EXPECT_EQ(gaRaceData::instance().getCarClass(0), gaPlayerState::instance().getCarClass(4));
    // The championship keeps a car per player and class, so the lookup needs the class of car 4 as
    // well as player 1.
    EXPECT_EQ(gaKorlanChampionship::instance().playerCar(1, gaPlayerState::instance().getCarClass(4)), 4);
    EXPECT_EQ(changeOf(ai), sceneOf(53));
}

TEST_F(gaFEScreenVehicleSelectAITest, PlayerZeroOfASplitChampionshipHandsOverToPlayerOne)
{
    settings.setSplitScreen(true);
    gaRaceData::instance().setRaceType(5);
    gaFEScreenVehicleSelectAI ai;
    open(ai);
    selectOn(ai, 2);
    // The screen serves both players in turn: player 0's select raises the id to 1 and asks for
    // scene 6 again, while player 1's select in the test above moves on to scene 53.
    EXPECT_EQ(intOf("Frontend/VehicleSelect/PlayerID"), 1);
    EXPECT_EQ(intOf("Korlan/PlayerT1Car0"), 0);
    EXPECT_EQ(changeOf(ai), sceneOf(6));
}

TEST_F(gaFEScreenVehicleSelectAITest, BackGoesToTheModesScreenAndResetsThePlayer)
{
    struct Case
    {
        bool quick;
        std::int32_t raceType;
        std::int32_t target;
    };
    // Quick race mode outranks the race type: type 5 leads back to 27 with it and to 30 without
    // it.
    for (const Case& c : {Case{true, 5, 27}, Case{false, 5, 30}, Case{false, 6, 17}, Case{false, 8, 2},
                          Case{false, 2, 9}})
    {
        SCOPED_TRACE(c.target);
        settings.setInQuickRaceMode(c.quick);
        gaRaceData::instance().setRaceType(c.raceType);
        // Set to 1 for each case, because back resets it to 0 and the next case could then pass
        // without any reset.
        broker.setInt(enName("Frontend/VehicleSelect/PlayerID"), 1);
        gaFEScreenVehicleSelectAI ai;
        open(ai);
        step(ai, Controller::kEventBack);
        EXPECT_EQ(intOf("Frontend/VehicleSelect/PlayerID"), 0);
        EXPECT_EQ(changeOf(ai), sceneOf(c.target));
    }
}

TEST_F(gaFEScreenVehicleSelectAITest, EveryWinOrTheCarCheatsUnlockTheBonusCar)
{
    gaProgress& progress = gaProgress::instance();
    EXPECT_FALSE(gaFEScreenVehicleSelectAI::allProgressWon());
    for (std::int32_t index = 0; index < gaProgress::kWinStatusCount; ++index)
        progress.setWinStatus(index, 1);
    EXPECT_TRUE(gaFEScreenVehicleSelectAI::allProgressWon());
    // A win is a status of exactly 1, so a single 2 makes the result false. That also rules out
    // the wins as the reason car 14 is unlocked below, leaving the cheat.
    progress.setWinStatus(50, 2);
    EXPECT_FALSE(gaFEScreenVehicleSelectAI::allProgressWon());
    progress.setCheats(gaProgress::kUnlockCars, true);
    gaFEScreenVehicleSelectAI ai;
    open(ai);
    EXPECT_TRUE(progress.getUnlockedCars(14));
}
