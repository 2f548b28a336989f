#include "demo/stages/StageCars.h"

#include "demo/hud/KorlanRacePresentation.h"
#include "demo/stages/StageEggs.h"
#include "demo/stages/StagePropModels.h"
#include "framework/scene/enEgg.h"
#include "game/race/car/gaBootAICar.h"

#include <iterator>

namespace
{
// Roster names.
constexpr const char* kCars[] = {"TamsorVela", "VorelliStrada", "KastenQR9", "Bravik440T"};
constexpr int kRosterCount = static_cast<int>(std::size(kCars));
constexpr int kStageCars = 8;
constexpr float kCarBody[3] = {0.10f, 0.30f, 0.80f};
constexpr float kWheelColour[3] = {0.08f, 0.08f, 0.08f};
constexpr float kWheelRadius = 0.38f; // m, the default description's
constexpr float kWheelHalfWidth = 0.12f;
// The steering's lock falls with speed: full lock up to the description's
// minimum speed, then lock x max / (max + (speed - min) x scale); at 20 m/s
// a fifth of a radian, enough for the stages' fast bends and no more.
constexpr float kSteerScale = 10.0f;
// The rear brakes hold about a third of the braking, as a road car's do:
// under hard braking the weight leaves the rear wheels, and at an even
// split they locked first and turned a car braking straight at 36 m/s round.
constexpr float kRearBrakeTorque = 1200.0f; // N·m, the front's stays 2300
// The car's body box about the wheels' mounts (the body's origin, 0.4 m over
// the ground at rest), which is also its collision hull (the cabin on it is
// drawn only): its middle about the height of its centre of mass, so a wall's
// face pushes the car aside instead of lifting it, with 0.3 m of ground
// clearance, and its top under every roadside's top (0.9 m over the ground
// at rest), so the hull meets only a roadside's face, never reaches over it.
// The wheels stand inside its sides (their outer faces flush with them): a
// wheel's ground probe reaching out past the hull would land on the top of
// a wall the body leans on and throw that side up.
constexpr geF3v kCarBodyLow(-0.9f, -0.1f, -2.0f), kCarBodyHigh(0.9f, 0.5f, 2.0f); // m
constexpr float kCarTrack = 2.0f * (kCarBodyHigh.x - kWheelHalfWidth);            // m, between the wheels' middles
// The menus' model: the body down to the ground, its wheels under it.
constexpr geF3v kMenuCarLow(-0.9f, 0.0f, -2.0f), kMenuCarHigh(0.9f, 1.3f, 2.0f); // m
} // namespace

std::span<const char* const> stageCarRoster()
{
    return kCars;
}

gaVehicleDescription demoCarDescription(const char* name)
{
    gaVehicleDescription description = gaVehicleDescription::makeDefault(name);
    description.steering.SteerScale = kSteerScale;
    description.chassis.BrakeTorqueRear = kRearBrakeTorque;
    description.dimensions.Width = kCarBodyHigh.x - kCarBodyLow.x;
    description.dimensions.TrackWidthFront = kCarTrack;
    description.dimensions.TrackWidthRear = kCarTrack;
    return description;
}

bool writeCarModels(const std::string& folder)
{
    return writeLitCarModel(folder + "Car.gxm", kCarBodyLow, kCarBodyHigh, kCarBody) &&
           writeBoxModel(folder + "Wheel.gxm", "wheel", {-kWheelHalfWidth, -kWheelRadius, -kWheelRadius},
                         {kWheelHalfWidth, kWheelRadius, kWheelRadius}, kWheelColour) &&
           writeMenuCarModel(folder + "complete.gxm", kMenuCarLow, kMenuCarHigh, kCarBody);
}

void addStageCarEggs(enEggList& list)
{
    for (int car = 0; car < kStageCars; ++car)
    {
        const std::string name = "Car" + std::to_string(car);
        const char* roster = kCars[car % kRosterCount];
        enEgg& egg = addStageEgg(list, name.c_str());
        egg.modelName3d = enName(("Vehicles/" + std::string(roster) + "/Car").c_str());
        gaBootAICar boot;
        boot.playerType = kStageComputerPlayer;
        boot.aiDriverId = car;
        boot.carName = roster;
        setStageEggSlot(egg, 0, gaBootAICar::kClassName, boot.writeParams());
    }
}
