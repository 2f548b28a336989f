// The car boot: which eggs become cars, the race set-up of a test scene,
// and what a car is given by the quality options.

#include "game/race/car/gaBootAICar.h"

#include "behaviours/scene/aiArray.h"
#include "behaviours/scene/aiTrackBoot.h"
#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/effects/gaPhysicsImpact.h"
#include "game/race/effects/gaSFXBrakeLights.h"
#include "game/race/effects/gaSFXCoordinator.h"
#include "game/race/effects/gaSFXTyreTracks.h"
#include "game/race/effects/gaSurfaceTypeLookup.h"
#include "game/race/effects/gaVehicleParticleAI.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Goes through setFromPath just as the boot does, so expected and actual names are made in the
// same way and can be compared.
enName pathName(const char* path)
{
    enName name;
    name.setFromPath(path);
    return name;
}

class gaBootAICarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        resetWorld();
        // Takes the place of the real track maker, so that producers can be counted and their
        // flags looked at. installMaker returns the one it replaces, which is kept for TearDown.
        previousMaker = aiTrackBoot::installMaker([this](bool produces, bool receives) {
            auto tracks = std::make_unique<enTyreTracks>();
            tracks->produces = produces;
            tracks->receives = receives;
            ++producersMade;
            return tracks;
        });
    }
    void TearDown() override
    {
        // The installed maker holds a pointer to this fixture, so it has to be taken out before
        // the fixture is destroyed.
        aiTrackBoot::installMaker(previousMaker);
        resetWorld();
    }
    static void resetWorld()
    {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        // The surface table remembers that it was filled; without this, a test after the one that
        // fills it would find the work already done.
        gaSurfaceTypeLookup::forget();
    }

    // An egg of that name with a boot in slot 0, set up by the callback
    // first; the boot runs at once.
    enEntity& hatch(const char* name, const std::function<void(gaBootAICar&)>& setUp = {})
    {
        auto* egg = new enEntity;
        egg->setName(enName(name));
        auto boot = std::make_unique<gaBootAICar>();
        // The parameters must be set before setAI: the boot does its whole work inside that call
        // and is then usually gone, so a later change would have no effect and no object to go to.
        if (setUp)
            setUp(*boot);
        egg->setAI(0, std::move(boot));
        return *egg;
    }
    void fromMenus(std::int32_t cars)
    {
        // This flag sends the boot down the path that takes the race set-up as given; tests that
        // do not call this run as a test scene.
        broker.setBool(enName("Frontend/Active"), true);
        race.setNumCars(cars);
    }
    static enEntity* find(const std::string& name) { return enEntityManager::instance().findEntity(enName(name.c_str())); }
    // Slot 2 holds the array of effects. The result is null if something else, or nothing, is
    // there.
    static aiArray* effectsOf(const enEntity& car) { return dynamic_cast<aiArray*>(car.getAI(2)); }
    static std::vector<std::string> classesIn(const aiArray& array)
    {
        // Kept in the array's order, so a comparison checks the order of the effects as well as
        // which ones are there.
        std::vector<std::string> names;
        for (std::size_t i = 0; i < array.size(); ++i)
            names.emplace_back(array.at(i)->getClassName().getText());
        return names;
    }

    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    aiTrackBoot::Maker previousMaker;
    int producersMade = 0;
};

TEST_F(gaBootAICarTest, FromTheMenusAGridPlaceWithoutACarIsKilledAndACarGetsTheModelOfItsType)
{
    fromMenus(2);
    race.setCarType(1, "Zephyr");
    // Two cars have the indices 0 and 1, so index 2 is out of range. The egg is killed before any
    // wheel is made, which the missing Car2/Wheel0 shows.
    enEntity& spare = hatch("Car2");
    EXPECT_TRUE(spare.isKilled());
    EXPECT_EQ(find("Car2/Wheel0"), nullptr);

    enEntity& car = hatch("Car1");
    EXPECT_FALSE(car.isKilled());
    EXPECT_EQ(car.get3d().getModelName(), pathName("vehicles/zephyr/car"));
    EXPECT_EQ(race.getNumCars(), 2) << "the menus' set-up is left alone";
}

TEST_F(gaBootAICarTest, AnEggNotNamedCarGetsNoCar)
{
    fromMenus(4);
    // The prefix is compared with case, so "car0" is as foreign as "Camera0". Such an egg is
    // neither killed nor changed, even though there would be a place for it among the four cars.
    for (const char* name : {"Camera0", "car0"})
    {
        SCOPED_TRACE(name);
        enEntity& egg = hatch(name);
        EXPECT_FALSE(egg.isKilled());
        ASSERT_NE(egg.getAI(0), nullptr);
        EXPECT_EQ(egg.getAI(0)->getClassName(), enName(gaBootAICar::kClassName)) << "the boot stays";
        EXPECT_EQ(egg.getAI(1), nullptr);
        EXPECT_EQ(find(std::string(name) + "/Wheel0"), nullptr);
    }
}

TEST_F(gaBootAICarTest, CarIndicesAndCarNamesComeFromTheNames)
{
    EXPECT_EQ(gaBootAICar::carIndexOf("Car12"), 12);
    EXPECT_EQ(gaBootAICar::carIndexOf("Car"), 0);
    EXPECT_EQ(gaBootAICar::carIndexOf("Car3x1"), 3);
    // Reading stops after nine digits, so the rest of the number is dropped and the result still
    // fits an int32.
    EXPECT_EQ(gaBootAICar::carIndexOf("Car99999999999999"), 999999999) << "no overflow";
    EXPECT_EQ(gaBootAICar::carIndexOf("car1"), -1);
    EXPECT_EQ(gaBootAICar::carIndexOf(nullptr), -1);
    EXPECT_EQ(gaBootAICar::carNameOfModel("vehicles\\zephyr\\car"), "Zephyr");
    // 28 characters less 9 in front and 4 behind leave the 15 of the name. The whole text is
    // lowered first and then only the first letter raised, so the capital M is lost.
    EXPECT_EQ(gaBootAICar::carNameOfModel("Vehicles/HeskettMarauder/Car"), "Heskettmarauder");
    EXPECT_EQ(gaBootAICar::carNameOfModel("misc\\haybale"), "");
    // It holds both words, but its 11 characters are fewer than the 13 that are cut away.
    EXPECT_EQ(gaBootAICar::carNameOfModel("vehiclescar"), "") << "too short to cut";
    EXPECT_EQ(gaBootAICar::carNameOfModel(nullptr), "");
}

// Car0 throws away the old totals of 7 and 5 and counts itself as the first; each active car after
// it adds one. With Car1 inactive, Car2 finds a count of 1 and makes it 2.
TEST_F(gaBootAICarTest, ATestSceneCountsItsActiveCarsWhenCarZeroBootsFirst)
{
    struct Case
    {
        const char* name;
        bool secondActive;
        std::int32_t cars;
    };
    const Case cases[] = {{"all active", true, 3}, {"Car1 inactive", false, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases use the same entity names, so the cars of the first must be gone before the
        // second begins.
        resetWorld();
        race.setNumCars(7); // left from an earlier race
        race.setNumPlayers(5);
        hatch("Car0");
        enEntity& second = hatch("Car1", [&](gaBootAICar& boot) { boot.carActive = c.secondActive; });
        hatch("Car2");
        EXPECT_EQ(second.isKilled(), !c.secondActive);
        EXPECT_EQ(race.getNumCars(), c.cars);
        // The boots keep their default player type, which is human, so there are as many players
        // as cars.
        EXPECT_EQ(race.getNumPlayers(), c.cars);
    }
}

TEST_F(gaBootAICarTest, ATestSceneWritesTheRaceSetUpOfItsCar)
{
    gaVehicleDescription zephyr = gaVehicleDescription::makeDefault("zephyr");
    // An unusual mass marks this description, so finding it again under car 0 proves that it was
    // copied from the one named "Zephyr".
    zephyr.chassis.TotalMass = 1234.0f;
    // The capital matters for the match: the boot looks the description up by the name it cuts
    // from the model, and that name begins with a capital.
    gaVehicleParamBroker().writeNamed("Zephyr", zephyr);
    auto* egg = new enEntity;
    egg->setName(enName("Car0"));
    egg->get3d().setModelName(pathName("vehicles\\zephyr\\car"));
    egg->get3d().transform.setPosition({5.0f, 1.0f, -3.0f});
    gaBootAICar boot; // kept here, so it outlives its start
    // Any type but 1 is a computer car: it does not add to the players, and its driver id goes
    // into the race data.
    boot.playerType = 2;
    boot.aiDriverId = 6;
    boot.start(*egg);
    EXPECT_EQ(boot.carName, "Zephyr");
    EXPECT_EQ(race.getNumCars(), 1);
    EXPECT_EQ(race.getNumPlayers(), 0);
    EXPECT_EQ(race.getCarPlayerType(0), 2);
    EXPECT_EQ(race.getCarDriverId(0), 6);
    // The key counts players from 1, so car 0 is Player1 and car 1, further down, is Player2.
    EXPECT_EQ(broker.getInt(enName("Controller/DeviceMap/Player1")), -2);
    EXPECT_EQ(race.getCarTransform(0).position(), geF3v(5.0f, 1.0f, -3.0f));
    gaVehicleDescription written;
    ASSERT_TRUE(gaVehicleParamBroker().readCar(0, written));
    EXPECT_EQ(written.chassis.TotalMass, 1234.0f);
    EXPECT_EQ(egg->get3d().getModelName(), pathName("vehicles/zephyr/car"));

    auto* human = new enEntity;
    human->setName(enName("Car1"));
    gaBootAICar humanBoot;
    // Car1 does not reset the totals, so the human is added to the 0 players that the computer car
    // left.
    humanBoot.start(*human);
    EXPECT_EQ(humanBoot.carName, "Jump") << "its parameter, without a model";
    EXPECT_EQ(race.getNumPlayers(), 1);
    EXPECT_EQ(broker.getInt(enName("Controller/DeviceMap/Player2")), -1);
    EXPECT_EQ(human->get3d().getModelName(), pathName("vehicles/jump/car"));
}

TEST_F(gaBootAICarTest, TheCarGetsFourFollowingWheelsItsSlotsAndTickPriorityTwo)
{
    // No quality key is set in this test, which counts as off: no track makers on the wheels, and
    // only the two effects that do not depend on an option.
    fromMenus(1);
    race.setCarType(0, "Zephyr");
    enEntity& car = hatch("Car0");
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        enEntity* wheel = find("Car0/Wheel" + std::to_string(i));
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->getTickPriority(), 2);
        EXPECT_EQ(wheel->get3d().getModelName(), pathName("vehicles/zephyr/wheel"));
        ASSERT_NE(wheel->getAI(0), nullptr);
        EXPECT_EQ(wheel->getAI(0)->getClassName(), enName(AISimulateeTransform::kClassName));
        EXPECT_EQ(wheel->get3d().getTrackMaker(), nullptr) << "no track quality";
    }
    EXPECT_EQ(car.getTickPriority(), 2);
    ASSERT_NE(car.getAI(0), nullptr);
    // The follow behaviour now stands in slot 0, where the boot was, so the boot has replaced
    // itself.
    EXPECT_EQ(car.getAI(0)->getClassName(), enName(AISimulateeTransform::kClassName));
    ASSERT_NE(car.getAI(1), nullptr);
    EXPECT_EQ(car.getAI(1)->getClassName(), enName(gaSFXCoordinator::kClassName));
    ASSERT_NE(effectsOf(car), nullptr);
    EXPECT_EQ(classesIn(*effectsOf(car)),
              (std::vector<std::string>{gaPhysicsImpact::kClassName, gaSFXBrakeLights::kClassName}));
    ASSERT_NE(car.get3d().getNodeStates(), nullptr);
    EXPECT_EQ(car.get3d().getNodeStates()->getModelName(), pathName("vehicles/zephyr/car"));
    EXPECT_NE(car.get3d().getDamageState(), nullptr) << "the impacts started";
}

TEST_F(gaBootAICarTest, TheShadowFollowsItsQualityAndTheCastsFlag)
{
    struct Case
    {
        const char* name;
        const char* quality; // null: no key
        bool casts;
        bool record;     // a record after the boot
        bool untouched;  // the egg's own record stayed
    };
    // With the option missing or 0, the egg's own record must be the very same object afterwards.
    // At 1 it is replaced by a new record, or removed if the car casts none.
    const Case cases[] = {
        {"no key", nullptr, true, true, true},
        {"quality 0", "0", true, true, true},
        {"quality 1, casts", "1", true, true, false},
        {"quality 1, casts not", "1", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        resetWorld();
        fromMenus(1);
        // The text form allows a null to mean a missing key, which is a different case from a key
        // with the value 0.
        if (c.quality != nullptr)
            broker.setInt(enName("DirectX/Options/ShadowQuality"), std::atoi(c.quality));
        auto* egg = new enEntity;
        egg->setName(enName("Car0"));
        // The values 7 and 7 cannot be mistaken for the boot's 1 and 0. The egg is built by hand
        // here and not by hatch(), because the record has to be in place before the boot runs.
        egg->get3d().setShadow(std::make_unique<en3d::ShadowRecord>(en3d::ShadowRecord{7, 7}));
        const en3d::ShadowRecord* own = egg->get3d().getShadow();
        auto boot = std::make_unique<gaBootAICar>();
        boot->castsShadow = c.casts;
        egg->setAI(0, std::move(boot));
        const en3d::ShadowRecord* shadow = egg->get3d().getShadow();
        // An assertion that ends the test, since a wrong result here would make the checks on the
        // record below meaningless.
        ASSERT_EQ(shadow != nullptr, c.record);
        EXPECT_EQ(shadow == own, c.untouched);
        if (shadow != nullptr && !c.untouched)
        {
            EXPECT_EQ(shadow->casts, 1u);
            EXPECT_EQ(shadow->receives, 0u);
        }
    }
    resetWorld();
    fromMenus(1);
    broker.setInt(enName("DirectX/Options/ShadowQuality"), 0);
    EXPECT_EQ(hatch("Car0").get3d().getShadow(), nullptr) << "a fresh egg gets no shadow record at all";
}

TEST_F(gaBootAICarTest, TrackQualityGivesProducersOnlyWhenTheCarProducesTracksButAlwaysTheTrackBehaviour)
{
    struct Case
    {
        const char* name;
        std::int32_t quality;
        bool produces;
        int producers;
        bool behaviour;
    };
    // The track makers need both the option and the car's flag, and there is one for each of the
    // four wheels. The behaviour needs the option alone, which the second row shows: no makers,
    // but the behaviour is there.
    const Case cases[] = {
        {"quality 1, produces", 1, true, 4, true},
        {"quality 1, produces not", 1, false, 0, true},
        {"quality 0", 0, true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        resetWorld();
        // The counter belongs to the fixture and is not part of the world, so resetWorld() does
        // not clear it between the cases.
        producersMade = 0;
        fromMenus(1);
        broker.setInt(enName("DirectX/Options/TyretrackQuality"), c.quality);
        enEntity& car = hatch("Car0", [&](gaBootAICar& boot) { boot.producesTracks = c.produces; });
        EXPECT_EQ(producersMade, c.producers);
        for (int i = 0; i < 4; ++i)
        {
            const enTyreTracks* tracks = find("Car0/Wheel" + std::to_string(i))->get3d().getTrackMaker();
            ASSERT_EQ(tracks != nullptr, c.producers > 0);
            if (tracks != nullptr)
            {
                EXPECT_TRUE(tracks->produces);
                // The wheels lay tracks but are not themselves a surface that tracks are drawn on.
                EXPECT_FALSE(tracks->receives);
            }
        }
        const std::vector<std::string> classes = classesIn(*effectsOf(car));
        EXPECT_EQ(std::count(classes.begin(), classes.end(), gaSFXTyreTracks::kClassName), c.behaviour ? 1 : 0);
    }
}

TEST_F(gaBootAICarTest, ParticleQualityAddsTheParticlesBetweenImpactsAndTracks)
{
    fromMenus(1);
    // Any value above 0 switches an option on, so 2 works here as 1 does elsewhere.
    broker.setInt(enName("DirectX/Options/ParticleQuality"), 2);
    broker.setInt(enName("DirectX/Options/TyretrackQuality"), 2);
    enEntity& car = hatch("Car0");
    EXPECT_EQ(classesIn(*effectsOf(car)),
              (std::vector<std::string>{gaPhysicsImpact::kClassName, gaVehicleParticleAI::kClassName,
                                        gaSFXTyreTracks::kClassName, gaSFXBrakeLights::kClassName}));
}

TEST_F(gaBootAICarTest, TheFirstBootWithASurfaceListFillsTheSurfaceTable)
{
    fromMenus(2);
    // Without a surface list the boot still builds its car and leaves the table for a later boot
    // to fill.
    hatch("Car0");
    EXPECT_FALSE(gaSurfaceTypeLookup::isDone()) << "no surface list yet";
    auto parser = std::make_unique<enSurfaceTypeParser>();
    // Gravel is entered as surface 2, the number that the lookup at the end has to return.
    parser->setSurface(2, enName("$surfacetype(gravel)"), 1, 1, 0, enName(), true);
    broker.setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
    // A second egg is needed because a boot runs only once; Car0 will not look for the list again.
    hatch("Car1");
    EXPECT_TRUE(gaSurfaceTypeLookup::isDone());
    EXPECT_EQ(gaSurfaceTypes::ground(gaSurfaceTypes::kGravel), 2);
}

TEST_F(gaBootAICarTest, ParametersRoundTripAndAReadSetsTheInputTypeToFour)
{
    gaBootAICar written;
    // Each value set here differs from its default, so a key that was not written or not read
    // would show up as the default in the checks.
    written.carActive = false;
    written.playerType = 2;
    written.castsShadow = false;
    written.aiDriverId = 9;
    written.carName = "Zephyr";
    written.producesTracks = false;
    const std::unique_ptr<enXmlElement> element = written.writeParams();
    gaBootAICar read;
    read.readParams(nullptr, *element);
    EXPECT_FALSE(read.carActive);
    EXPECT_EQ(read.playerType, 2);
    // The input type was left at 2 and written so, yet reading ends with 4; a boot that has read
    // nothing still has 2, as checked below.
    EXPECT_EQ(read.inputType, 4);
    EXPECT_FALSE(read.castsShadow);
    EXPECT_EQ(read.aiDriverId, 9);
    EXPECT_EQ(read.carName, "Zephyr");
    EXPECT_FALSE(read.producesTracks);
    EXPECT_EQ(gaBootAICar().inputType, 2);
    EXPECT_EQ(gaBootAICar().carName, "Jump");
}
}
