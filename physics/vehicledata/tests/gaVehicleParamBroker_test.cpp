// Vehicle descriptions and tyre sets in the broker: round trips, the first
// missing key ending a read with one line, the engine's lists, the set-up's
// flags and levels, and the default registrations.

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "core/tests/enLogCapture.h"
#include "physics/vehicledata/gaDefaultParamBrokerRegistration.h"
#include "physics/vehicledata/gaDefaultTyreParamBrokerRegistration.h"
#include "physics/vehicledata/gaTyreParamBroker.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"
#include "physics/tests/gaPhysicsTest.h"

#include <algorithm>

namespace
{

using gaVehicleParamBrokerTest = gaPhysicsTest;

// The broker classes under test are built without being handed a broker, so the checks go to the
// single shared instance to see the entries those classes write.
enBroker& broker()
{
    return enBroker::instance();
}

// Counts line ends, so a last line without one does not count: "a\nb" gives 1.
long countLines(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

// A description where no two numbers agree, so a swapped key shows.
gaVehicleDescription distinctDescription()
{
    gaVehicleDescription d = gaVehicleDescription::makeDefault("Test");
    // The fourth value, 44, is the one the round trip test looks up under Steering/MaxSteer.
    d.steering = {11.0f, 22.0f, 33.0f, 44.0f, 55.0f};
    // Seven entries, numbered from 0 in the broker, so 96 is found under ChangeUpRevs6.
    d.engine.changeUpRevs = {90, 91, 92, 93, 94, 95, 96};
    d.engine.changeDownRevs = {50, 51, 52, 53, 54, 55, 56};
    d.rearAxle.TyreType = "Gravel";
    // The whole part of a value tells the damage part and the fraction tells the field: 2.5 is the
    // fifth field of part 2, which is stored as MaxTyreDamage.
    for (int p = 0; p < gaVehicleDamageParams::kPartCount; ++p)
        d.damage.parts[static_cast<std::size_t>(p)] = {p + 0.1f, p + 0.2f, p + 0.3f, p + 0.4f, p + 0.5f};
    for (int i = 0; i < gaVehicleSetupParams::kCount; ++i)
        d.setup.values[static_cast<std::size_t>(i)] = 100.0f + static_cast<float>(i);
    d.modelFile.clear(); // not part of the broker layout
    return d;
}

TEST_F(gaVehicleParamBrokerTest, AWrittenDescriptionReadsBackWhole)
{
    const gaVehicleDescription written = distinctDescription();
    gaVehicleParamBroker().writeCar(3, written);
    gaVehicleDescription read;
    // The capture starts after the write, so the text compared below comes from the read alone.
    enLogCapture log;
    EXPECT_TRUE(gaVehicleParamBroker().readCar(3, read));
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(read, written);
    EXPECT_EQ(broker().getFloat(enName("Vehicles/Car3/Steering/MaxSteer")), 44.0f) << "each key its own field";
    EXPECT_EQ(broker().getFloat(enName("Vehicles/Car3/DamageParams/MaxTyreDamage")), 2.5f);
    EXPECT_EQ(broker().getFloat(enName("Vehicles/Car3/Engine/ChangeUpRevs6")), 96.0f);

    // A second trip, this time under a name instead of a car number and starting from what was
    // read. Comparing with the first description shows that neither trip loses anything.
    gaVehicleParamBroker().writeNamed("Copy", read);
    gaVehicleDescription again;
    EXPECT_TRUE(gaVehicleParamBroker().readNamed("Copy", again));
    EXPECT_EQ(again, written);
}

TEST_F(gaVehicleParamBrokerTest, TheCarSetupWriteSetsNoSaveFlagAndMakesBothRideHeightsGlobal)
{
    // The entries exist at level 1 before the set-up is written, so a ride height found at level 0
    // afterwards must have been changed by that write. BrakeBias gets the same start and serves as
    // the control, since its level has to stay 1.
    broker().setFloat(enName("Vehicles/Car0/Modifications/Suspension/Front/RideHeight"), 1.0f);
    broker().setLevel(enName("Vehicles/Car0/Modifications/Suspension/Front/RideHeight"), 1);
    broker().setFloat(enName("Vehicles/Car0/Modifications/Suspension/Rear/RideHeight"), 1.0f);
    broker().setLevel(enName("Vehicles/Car0/Modifications/Suspension/Rear/RideHeight"), 1);
    broker().setFloat(enName("Vehicles/Car0/Modifications/Engine/BrakeBias"), 1.0f);
    broker().setLevel(enName("Vehicles/Car0/Modifications/Engine/BrakeBias"), 1);

    gaVehicleParamBroker().writeCarSetup(0, distinctDescription());
    const char* keys[] = {"Suspension/Front/SpringRate", "Suspension/Front/DamperRate",
        "Suspension/Front/AuxRollStiffness", "Suspension/Front/RideHeight", "Suspension/Rear/SpringRate",
        "Suspension/Rear/DamperRate", "Suspension/Rear/AuxRollStiffness", "Suspension/Rear/RideHeight",
        "Engine/BrakeBias", "Engine/CentreLSDBias", "Engine/FrontLSDBias", "Engine/RearLSDBias",
        "Engine/GearRatioDiff"};
    for (const char* key : keys)
    {
        SCOPED_TRACE(key);
        const enName name((std::string("Vehicles/Car0/Modifications/") + key).c_str());
        EXPECT_FALSE(broker().getSaveFlag(name));
    }
    EXPECT_EQ(broker().getLevel(enName("Vehicles/Car0/Modifications/Suspension/Front/RideHeight")), 0);
    EXPECT_EQ(broker().getLevel(enName("Vehicles/Car0/Modifications/Suspension/Rear/RideHeight")), 0);
    EXPECT_EQ(broker().getLevel(enName("Vehicles/Car0/Modifications/Engine/BrakeBias")), 1) << "only the ride heights";
    EXPECT_FALSE(broker().isDefined(enName("Vehicles/Car0/Dimensions/Length"))) << "the set-up alone";

    // Writing a whole car covers both kinds of key: engine entries keep their save flag, while the
    // set-up entries under Modifications are still left out of saving.
    gaVehicleParamBroker().writeCar(1, distinctDescription());
    EXPECT_TRUE(broker().getSaveFlag(enName("Vehicles/Car1/Engine/TorqueEntry7")));
    EXPECT_FALSE(broker().getSaveFlag(enName("Vehicles/Car1/Modifications/Engine/GearRatioDiff")));
}

// One key taken out of a complete car, with an optional near miss put in its place to show that
// the reader accepts the exact spelling only.
struct MissingKeyCase
{
    const char* name;
    const char* removed;   // under Vehicles/Car0/
    const char* misspelt;  // written in its place, or null
};

TEST_F(gaVehicleParamBrokerTest, TheFirstMissingKeyEndsTheReadWithOneLineAndKeepsWhatWasRead)
{
    // Each removed key is read after the dimensions and the engine, which is why those two can be
    // compared in full for every case. A case with an earlier key would break the last two checks.
    const MissingKeyCase cases[] = {
        {"rear tyre type", "Suspension/Rear/TyreType", nullptr},
        {"camber key spelt with a b", "Suspension/Front/CamverVsJounce", "Suspension/Front/CambVsJounce"},
        {"last set-up override", "Modifications/Engine/GearRatioDiff", nullptr},
    };
    for (const MissingKeyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reset has to come before the write, so that the car's keys are put down after it.
        gaPhysicsTest::resetWorld();
        const gaVehicleDescription written = distinctDescription();
        gaVehicleParamBroker().writeCar(0, written);
        const std::string removed = std::string("Vehicles/Car0/") + c.removed;
        broker().clearEntry(enName(removed.c_str()));
        if (c.misspelt != nullptr)
            broker().setFloat(enName((std::string("Vehicles/Car0/") + c.misspelt).c_str()), 15.0f);

        gaVehicleDescription read;
        enLogCapture log;
        EXPECT_FALSE(gaVehicleParamBroker().readCar(0, read));
        // The whole text is compared, so a second line for a later key would fail the test too.
        // The full path is logged, with two spaces before it and one after.
        EXPECT_EQ(log.text(), "Not defined:  " + removed + " \n");
        EXPECT_EQ(read.dimensions, written.dimensions);
        EXPECT_EQ(read.engine, written.engine);
    }
}

// Pins the reading order: front axle, rear axle, then damage and set-up. A failed read is not
// rolled back, so the description is left part new and part as it was before the call.
TEST_F(gaVehicleParamBrokerTest, AMissingRearTyreTypeLeavesTheFrontAxleReadAndTheRestUntouched)
{
    const gaVehicleDescription written = distinctDescription();
    gaVehicleParamBroker().writeCar(0, written);
    broker().clearEntry(enName("Vehicles/Car0/Suspension/Rear/TyreType"));
    gaVehicleDescription read;
    enLogCapture log;
    EXPECT_FALSE(gaVehicleParamBroker().readCar(0, read));
    EXPECT_EQ(read.frontAxle, written.frontAxle);
    EXPECT_EQ(read.rearAxle.UnsprungMass, written.rearAxle.UnsprungMass) << "keys before the missing one";
    // "Null" here and the zero below are what a fresh description holds. WheelDamping is read
    // after the tyre type, so it is never reached.
    EXPECT_EQ(read.rearAxle.TyreType, "Null");
    EXPECT_EQ(read.rearAxle.WheelDamping, 0.0f);
    EXPECT_EQ(read.damage, gaVehicleDamageParams{});
    EXPECT_EQ(read.setup, gaVehicleSetupParams{});
}

TEST_F(gaVehicleParamBrokerTest, GearsFiveWithoutGearTwoKeepsTheFirstTwoAndMakesNoShiftLists)
{
    gaVehicleDescription written = distinctDescription();
    written.engine.Gears = 5;
    gaVehicleParamBroker().writeCar(0, written);
    broker().clearEntry(enName("Vehicles/Car0/Engine/Gear2"));
    // A key beyond the gap is present on purpose: the read has to stop at Gear2 and not skip ahead
    // to later gears.
    broker().setFloat(enName("Vehicles/Car0/Engine/Gear5"), 1.0f);

    gaVehicleDescription read;
    enLogCapture log;
    EXPECT_FALSE(gaVehicleParamBroker().readCar(0, read));
    EXPECT_EQ(log.text(), "Not defined:  Vehicles/Car0/Engine/Gear2 \n");
    // The count is stored before the ratios are read, so after a failed read Gears can be larger
    // than the list, here 5 against 2. Code that indexes by Gears must check the result first.
    EXPECT_EQ(read.engine.Gears, 5);
    // An ASSERT, because the two lines below index the list and must not run if it is shorter.
    ASSERT_EQ(read.engine.gearRatios.size(), 2u);
    EXPECT_EQ(read.engine.gearRatios[0], written.engine.gearRatios[0]);
    EXPECT_EQ(read.engine.gearRatios[1], written.engine.gearRatios[1]);
    EXPECT_TRUE(read.engine.changeUpRevs.empty());
    EXPECT_TRUE(read.engine.changeDownRevs.empty());
    EXPECT_EQ(read.frontAxle, gaVehicleAxleParams{});
}

// Counts of two thousand million with a handful of keys: the read ends at
// the first missing key with the lists no longer than the keys found.
TEST_F(gaVehicleParamBrokerTest, HugeCountsEndAtTheFirstMissingKeyWithoutSizingLists)
{
    // Still fits a signed 32-bit integer, whose largest value is 2147483647. Reserving that many
    // four-byte values up front would ask for about 8 GB.
    constexpr std::int32_t kHuge = 2000000000;
    struct Case
    {
        const char* countKey;
        // Holds the complete expected log line, not just the key.
        const char* missingKey;
    };
    // The written car has Gear0 to Gear6 and TorqueEntry0 to TorqueEntry7, so the first keys not
    // found are number 7 and number 8.
    const Case cases[] = {
        {"Vehicles/Car0/Engine/Gears", "Not defined:  Vehicles/Car0/Engine/Gear7 \n"},
        {"Vehicles/Car0/Engine/TorqueEntries", "Not defined:  Vehicles/Car0/Engine/TorqueEntry8 \n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.countKey);
        gaPhysicsTest::resetWorld();
        const gaVehicleDescription written = distinctDescription();
        gaVehicleParamBroker().writeCar(0, written);
        // Only the count is replaced; the entries stay as the write left them, so count and keys
        // disagree.
        broker().setInt(enName(c.countKey), kHuge);

        gaVehicleDescription read;
        enLogCapture log;
        EXPECT_FALSE(gaVehicleParamBroker().readCar(0, read));
        EXPECT_EQ(log.text(), c.missingKey);
        // Twice the size leaves room for a vector that doubles as it grows: seven ratios added one
        // by one would end at a capacity of 8, below the limit of 14. A list sized from the count
        // would go far past it.
        EXPECT_LE(read.engine.gearRatios.capacity(), written.engine.gearRatios.size() * 2);
        EXPECT_LE(read.engine.gearRatios.size(), written.engine.gearRatios.size());
        EXPECT_EQ(read.engine.torqueCurve.count(), 0) << "a curve cut short is never taken";
    }
}

TEST_F(gaVehicleParamBrokerTest, EngineCountsAndTypesReadAsTheirRulesSay)
{
    // The two function pointers take lambdas only if these capture nothing, so each change and
    // check reaches the car through the broker or its parameter.
    struct Case
    {
        const char* name;
        void (*change)();
        // Also decides how many log lines are expected: none for a read that succeeds, one for a
        // read that fails.
        bool result;
        void (*check)(const gaVehicleDescription&);
    };
    // Separates two kinds of bad data. A negative count or an entry of the wrong type is replaced
    // by 0 or "Null" and the read still succeeds without a log line. A key that is not there ends
    // the read with false.
    const Case cases[] = {
        {"no gears: empty lists, no gear key asked", [] { broker().setInt(enName("Vehicles/Car0/Engine/Gears"), 0); },
            true,
            [](const gaVehicleDescription& d) {
                EXPECT_TRUE(d.engine.gearRatios.empty());
                EXPECT_TRUE(d.engine.changeUpRevs.empty());
                EXPECT_TRUE(d.engine.changeDownRevs.empty());
            }},
        {"negative gears read as none", [] { broker().setInt(enName("Vehicles/Car0/Engine/Gears"), -4); }, true,
            [](const gaVehicleDescription& d) {
                // The stored count itself becomes 0, not just the list, so later code does not
                // meet -4.
                EXPECT_EQ(d.engine.Gears, 0);
                EXPECT_TRUE(d.engine.gearRatios.empty());
            }},
        {"negative torque entries read as none",
            [] { broker().setInt(enName("Vehicles/Car0/Engine/TorqueEntries"), -1); }, true,
            [](const gaVehicleDescription& d) {
                EXPECT_EQ(d.engine.TorqueEntries, 0);
                // The description starts this test with a two-point curve, so a count of 0 shows
                // that an empty curve really replaces the old one.
                EXPECT_EQ(d.engine.torqueCurve.count(), 0);
            }},
        {"clutch switch time stored as a float reads 0",
            [] { broker().setFloat(enName("Vehicles/Car0/Engine/ClutchSwitchTime"), 3.0f); }, true,
            [](const gaVehicleDescription& d) { EXPECT_EQ(d.engine.ClutchSwitchTime, 0); }},
        {"tyre type stored as an int reads Null",
            [] { broker().setInt(enName("Vehicles/Car0/Suspension/Front/TyreType"), 3); }, true,
            [](const gaVehicleDescription& d) { EXPECT_EQ(d.frontAxle.TyreType, "Null"); }},
        {"torque entries 3 without entry 1 keeps the old curve",
            [] {
                broker().setInt(enName("Vehicles/Car0/Engine/TorqueEntries"), 3);
                // Entry 0 is still there, so the read has taken one point when it fails. That
                // point must not reach the description's curve.
                broker().clearEntry(enName("Vehicles/Car0/Engine/TorqueEntry1"));
            },
            false,
            [](const gaVehicleDescription& d) {
                EXPECT_EQ(d.engine.TorqueEntries, 3);
                // Leaves this lambda only, before the index below could go out of range; the loop
                // over the cases carries on.
                ASSERT_EQ(d.engine.torqueCurve.count(), 2);
                EXPECT_EQ(d.engine.torqueCurve.entries()[1], (gaTorqueEntry{9.0f, 9.0f}));
            }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaPhysicsTest::resetWorld();
        gaVehicleParamBroker().writeCar(0, distinctDescription());
        c.change();
        gaVehicleDescription read;
        // Marker points that the written car does not use, so the checks can tell a kept curve
        // from one that was read.
        const gaTorqueEntry old[] = {{8.0f, 8.0f}, {9.0f, 9.0f}};
        read.engine.torqueCurve.assign(old, 2);
        enLogCapture log;
        EXPECT_EQ(gaVehicleParamBroker().readCar(0, read), c.result);
        EXPECT_EQ(countLines(log.text()), c.result ? 0 : 1);
        c.check(read);
    }
}

TEST_F(gaVehicleParamBrokerTest, ASetupOnlyReadTouchesNothingElse)
{
    gaVehicleParamBroker().writeNamedSetup("Mine", distinctDescription());
    // The defaults differ from the written car in the shift revs, so engine values leaking through
    // a set-up read would show in the comparison below.
    gaVehicleDescription read = gaVehicleDescription::makeDefault("Keep");
    EXPECT_TRUE(gaVehicleParamBroker().readNamedSetup("Mine", read));
    EXPECT_EQ(read.setup, distinctDescription().setup);
    EXPECT_EQ(read.engine, gaVehicleDescription::makeDefault("Keep").engine);

    enLogCapture log;
    // Nothing was written for car 7, so the line names the very first key a set-up read asks for.
    EXPECT_FALSE(gaVehicleParamBroker().readCarSetup(7, read));
    EXPECT_EQ(log.text(), "Not defined:  Vehicles/Car7/Modifications/Suspension/Front/SpringRate \n");
}

TEST_F(gaVehicleParamBrokerTest, TyreSetsRoundTripAndElevenKeysAreNotASet)
{
    gaTyreParams written = gaTyreParams::makeDefault();
    written.IceRating = 0.5f;
    gaTyreParamBroker().write("Snow2", written);
    EXPECT_FALSE(broker().getSaveFlag(enName("Vehicles/Tyres/Snow2/PeakMu")));
    gaTyreParams read;
    EXPECT_TRUE(gaTyreParamBroker().read("Snow2", read));
    EXPECT_EQ(read, written);

    // The removed key lies between PneumaticTrailCoeff and LongitudinalStiffness in reading order,
    // so the first is filled in and the second keeps the 0 of a fresh set.
    broker().clearEntry(enName("Vehicles/Tyres/Snow2/CamberStiffness"));
    gaTyreParams partial;
    enLogCapture log;
    EXPECT_FALSE(gaTyreParamBroker().read("Snow2", partial));
    EXPECT_EQ(log.text(), "Not defined:  Vehicles/Tyres/Snow2/CamberStiffness \n");
    EXPECT_EQ(partial.PneumaticTrailCoeff, written.PneumaticTrailCoeff) << "keys before it stay";
    EXPECT_EQ(partial.LongitudinalStiffness, 0.0f);
}

TEST_F(gaVehicleParamBrokerTest, TheDefaultRegistrationsWriteTheDefaultSets)
{
    gaDefaultParamBrokerRegistration vehicles;
    // The element that writeParams makes goes straight back into readParams, and it is the read
    // that puts the set into the broker.
    vehicles.readParams(nullptr, *vehicles.writeParams());
    gaDefaultTyreParamBrokerRegistration tyres;
    tyres.readParams(nullptr, *tyres.writeParams());
    EXPECT_EQ(broker().getFloat(enName("Vehicles/Default/Engine/RevLimit")), 7000.0f);
    EXPECT_EQ(broker().getFloat(enName("Vehicles/Tyres/Default/PeakMu")), 1.1f);
    EXPECT_EQ(broker().getFloat(enName("Vehicles/Default/Suspension/Front/Camber")), -2.0f);
    EXPECT_EQ(broker().getString(enName("Vehicles/Default/Suspension/Rear/TyreType")), enName("Slicks"));

    gaVehicleDescription read;
    EXPECT_TRUE(gaVehicleParamBroker().readNamed("Default", read));
    gaVehicleDescription expected = gaVehicleDescription::makeDefault("");
    EXPECT_EQ(read, expected);

    // An element that carries nothing but its class name. The set then lands under Vehicles/Null,
    // filled with the same default values.
    const enXmlElement empty{enName(gaDefaultParamBrokerRegistration::kClassName)};
    vehicles.readParams(nullptr, empty);
    EXPECT_EQ(broker().getFloat(enName("Vehicles/Null/Engine/RevLimit")), 7000.0f);
    // Asking for a float where a Vector2 is stored gives 0, so this check tells the entry's type
    // and not its value.
    EXPECT_EQ(broker().getFloat(enName("Vehicles/Null/Engine/TorqueEntry3")), 0.0f) << "a Vector2, not a Float";
}

TEST(gaTorqueCurveTest, TheCurveIsFlatBeyondItsEndsAndStraightBetweenPoints)
{
    // Unequal steps and a falling second part. At 0.3 the curve is half way from 1 to 3, giving 2;
    // at 0.5 it is 0.1 of 0.4 along from 3 to 2, giving 2.75.
    const gaTorqueEntry points[] = {{0.2f, 1.0f}, {0.4f, 3.0f}, {0.8f, 2.0f}};
    const gaTorqueCurve curve(points, 3);
    const gaTorqueEntry single[] = {{0.5f, 0.7f}};
    const gaTorqueCurve one(single, 1);
    const struct
    {
        const char* name;
        // A reference, so no curve is copied. The temporary empty curve in the last row lives as
        // long as the table, because the table is initialised with braces.
        const gaTorqueCurve& curve;
        float x;
        float y;
    } cases[] = {
        {"below the first point", curve, -5.0f, 1.0f},
        {"at the first point", curve, 0.2f, 1.0f},
        {"at a middle point", curve, 0.4f, 3.0f},
        {"half way", curve, 0.3f, 2.0f},
        {"a quarter of the way", curve, 0.5f, 2.75f},
        {"at the last point", curve, 0.8f, 2.0f},
        {"above the last point", curve, 9.0f, 2.0f},
        {"single point below", one, 0.0f, 0.7f},
        {"single point above", one, 1.0f, 0.7f},
        {"empty", gaTorqueCurve(), 0.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Compares with a small tolerance, as positions such as 0.3 have no exact float form.
        EXPECT_FLOAT_EQ(c.curve.evaluate(c.x), c.y);
    }
}

} // namespace
