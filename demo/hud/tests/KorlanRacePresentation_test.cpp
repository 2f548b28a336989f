// What the demo's races show besides the stage: five distinct camera views
// that survive the game file, the effects' options, the particle types the
// wheels ask for, and the car model's brake-light and window switches as
// the model file holds them.

#include "demo/hud/KorlanRacePresentation.h"

#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "framework/effects/enParticleRecordManager.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/effects/gaSFXTyreTracks.h"
#include "physics/vehicle/gaTyreParams.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "render/effects/wsDxParticleShaders.h"
#include "demo/stages/KorlanRaceStage.h"
#include "resources/source/moGxmReader.h"
#include "resources/source/moModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <unistd.h>

namespace
{
// Every switch of the source model by name ("$switch(<name>)"), with the
// case numbers of its children ("$case(<n>)"), as the model compiler reads them.
void presentationSwitches(const moNode& node, std::map<std::string, std::set<int>>& found)
{
    const std::string& name = node.getName();
    if (name.rfind("$switch(", 0) == 0 && name.back() == ')')
    {
        std::set<int>& cases = found[name.substr(8, name.size() - 9)];
        for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
            if (child->getName().rfind("$case(", 0) == 0 && child->getFirstChild() != nullptr)
                cases.insert(std::atoi(child->getName().c_str() + 6));
    }
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        presentationSwitches(*child, found);
}
} // namespace

TEST(KorlanRacePresentationTest, FiveDistinctViewsSurviveTheGameFile)
{
    const std::unique_ptr<gaCameraManagerParams> setup = makeRaceCameraSetup();
    gaCameraManagerParams read;
    read.readParams(setup->writeParams().get());
    ASSERT_EQ(read.followCount, 3);
    ASSERT_EQ(read.fixedCount, 2);
    std::set<std::tuple<float, float, float, float>> follow;
    for (std::int32_t k = 0; k < read.followCount; ++k)
    {
        const gaCameraManagerParams::FollowCamera* camera = read.findFollow(k);
        ASSERT_NE(camera, nullptr) << "follow " << k;
        follow.insert({camera->distBack, camera->distUp, camera->distFront, camera->fov});
    }
    EXPECT_EQ(follow.size(), 3u) << "two chase views are the same";
    std::set<std::int32_t> mounts;
    for (std::int32_t k = 0; k < read.fixedCount; ++k)
    {
        const gaCameraManagerParams::FixedCamera* camera = read.findFixed(k);
        ASSERT_NE(camera, nullptr) << "fixed " << k;
        mounts.insert(camera->type);
    }
    EXPECT_EQ(mounts.size(), 2u) << "both car-mounted views use one mount";
}

TEST(KorlanRacePresentationTest, TheOptionsSwitchEveryEffectOn)
{
    enBroker values;
    writeRaceEffectOptions(values);
    for (const char* key : {"DirectX/Options/ParticleQuality", "DirectX/Options/TyretrackQuality",
                            "DirectX/Options/ShadowQuality", gaSFXTyreTracks::kBudgetKey})
    {
        EXPECT_TRUE(values.isDefined(enName(key))) << key;
        EXPECT_GT(values.getInt(enName(key)), 0) << key;
    }
    EXPECT_TRUE(values.getBool(enName("DirectX/Particles/Enable")));
}

TEST(KorlanRacePresentationTest, EveryParticleTypeTheWheelsAskForIsThere)
{
    addRaceParticleTypes();
    const enParticleRecordManager& table = enParticleRecordManager::instance();
    for (const char* name : {"particle/dirt_drive", "particle/dirt_drive_persist", "particle/tarmac_skid",
                             "particle/mud_drive", "particle/water_drive_front", "particle/water_drive_rear",
                             "particle/grass_drive", "particle/stones_drive", "particle/sparks"})
    {
        const int index = table.indexOf(enName(name));
        ASSERT_GE(index, 0) << name;
        EXPECT_NE(table.get(index).textureName, enName()) << name << " draws nothing";
        EXPECT_GT(table.get(index).intensityEntropy, 0.0f) << name << " never dies";
    }
}

// What a wheel flings from mud, grass and gravel is drawn at most a hand's
// width across, never as a tile; yet large enough to be seen.
TEST(KorlanRacePresentationTest, ChipsThrownFromMudGrassAndGravelAreHandSized)
{
    constexpr float kSmallest = 0.02f; // m across
    constexpr float kLargest = 0.2f;   // m across
    addRaceParticleTypes();
    const enParticleRecordManager& table = enParticleRecordManager::instance();
    for (const char* name : {"particle/mud_drive", "particle/grass_drive", "particle/stones_drive"})
    {
        const int index = table.indexOf(enName(name));
        ASSERT_GE(index, 0) << name;
        const auto& record = table.get(index);
        // The drawn size runs from base to base + scale.
        EXPECT_GE(record.sizeScale, 0.0f) << name;
        EXPECT_GE(record.sizeBase * wsDxParticleShaders::kDrawnSizeScale, kSmallest) << name;
        EXPECT_LE((record.sizeBase + record.sizeScale) * wsDxParticleShaders::kDrawnSizeScale, kLargest) << name;
    }
}

TEST(KorlanRacePresentationTest, TheTyresHoldTheCarPastTheBumpStop)
{
    const gaTyreParams tyres = raceTyreParams("tarmac");
    // A corner's share of a 1500 kg car under a hard stop, held within 5 cm.
    constexpr float kCornerLoad = 1500.0f * 9.81f * 0.5f; // N
    EXPECT_GE(tyres.InflationStiffness * 0.05f, kCornerLoad);
    EXPECT_GT(tyres.InflationStiffnessDamping, 0.0f);
}

// A car sliding sideways tips over its outer wheels once the tyres' pull,
// at their contact points raised by the suspension's application offset,
// turns it harder than its weight over half its track holds it down: the
// grip of every surface stays under that, with a margin, and a car still
// grips on each.
TEST(KorlanRacePresentationTest, NoSurfacesGripIsEnoughToRollASlidingCar)
{
    constexpr float kMargin = 0.85f;
    constexpr float kLeastGrip = 0.5f;
    const gaVehicleDescription car = demoCarDescription("car");
    const gaVehicleAxleParams& axle = car.frontAxle;
    const float centreHeight = car.dimensions.WheelRadiusFront + car.chassis.CentreOfGravity.y; // m over the ground
    const float lever = centreHeight - axle.SuspAppPointOffsetLat;
    ASSERT_GT(lever, 0.0f);
    const float tipping = std::min(car.dimensions.TrackWidthFront, car.dimensions.TrackWidthRear) * 0.5f / lever;
    for (const char* surface : {"tarmac", "harddirt", "gravel", "grass", "mud"})
    {
        SCOPED_TRACE(surface);
        const gaTyreParams tyres = raceTyreParams(surface);
        const float grip = tyres.PeakMu * tyres.ScaleFactor;
        EXPECT_LT(grip, tipping * kMargin);
        EXPECT_GT(grip, kLeastGrip);
    }
    EXPECT_LT(raceTyreParams("gravel").PeakMu, raceTyreParams("tarmac").PeakMu);
    EXPECT_EQ(raceTyreParams("ice cream"), raceTyreParams("tarmac")) << "an unknown surface has tarmac's tyres";
}

TEST(KorlanRacePresentationTest, TheCarModelHasItsBrakeLightsAndWindowsAsSwitches)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korlan-car-" + std::to_string(::getpid()) + ".gxm");
    const float body[3] = {0.1f, 0.3f, 0.8f};
    ASSERT_TRUE(writeLitCarModel(file.string(), geF3v(-0.9f, 0.3f, -2.0f), geF3v(0.9f, 1.3f, 2.0f), body));
    const std::unique_ptr<moModel> model = moGxmReader().read(file.string().c_str());
    std::filesystem::remove(file);
    ASSERT_NE(model, nullptr);
    std::map<std::string, std::set<int>> switches;
    presentationSwitches(*model, switches);
    const std::set<int> offAndOn{1, 2};
    for (const char* name : {"blight", "screenrear", "screenfront", "screenleft", "screenright"})
        EXPECT_EQ(switches[name], offAndOn) << name;
}
