// A game file from any text, as a game load reads it: its broker values
// merged and its particle section read, then the physics values a race
// takes from them, every car's and a named set's vehicle description. Values
// read or refused, never a crash, a hang or a leak.
#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/tests/enFuzzSeeds.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/xml/enXmlWriter.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/scene/enGameASyncFile.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

namespace
{
constexpr const char* kGroup = "Game";
constexpr const char* kNamedSet = "Rally";
constexpr int kCarsRead = 2;

std::vector<std::uint8_t> gameFileText()
{
    const std::unique_ptr<enXmlElement> game = enGameASyncFile::buildGame(enName(kGroup), kSaveFilterSaved);
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    if (!game || !xmlToText(*game, text, length))
        return {};
    return std::vector<std::uint8_t>(text.get(), text.get() + length);
}
} // namespace

// What a save of the game writes: the cars' and a named set's descriptions
// with their save flags, and the particle records.
std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const gaVehicleParamBroker vehicles;
    gaVehicleDescription description;
    std::vector<std::vector<std::uint8_t>> seeds;
    vehicles.writeCar(0, description);
    seeds.push_back(gameFileText());
    enParticleRecord record;
    record.name = enName("dust/gravel");
    enParticleRecordManager::instance().addOrReplace(record);
    vehicles.writeCar(1, description);
    vehicles.writeNamed(kNamedSet, description);
    seeds.push_back(gameFileText());
    enBroker::instance().clear();
    enParticleRecordManager::instance().reset();
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<enXmlElement> root = enXmlParser().parse(reinterpret_cast<const char*>(data), size);
    if (root)
        enGameASyncFile::readGame(*root, enName(kGroup), false);
    const gaVehicleParamBroker vehicles;
    for (int car = 0; car < kCarsRead; ++car)
    {
        gaVehicleDescription description;
        vehicles.readCar(car, description);
        vehicles.readCarSetup(car, description);
    }
    gaVehicleDescription named;
    vehicles.readNamed(kNamedSet, named);
    enGameASyncFile::buildGame(enName(kGroup), kSaveFilterSaved);
    enBroker::instance().clear();
    enParticleRecordManager::instance().reset();
    return 0;
}
