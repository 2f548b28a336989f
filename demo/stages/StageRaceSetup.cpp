#include "demo/stages/StageRaceSetup.h"

#include "demo/hud/KorlanRacePresentation.h"
#include "demo/stages/StageCars.h"
#include "core/broker/enBroker.h"
#include "game/drivers/manager/gaIContAIManager.h"
#include "game/drivers/profile/gaIContDriverParams.h"
#include "physics/vehicle/gaTyreParams.h"
#include "physics/vehicledata/gaTyreParamBroker.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <memory>
#include <span>
#include <string>

namespace
{
constexpr std::int32_t kRaceTypeRace = 2;
constexpr std::int32_t kFinishingType = 1;
constexpr std::int32_t kNoDevices = -2;
// One tyre type per difficulty level.
constexpr int kTyreTypes = 5;
} // namespace

void writeRaceSetup(int carCount)
{
    enBroker& broker = enBroker::instance();
    broker.setBool(enName("Frontend/Active"), true);
    broker.setInt(enName("Race/Type"), kRaceTypeRace);
    broker.setInt(enName("Race/NumCars"), carCount);
    broker.setInt(enName("Race/NumPlayers"), 0);
    broker.setInt(enName("Race/FinishingType"), kFinishingType);
    broker.setInt(enName("Race/DifficultyLevel"), 0);
    broker.setBool(enName("Race/RecordReplay"), true);
    // The race view's cameras, as the game's settings give them.
    writeRaceCameras(broker);
    gaVehicleParamBroker writer;
    const std::span<const char* const> cars = stageCarRoster();
    const int rosterCount = static_cast<int>(cars.size());
    for (int car = 0; car < carCount; ++car)
    {
        const char* roster = cars[static_cast<std::size_t>(car % rosterCount)];
        const std::string branch = "Race/Car" + std::to_string(car);
        broker.setInt(enName((branch + "/PlayerType").c_str()), kStageComputerPlayer);
        broker.setInt(enName((branch + "/CarID").c_str()), car % rosterCount);
        broker.setStringText((branch + "/CarType").c_str(), roster);
        broker.setInt(enName((branch + "/DriverID").c_str()), car);
        // No device drives a computer car: its driver alone writes its controller.
        broker.setInt(enName(("Controller/DeviceMap/Player" + std::to_string(car + 1)).c_str()), kNoDevices);
        // The named set for the menus, the car's own branch for the physics.
        const gaVehicleDescription description = demoCarDescription(roster);
        writer.writeNamed(roster, description);
        writer.writeCar(car, description);
    }
    // Every tyre type the drivers may pick (one per difficulty level) on every
    // surface a tyre set is read for: the surface's grip.
    const gaTyreParamBroker tyres;
    for (const RaceTyreGrip& grip : raceTyreGrips())
        for (int type = 0; type < kTyreTypes; ++type)
            tyres.write((std::string(grip.surface) + std::to_string(type)).c_str(), raceTyreParams(grip.surface));
    // Every driver number the manager may pick gets the default profile.
    for (int driver = 0; driver < gaIContAIManager::kDriverCount; ++driver)
        broker.setXmlData(enName(("Drivers/Driver" + std::to_string(driver)).c_str()),
                          std::make_unique<gaIContDriverParams>());
}
