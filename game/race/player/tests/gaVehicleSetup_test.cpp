// The set-up pages' model: slider positions and ranges from a car's set and
// the player's overrides, overrides stored from the pages' physical values,
// the reset, the names, and every car's race description.

#include "game/race/player/gaVehicleSetup.h"

#include "core/broker/enParamNode.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/enXmlElement.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/data/tests/gaBrokerTest.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/text/gaLocal.h"
#include "physics/simulation/gaPhysicsNetwork.h"
#include "physics/vehicledata/gaDefaultParamBrokerRegistration.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <string>

namespace
{
// Checks the model behind the set-up pages and the car descriptions made from it for a race. A car
// has base values in the broker, and each player has a list of thirteen overrides that are added
// to them. Showing a page turns base plus override into a slider position within a range taken
// from the base; storing goes the other way and keeps physical value minus base. The race cases
// then apply the same overrides to the car in a slot. The two cars differ in their front spring
// rate, which is how many checks tell which car was used.
constexpr std::int32_t kCar = 5;         // "HeskettMarauder"
constexpr std::int32_t kSecondCar = 4;   // "OrlaneSirio"
constexpr float kFrontSpring = 40000.0f; // the default set's is 21000

// A value under "Frontend/VehicleSetup/".
struct PageValue
{
    const char* key;
    float expected;
};

class gaVehicleSetupTest : public gaBrokerTest
{
protected:
    void SetUp() override
    {
        gaBrokerTest::SetUp();
        // Both cars start from the same default set; only the front spring rate written below sets
        // them apart.
        registerDefaultSet(kCar);
        registerDefaultSet(kSecondCar);
        // Written after the registration, so that this value stands and not the set's 21000.
        broker.setFloat(enName("Vehicles/HeskettMarauder/Suspension/Front/SpringRate"), kFrontSpring);
        gaFrontendSettings::instance().setInQuickRaceMode(true);
        // Slot 0 has car 5 and slot 1 car 4. The cases about the competitor rows use the opposite
        // order, so the two sources cannot be confused.
        gaRaceData::instance().setCarId(0, kCar);
        gaRaceData::instance().setCarId(1, kSecondCar);
    }

    // As the game data's registration entity does for each roster car.
    static void registerDefaultSet(std::int32_t car)
    {
        // The object lives only for this call. What the tests need is what reading its parameters
        // leaves in the broker under the car's name.
        gaDefaultParamBrokerRegistration registration;
        enXmlElement params{enName(gaDefaultParamBrokerRegistration::kClassName)};
        enParamNode(&params).setString("CarModelDataFile", enName(gaPlayerState::instance().getCarName(car)));
        registration.readParams(nullptr, params);
    }

    static void writeOverrides(const char* setup, const gaVehicleSetupParams& values)
    {
        // Only the set-up part is filled in, as that is the part a named set-up stores.
        gaVehicleDescription overrides;
        overrides.setup = values;
        gaVehicleParamBroker().writeNamedSetup(setup, overrides);
    }

    static gaVehicleSetupParams readOverrides(const char* setup)
    {
        gaVehicleDescription overrides;
        EXPECT_TRUE(gaVehicleParamBroker().readNamedSetup(setup, overrides));
        return overrides.setup;
    }

    float page(const std::string& key) { return broker.getFloat(enName(("Frontend/VehicleSetup/" + key).c_str())); }
    void expectPage(std::initializer_list<PageValue> values)
    {
        for (const PageValue& value : values)
            EXPECT_FLOAT_EQ(page(value.key), value.expected) << value.key;
    }
    void setReal(const std::string& key, float value)
    {
        // The "Real" key holds the physical value, such as 50000 for a spring, while the key
        // without it holds the slider position. Storing works from the physical one.
        broker.setFloat(enName(("Frontend/VehicleSetup/" + key + "Real").c_str()), value);
    }
    // Unlike the page helpers above, this one and the next take the full broker name.
    void setFlag(const char* key, bool value) { broker.setBool(enName(key), value); }
    void setInt(const char* key, std::int32_t value) { broker.setInt(enName(key), value); }

    gaVehicleSetup& setup = gaVehicleSetup::instance();
};
} // namespace

TEST_F(gaVehicleSetupTest, TheSetupNameIsTheRosterNameWithThePlayer)
{
    EXPECT_EQ(gaVehicleSetup::setupName(0, kCar), "HeskettMarauder/Player1");
    EXPECT_EQ(gaVehicleSetup::setupName(1, kCar), "HeskettMarauder/Player2");
    // Player 7 gets the second player's name, so a number other than 0 does not make up a
    // "Player8".
    EXPECT_EQ(gaVehicleSetup::setupName(7, 22), "MiranSteppe/Player2");
    // Car 99 is not in the roster and gives an empty car name, but the player part is still there.
    EXPECT_EQ(gaVehicleSetup::setupName(0, 99), "/Player1");
}

TEST_F(gaVehicleSetupTest, ThePagesShowTheBaseValuesInTheirRangesWithoutAnOverride)
{
    setInt("Settings/Gearbox1", 1);
    {
        enLogCapture log;
        setup.showFrontSuspension(false);
        // The page reads four overrides, yet one line is expected: the first missing value is
        // logged and the rest are taken as 0 in silence.
        EXPECT_EQ(log.text(), "Not defined:  Vehicles/HeskettMarauder/Player1/Modifications/Suspension/Front/SpringRate \n")
            << "the player has no overrides yet: they read 0";
    }
    setup.showRearSuspension(false);
    setup.showEngine(false);
    setup.showGearbox(false);
    // The default set's values besides the front spring rate: springs 21000,
    // dampers 1500, no roll stiffness or ride height, brake bias 0.5, LSD
    // biases 2 (centre) and 1.
    const std::initializer_list<PageValue> values = {
        {"FrontSuspension/SpringStiffness", 0.5f},
        {"FrontSuspension/SpringStiffnessMin", 20000.0f},
        {"FrontSuspension/SpringStiffnessMax", 60000.0f},
        {"FrontSuspension/DamperRate", (1500.0f - 2000.0f) / 4000.0f},
        {"FrontSuspension/DamperRateMin", 2000.0f},
        {"FrontSuspension/DamperRateMax", 6000.0f},
        {"FrontSuspension/AntiRollStiffness", 0.0f},
        {"FrontSuspension/AntiRollStiffnessMin", 0.0f},
        {"FrontSuspension/AntiRollStiffnessMax", 10000.0f},
        {"FrontSuspension/RideHeight", 0.5f},
        {"FrontSuspension/RideHeightMin", -0.15f},
        {"FrontSuspension/RideHeightMax", 0.15f},
        {"RearSuspension/SpringStiffness", 0.5f},
        {"RearSuspension/SpringStiffnessMin", 10500.0f},
        {"RearSuspension/SpringStiffnessMax", 31500.0f},
        {"RearSuspension/DamperRateMin", 1050.0f},
        {"RearSuspension/DamperRateMax", 3150.0f},
        {"RearSuspension/RideHeight", 0.5f},
        {"Engine/BrakeBias", 0.5f},
        {"Engine/BrakeBiasMin", 0.25f},
        {"Engine/BrakeBiasMax", 0.75f},
        {"Engine/CentreLSDBias", 1.0f},
        {"Engine/CentreLSDBiasMin", 1.0f},
        {"Engine/CentreLSDBiasMax", 2.0f},
        {"Engine/FrontLSDBias", 0.0f},
        {"Engine/FrontLSDBiasMax", 2.5f},
        {"Engine/RearLSDBias", 0.0f},
        {"Engine/RearLSDBiasMin", 1.0f},
        {"Gearbox/GearRatio", 0.5f},
        {"Gearbox/GearRatioMin", 0.8f},
        {"Gearbox/GearRatioMax", 1.2f},
    };
    // Position is (value - min) / (max - min). The front spring's range is half to one and a half
    // times its base, 20000 to 60000, so 40000 sits at 0.5. Damper ranges follow the spring rate,
    // 5 to 15 percent of it: 2000 to 6000 at the front, 1050 to 3150 at the rear. The front
    // damper's 1500 lies below its range and gives -0.125, as positions are not clamped.
    expectPage(values);
    EXPECT_EQ(broker.getInt(enName("Frontend/VehicleSetup/Gearbox/GearType")), 1);

    // The second player's page shows the second player's car and gearbox.
    setInt("Frontend/CarSetup/PlayerID", 1);
    setInt("Settings/Gearbox2", 0);
    setup.showAll();
    // One and a half times 21000, so the page shows the second player's car 4; car 5 would give
    // 60000.
    EXPECT_FLOAT_EQ(page("FrontSuspension/SpringStiffnessMax"), 31500.0f);
    EXPECT_EQ(broker.getInt(enName("Frontend/VehicleSetup/Gearbox/GearType")), 0);
}

TEST_F(gaVehicleSetupTest, OverridesMoveTheSlidersButNotTheirRanges)
{
    gaVehicleSetupParams overrides;
    // Overrides are addressed by index: 0 to 3 front suspension, 4 to 7 rear suspension, 8 to 11
    // engine, 12 gear ratio. Each suspension group runs spring, damper, roll stiffness, ride
    // height.
    overrides.values[0] = -10000.0f; // front spring rate
    overrides.values[3] = 0.03f;     // front ride height
    overrides.values[6] = 2500.0f;   // rear roll stiffness
    overrides.values[9] = -0.5f;     // centre LSD bias
    overrides.values[12] = 0.1f;     // gear ratio
    writeOverrides("HeskettMarauder/Player1", overrides);

    setup.showAll();
    // Worked through: the spring is 40000 - 10000 = 30000, a quarter of the way from 20000 to
    // 60000. The ride height 0.03 is 0.18 above -0.15 in a range of 0.3, so 0.6. The centre bias 2
    // - 0.5 = 1.5 is halfway from 1 to 2, and the gear factor 1.1 is 0.3 above 0.8 in a range of
    // 0.4. The damper minimum stays 5 percent of the base 40000, not of 30000.
    expectPage({{"FrontSuspension/SpringStiffness", 0.25f},
                {"FrontSuspension/SpringStiffnessMin", 20000.0f},
                {"FrontSuspension/DamperRateMin", 2000.0f},
                {"FrontSuspension/RideHeight", 0.6f},
                {"RearSuspension/AntiRollStiffness", 0.25f},
                {"Engine/CentreLSDBias", 0.5f},
                {"Gearbox/GearRatio", 0.75f}});

    // The base values alone, as the flag asks.
    setup.showFrontSuspension(true);
    setup.showGearbox(true);
    // Back to the base position although the overrides are still stored; the flag only leaves them
    // out of what is shown.
    EXPECT_FLOAT_EQ(page("FrontSuspension/SpringStiffness"), 0.5f);
    EXPECT_FLOAT_EQ(page("FrontSuspension/RideHeight"), 0.5f);
    EXPECT_FLOAT_EQ(page("Gearbox/GearRatio"), 0.5f);
}

TEST_F(gaVehicleSetupTest, AnEmptySpringRangeShowsZero)
{
    // A base of 0 makes minimum and maximum equal, for the spring and for the damper range that
    // follows it. The position must then be 0 and not the result of a division by zero.
    broker.setFloat(enName("Vehicles/HeskettMarauder/Suspension/Front/SpringRate"), 0.0f);
    writeOverrides("HeskettMarauder/Player1", gaVehicleSetupParams{});
    setup.showFrontSuspension(false);
    expectPage({{"FrontSuspension/SpringStiffness", 0.0f},
                {"FrontSuspension/SpringStiffnessMin", 0.0f},
                {"FrontSuspension/SpringStiffnessMax", 0.0f},
                {"FrontSuspension/DamperRate", 0.0f},
                {"FrontSuspension/DamperRateMax", 0.0f}});
}

// Outside the quick-race screens the pages show the competitor row's car.
TEST_F(gaVehicleSetupTest, OutsideQuickRacesThePlayersCarIsTheCompetitorRows)
{
    // The rows hold the cars the other way round from the race slots, so 31500 for the first
    // player proves that row 0 was read and not slot 0, which has car 5.
    gaFrontendSettings::instance().setInQuickRaceMode(false);
    gaCompetitorTable::instance().setCompetitorCarId(0, kSecondCar);
    gaCompetitorTable::instance().setCompetitorCarId(1, kCar);
    setup.showFrontSuspension(false);
    EXPECT_FLOAT_EQ(page("FrontSuspension/SpringStiffnessMax"), 31500.0f);
    setInt("Frontend/CarSetup/PlayerID", 1);
    setup.showFrontSuspension(false);
    EXPECT_FLOAT_EQ(page("FrontSuspension/SpringStiffnessMax"), 60000.0f);
}

TEST_F(gaVehicleSetupTest, StoringTurnsTheChangedPagesPhysicalValuesIntoOverrides)
{
    // Gives the overrides the distinct values 1 to 13, so one that is changed or moved by mistake
    // can be told from its neighbours.
    gaVehicleSetupParams before;
    for (std::size_t i = 0; i < before.values.size(); ++i)
        before.values[i] = 1.0f + static_cast<float>(i);
    // Every page's physical values, whether its flag is set or not.
    const auto setAllReals = [this] {
        setReal("FrontSuspension/SpringStiffness", 50000.0f);
        setReal("FrontSuspension/DamperRate", 2500.0f);
        setReal("FrontSuspension/AntiRollStiffness", 300.0f);
        setReal("FrontSuspension/RideHeight", 0.02f);
        setReal("RearSuspension/SpringStiffness", 20000.0f);
        setReal("RearSuspension/DamperRate", 1000.0f);
        setReal("RearSuspension/AntiRollStiffness", 100.0f);
        setReal("RearSuspension/RideHeight", -0.01f);
        setReal("Engine/BrakeBias", 0.6f);
        setReal("Engine/CentreLSDBias", 1.5f);
        setReal("Engine/FrontLSDBias", 1.25f);
        setReal("Engine/RearLSDBias", 2.0f);
        setReal("Gearbox/GearRatio", 1.1f);
        setInt("Frontend/VehicleSetup/Gearbox/GearType", 1);
    };
    // Base values: front spring 40000, springs 21000, dampers 1500, brake
    // bias 0.5, LSD biases 2, 1, 1, gear ratio factor 1.
    const float front[] = {10000.0f, 1000.0f, 300.0f, 0.02f};
    // The rear spring's base is 21000, so 20000 is stored as -1000, and the damper's 1000 - 1500
    // as -500.
    const float rear[] = {-1000.0f, -500.0f, 100.0f, -0.01f};
    // Left as subtractions where the result is not exact in binary, so the expected value carries
    // the same kind of rounding as the stored one.
    const float engine[] = {0.6f - 0.5f, 1.5f - 2.0f, 0.25f, 1.0f};
    const float gearbox = 1.1f - 1.0f;
    struct Case
    {
        const char* name;
        std::int32_t page; // 1 to 4
        // Index of the page's first override; together with the count it marks the part of the
        // list the page may change.
        std::size_t first;
        const float* values;
        std::size_t count;
    };
    const Case cases[] = {
        {"front suspension", 1, 0, front, 4},
        {"rear suspension", 2, 4, rear, 4},
        {"engine", 3, 8, engine, 4},
        {"gearbox", 4, 12, &gearbox, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Written again for each case, as the one before replaced its page's part of the list.
        writeOverrides("HeskettMarauder/Player1", before);
        setInt("Settings/Gearbox1", 0);
        setAllReals();
        // All four flags are written each time, so the result does not depend on what the case
        // before left in them.
        for (int flag = 1; flag <= 4; ++flag)
            setFlag(("Frontend/VehicleSetup/SaveSetup" + std::to_string(flag)).c_str(), flag == test.page);

        setup.storeSetup();

        // Starts from the old overrides and replaces one page's part. The other pages have
        // physical values waiting too, so a page stored without its flag would fail here.
        gaVehicleSetupParams expected = before;
        for (std::size_t i = 0; i < test.count; ++i)
            expected.values[test.first + i] = test.values[i];
        const gaVehicleSetupParams stored = readOverrides("HeskettMarauder/Player1");
        for (std::size_t i = 0; i < stored.values.size(); ++i)
            EXPECT_FLOAT_EQ(stored.values[i], expected.values[i]) << "override " << i;
        EXPECT_EQ(broker.getInt(enName("Settings/Gearbox1")), test.page == 4 ? 1 : 0)
            << "the gear type goes with the gearbox page only";
    }
    // The first player's stores must not create anything under the second player's name for the
    // same car.
    EXPECT_FALSE(broker.isDefined(enName("Vehicles/HeskettMarauder/Player2/Modifications/Engine/BrakeBias")));
}

TEST_F(gaVehicleSetupTest, TheSecondPlayerStoresIntoItsOwnSetupAndGearbox)
{
    setInt("Frontend/CarSetup/PlayerID", 1);
    // Two flags at once: the front suspension and the gearbox are both stored by a single call.
    setFlag("Frontend/VehicleSetup/SaveSetup1", true);
    setFlag("Frontend/VehicleSetup/SaveSetup4", true);
    setReal("FrontSuspension/SpringStiffness", 25000.0f);
    setReal("Gearbox/GearRatio", 0.9f);
    setInt("Frontend/VehicleSetup/Gearbox/GearType", 1);
    {
        enLogCapture log;
        setup.storeSetup();
        // Storing reads the player's present overrides first, so that pages without a flag can
        // keep theirs. This player has none yet, which is logged once.
        EXPECT_EQ(log.text(), "Not defined:  Vehicles/OrlaneSirio/Player2/Modifications/Suspension/Front/SpringRate \n");
    }
    const gaVehicleSetupParams stored = readOverrides("OrlaneSirio/Player2");
    // 25000 minus car 4's base of 21000. Had car 5's base been used, the result would be -15000.
    EXPECT_FLOAT_EQ(stored.values[0], 4000.0f);
    EXPECT_FLOAT_EQ(stored.values[12], 0.9f - 1.0f);
    EXPECT_FLOAT_EQ(stored.values[8], 0.0f) << "unread overrides are written as 0";
    EXPECT_EQ(broker.getInt(enName("Settings/Gearbox2")), 1);
    // The choice went to the second player's setting alone.
    EXPECT_FALSE(broker.isDefined(enName("Settings/Gearbox1")));
}

TEST_F(gaVehicleSetupTest, TheResetZerosEveryOverrideAndShowsTheBaseValues)
{
    gaVehicleSetupParams before;
    before.values.fill(0.05f);
    before.values[0] = 5000.0f;
    before.values[6] = 700.0f;
    writeOverrides("HeskettMarauder/Player1", before);
    // A base value other than 0 tells the two apart: 1200 of 10000 gives 0.12, while the old
    // override of 700 added to it would give 0.19.
    broker.setFloat(enName("Vehicles/HeskettMarauder/Suspension/Rear/AuxRollStiffness"), 1200.0f);

    setup.resetSetup();

    // Compares the whole list, so an override left unzeroed on a page not looked at below would
    // still fail.
    EXPECT_EQ(readOverrides("HeskettMarauder/Player1"), gaVehicleSetupParams{});
    expectPage({{"FrontSuspension/SpringStiffness", 0.5f},
                {"RearSuspension/SpringStiffness", 0.5f},
                {"RearSuspension/AntiRollStiffness", 0.12f},
                {"FrontSuspension/RideHeight", 0.5f},
                {"Engine/BrakeBias", 0.5f},
                {"Gearbox/GearRatio", 0.5f}});
}

TEST_F(gaVehicleSetupTest, TheNamesAreThePlayersAndTheCarsLocalisedName)
{
    // Fixes the language, since the car's name is looked up in the localised texts.
    gaLocal::instance().setLanguage(0);
    broker.setString(enName("Settings/Player1Name"), enName("ANNA"));
    broker.setString(enName("Settings/Player2Name"), enName("BORIS"));
    setup.showNames();
    EXPECT_STREQ(broker.getString(enName("Frontend/VehicleSetup/PlayerName")).getText(), "ANNA");
    EXPECT_STREQ(broker.getString(enName("Frontend/VehicleSetup/CarName")).getText(),
                 gaLocal::instance().textVariant(53, kCar));

    setInt("Frontend/CarSetup/PlayerID", 1);
    setup.showNames();
    EXPECT_STREQ(broker.getString(enName("Frontend/VehicleSetup/PlayerName")).getText(), "BORIS");
    EXPECT_STREQ(broker.getString(enName("Frontend/VehicleSetup/CarName")).getText(),
                 gaLocal::instance().textVariant(53, kSecondCar));
    // Guards the comparison above, which would also pass if both sides had fallen back to the
    // unknown text.
    EXPECT_STRNE(gaLocal::instance().textVariant(53, kSecondCar), gaLocal::kUnknown);
}

namespace
{
class gaRaceCarTest : public gaVehicleSetupTest
{
protected:
    void SetUp() override
    {
        gaVehicleSetupTest::SetUp();
        // One override from each of three groups, so that an added spring rate, an added bias and
        // a gear factor can be seen in the race car.
        gaVehicleSetupParams first;
        first.values[0] = 10000.0f; // front spring rate
        first.values[8] = 0.1f;     // brake bias
        first.values[12] = 0.1f;    // gear ratio
        writeOverrides("HeskettMarauder/Player1", first);
        gaVehicleSetupParams second;
        // The second player changes another value than the first, so mixed-up set-ups would show
        // in both cars.
        second.values[4] = -1000.0f; // rear spring rate
        writeOverrides("OrlaneSirio/Player2", second);
        // Damage strengths to see them zeroed.
        gaVehicleDescription named;
        // Read, changed and written back as a whole, so the rest of the car's set stays as it was.
        gaVehicleParamBroker().readNamed("HeskettMarauder", named);
        for (gaVehicleDamagePart& part : named.damage.parts)
        {
            part.DamageStrength = 0.7f;
            part.MaxDamage = 0.9f;
        }
        gaVehicleParamBroker().writeNamed("HeskettMarauder", named);
        // Taken after the damage values were changed, so it equals what is now stored for car 5
        // and can serve as the expected race car.
        base = named;
    }

    static gaVehicleDescription raceCar(std::int32_t slot)
    {
        gaVehicleDescription car;
        // Reads the description kept for the slot, which prepareRaceCar has to have written
        // before.
        EXPECT_TRUE(gaVehicleParamBroker().readCar(slot, car));
        return car;
    }

    gaVehicleDescription base;
};
} // namespace

TEST_F(gaRaceCarTest, ThePlayersSetupAndGearboxChoiceApplyToTheirRaceCars)
{
    setInt("Settings/Gearbox1", 0);
    setInt("Settings/Gearbox2", 1);
    setup.prepareRaceCar(0, true);
    setup.prepareRaceCar(1, true);

    const gaVehicleDescription first = raceCar(0);
    // 40000 + 10000 = 50000: the race car holds the sum, while the override itself is stored apart
    // from it.
    EXPECT_FLOAT_EQ(first.frontAxle.SpringRate, kFrontSpring + 10000.0f);
    EXPECT_FLOAT_EQ(first.engine.BrakeBias, base.engine.BrakeBias + 0.1f);
    // Stops the test on a mismatch, as the loop below uses the same index for both lists.
    ASSERT_EQ(first.engine.gearRatios.size(), base.engine.gearRatios.size());
    // The override 0.1 is added to a factor of 1, and each gear is multiplied by the resulting
    // 1.1; it is not added to the ratios.
    for (std::size_t gear = 0; gear < base.engine.gearRatios.size(); ++gear)
        EXPECT_FLOAT_EQ(first.engine.gearRatios[gear], 1.1f * base.engine.gearRatios[gear]) << "gear " << gear;
    EXPECT_TRUE(first.engine.AutoGears);
    // Outside a network race the damage strengths must come through unchanged.
    EXPECT_FLOAT_EQ(first.damage.parts[0].DamageStrength, 0.7f);

    const gaVehicleDescription second = raceCar(1);
    EXPECT_FLOAT_EQ(second.rearAxle.SpringRate, 21000.0f - 1000.0f) << "the second player's set-up";
    // The second car keeps its plain 21000 at the front, so the first player's spring override did
    // not reach it.
    EXPECT_FLOAT_EQ(second.frontAxle.SpringRate, 21000.0f);
    EXPECT_FALSE(second.engine.AutoGears);

    // The gearbox choice alone decides the automatic gears.
    setInt("Settings/Gearbox1", 2);
    setup.prepareRaceCar(0, true);
    EXPECT_FALSE(raceCar(0).engine.AutoGears);
}

TEST_F(gaRaceCarTest, ComputerCarsAndNetworkCarsRaceTheSetAsItIs)
{
    setInt("Settings/Gearbox1", 1);
    setup.prepareRaceCar(0, false);
    gaVehicleDescription expected = base;
    // Compares the whole description: neither the stored overrides nor the gearbox setting of 1
    // may leave a trace when apply is false.
    EXPECT_EQ(raceCar(0), expected) << "without apply the set's own values stay";

    struct Network : gaPhysicsNetwork
    {
        // An active network is enough to keep the set-up out, even though the next call asks for
        // it to be applied.
        bool isActive() override { return true; }
    } network;
    gaPhysicsNetwork::install(&network);
    setup.prepareRaceCar(0, true);
    // Taken out again before the local object goes out of scope; the installed pointer would
    // otherwise outlive it and reach later tests.
    gaPhysicsNetwork::install(nullptr);

    for (gaVehicleDamagePart& part : expected.damage.parts)
        part.DamageStrength = 0.0f;
    EXPECT_EQ(raceCar(0), expected) << "no damage, and no set-up applied";
    // Only the strength is zeroed. The part's damage limit keeps the 0.9 from the set-up of the
    // test.
    EXPECT_FLOAT_EQ(raceCar(0).damage.parts[gaVehicleDamageParams::kGear].MaxDamage, 0.9f);
}

TEST_F(gaRaceCarTest, ChampionshipCupAndInvitationCarsComeFromTheCompetitorRows)
{
    // Row 0 has car 4 while race slot 0 has car 5, so the two possible sources give different
    // springs.
    gaCompetitorTable::instance().setCompetitorCarId(0, kSecondCar);
    struct Case
    {
        const char* name;
        bool quickRace;
        bool attract;
        std::int32_t raceType;
        float frontSpring; // 40000 car 5, 21000 car 4
    };
    // Types 5 and 6 take car 4 from the row and show 21000. The quick race, the challenge and
    // attract mode take car 5 from the race slot and show 40000.
    const Case cases[] = {
        {"quick race", true, false, 2, kFrontSpring},
        {"championship", false, false, 5, 21000.0f},
        {"cup", false, false, 6, 21000.0f},
        {"challenge", false, false, 7, kFrontSpring},
        {"attract mode", false, true, 14, kFrontSpring},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        gaFrontendSettings::instance().setInQuickRaceMode(test.quickRace);
        broker.setBool(enName("Race/AttractMode"), test.attract);
        gaRaceData::instance().setRaceType(test.raceType);
        // Apply is false, so the spring is the car's own. With it, the first player's override
        // would turn car 5's 40000 into 50000.
        setup.prepareRaceCar(0, false);
        EXPECT_FLOAT_EQ(raceCar(0).frontAxle.SpringRate, test.frontSpring);
    }
}
