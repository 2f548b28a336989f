/*
 * Builds a complete car out of an entity named "Car" and a number, in one pass when its behaviour
 * starts. The number selects the car's entry in the race data. With the frontend active that entry
 * names the car; otherwise the boot's parameters and the entity's model fill the entry. Either way
 * carName then yields the model paths, and the quality options decide on shadow, particles and
 * tyre tracks. In a test scene car 0 must start first, because the others add to the counts it
 * resets. Filling the entity's slots comes last, since that destroys the boot.
 */
#include "game/race/car/gaBootAICar.h"

#include "behaviours/scene/aiArray.h"
#include "behaviours/scene/aiTrackBoot.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/graphics/enModelSwitches.h"
#include "core/text/enString.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/effects/gaPhysicsImpact.h"
#include "game/race/effects/gaSFXBrakeLights.h"
#include "game/race/effects/gaSFXCoordinator.h"
#include "game/race/effects/gaSFXTyreTracks.h"
#include "game/race/effects/gaSurfaceTypeLookup.h"
#include "game/race/effects/gaVehicleParticleAI.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
constexpr const char* kCarActiveKey = "Car Active";
constexpr const char* kPlayerTypeKey = "Race/Car/PlayerType";
constexpr const char* kInputTypeKey = "Race/Car/InputType";
constexpr const char* kShadowKey = "Casts a shadow?";
constexpr const char* kDriverKey = "AI DriverID";
constexpr const char* kCarNameKey = "Car Name";
constexpr const char* kTracksKey = "Produces tyre tracks?";

constexpr const char* kTrackQualityKey = "DirectX/Options/TyretrackQuality";
constexpr const char* kShadowQualityKey = "DirectX/Options/ShadowQuality";
constexpr const char* kParticleQualityKey = "DirectX/Options/ParticleQuality";

constexpr const char* kCarPrefix = "Car";
constexpr std::size_t kMaxIndexDigits = 9; // stays inside an int32
constexpr std::size_t kVehiclesFolderLength = 9; // "vehicles" and its separator
constexpr std::size_t kCarFileLength = 4;        // the separator and "car"
constexpr std::int32_t kDeviceMapHuman = 2;
constexpr std::int32_t kDeviceMapNone = 0;

// Slots of the finished car.
constexpr int kFollowSlot = 0;
constexpr int kCoordinatorSlot = 1;
constexpr int kEffectsSlot = 2;

std::string lowerCase(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

enName modelPath(const std::string& carName, const char* file)
{
    // The name is lowered here, so "Zephyr" and "zephyr" both lead to vehicles/zephyr/car.
    enName name;
    name.setFromPath(("vehicles/" + lowerCase(carName) + "/" + file).c_str());
    return name;
}

// Set when the key exists and its Int is above 0.
bool qualityOn(const char* key)
{
    enBroker& broker = enBroker::instance();
    const enName name(key);
    return broker.isDefined(name) && broker.getInt(name) > 0;
}

}

// The options are read from the broker when an object is made. Each boot makes its own, so a
// changed option reaches the cars that start later and not those already built.
struct gaBootAICar::Quality
{
    bool tracks = qualityOn(kTrackQualityKey);
    bool shadows = qualityOn(kShadowQualityKey);
    bool particles = qualityOn(kParticleQualityKey);
};

gaBootAICar::gaBootAICar() : enAI(enName(kClassName))
{
}

std::unique_ptr<enXmlElement> gaBootAICar::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kCarActiveKey, carActive);
    node.setInt(kPlayerTypeKey, playerType);
    node.setInt(kInputTypeKey, inputType);
    node.setBool(kShadowKey, castsShadow);
    node.setInt(kDriverKey, aiDriverId);
    node.setString(kCarNameKey, enName(carName.c_str()));
    node.setBool(kTracksKey, producesTracks);
    return element;
}

void gaBootAICar::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getBool(kCarActiveKey, carActive);
    node.getInt(kPlayerTypeKey, playerType);
    node.getInt(kInputTypeKey, inputType);
    node.getBool(kShadowKey, castsShadow);
    node.getInt(kDriverKey, aiDriverId);
    enName name;
    node.getString(kCarNameKey, name);
    // An unset name has null text, and a std::string must not be built from null, so it becomes
    // the empty string.
    const char* text = name.getText();
    carName = text != nullptr ? text : "";
    node.getBool(kTracksKey, producesTracks);
    // Must come after the reads above, or the stored value would win: a boot written with 2 has 4
    // after reading.
    inputType = kInputTypeAfterRead;
}

std::int32_t gaBootAICar::carIndexOf(const char* entityName)
{
    const std::size_t prefix = std::strlen(kCarPrefix);
    if (entityName == nullptr || std::strncmp(entityName, kCarPrefix, prefix) != 0)
        return -1;
    std::int32_t index = 0;
    // Stops at the first character that is not a digit, the closing zero included, so it does not
    // run past the text: "Car3x1" gives 3 and "Car" gives 0. The limit of nine digits keeps the
    // largest result at 999999999.
    for (std::size_t i = prefix; i < prefix + kMaxIndexDigits && std::isdigit(static_cast<unsigned char>(entityName[i])); ++i)
        index = index * 10 + (entityName[i] - '0');
    return index;
}

std::string gaBootAICar::carNameOfModel(const char* modelName)
{
    const std::string model = lowerCase(modelName != nullptr ? modelName : "");
    // The length test leaves at least one letter to cut out. Without it the subtraction below
    // could wrap around, as the sizes are unsigned, and name[0] could be read from an empty
    // result.
    if (model.find("car") == std::string::npos || model.find("vehicles") == std::string::npos ||
        model.size() <= kVehiclesFolderLength + kCarFileLength)
        return {};
    // Cut by position, not by searching for separators: "vehicles\zephyr\car" has 19 characters,
    // so 19 - 9 - 4 = 6 are taken from position 9, "zephyr".
    std::string name = model.substr(kVehiclesFolderLength, model.size() - kVehiclesFolderLength - kCarFileLength);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

bool gaBootAICar::takeRaceSetup(enEntity& entity, std::int32_t car)
{
    gaRaceData& race = gaRaceData::instance();
    // Grid places count from 0, so with two cars Car2 is already one too many. The false result
    // stops start before it makes wheels for it.
    if (car >= race.getNumCars())
    {
        entity.kill();
        return false;
    }
    const enString type = race.getCarType(car);
    carName = type.getText() != nullptr ? type.getText() : "";
    return true;
}

bool gaBootAICar::takeTestSetup(enEntity& entity, std::int32_t car)
{
    gaRaceData& race = gaRaceData::instance();
    // The count is rebuilt car by car. Car 0 begins at 0 whatever an earlier race left, and the
    // others go on from the running total: an old 7 becomes 1, then 2, then 3. An inactive car
    // returns before adding itself.
    std::int32_t count = 0;
    if (car == 0)
        race.setNumPlayers(0);
    else
        count = race.getNumCars();
    if (!carActive)
    {
        entity.kill();
        return false;
    }
    const std::string fromModel = carNameOfModel(entity.get3d().getModelName().getText());
    // The model in the scene wins over the parameter; carName keeps its value only when the model
    // names no car.
    if (!fromModel.empty())
        carName = fromModel;
    race.setNumCars(count + 1);
    if (playerType == kHumanPlayer)
    {
        race.setNumPlayers(race.getNumPlayers() + 1);
        race.setPlayerDeviceMap(car, kDeviceMapHuman);
    }
    else
    {
        race.setPlayerDeviceMap(car, kDeviceMapNone);
        race.setCarDriverId(car, aiDriverId);
    }
    // A missing description is written as read: zeros.
    gaVehicleDescription description;
    const gaVehicleParamBroker params;
    // Read by the car's name and stored under its index, so two cars of the same kind each have
    // their own description.
    params.readNamed(carName.c_str(), description);
    params.writeCar(car, description);
    race.setCarTransform(car, entity.get3d().transform);
    race.setCarPlayerType(car, playerType);
    return true;
}

void gaBootAICar::start(enEntity& entity)
{
    const std::int32_t car = carIndexOf(entity.getName().getText());
    if (car < 0)
        return;
    // Called for each car because the table can be filled only once a surface list is in the
    // broker; a boot that comes too early leaves the work to a later one.
    gaSurfaceTypeLookup::ensure();
    const bool ready = gaFrontendSettings::instance().getActive() ? takeRaceSetup(entity, car)
                                                                  : takeTestSetup(entity, car);
    if (!ready)
        return;

    en3d& part = entity.get3d();
    const enName carModel = modelPath(carName, "car");
    part.setModelName(carModel);
    const Quality quality;
    const bool tracks = quality.tracks && producesTracks;

    const char* entityName = entity.getName().getText();
    const std::string wheelPrefix = std::string(entityName != nullptr ? entityName : "") + "/Wheel";
    const enName wheelModel = modelPath(carName, "wheel");
    // A helper on the stack that is not put on an entity; it only equips the wheels through
    // attach.
    aiTrackBoot trackBoot;
    trackBoot.producesTracks = true;
    for (int i = 0; i < kWheelCount; ++i)
    {
        auto* wheel = new enEntity;
        // Wheels are found by name, such as "Car0/Wheel2". The name and the model are set before
        // setAI, which starts the behaviour at once.
        wheel->setName(enName((wheelPrefix + std::to_string(i)).c_str()));
        wheel->get3d().setModelName(wheelModel);
        wheel->setAI(0, std::make_unique<AISimulateeTransform>());
        wheel->setTickPriority(kTickPriority);
        if (tracks)
            trackBoot.attach(*wheel);
    }

    // With the option off, the record the entity came with stays as it is, and one without a
    // record gets none. With it on, castsShadow decides between a new record that casts but does
    // not receive, and none.
    if (quality.shadows)
    {
        if (castsShadow)
            part.setShadow(std::make_unique<en3d::ShadowRecord>(en3d::ShadowRecord{1, 0}));
        else
            part.setShadow(nullptr);
    }
    part.setNodeStates(std::make_unique<enModelSwitches>(carModel));

    // The effects share one slot, so they go into an array. Their order is fixed: impacts,
    // particles, tyre tracks, brake lights, with those switched off left out.
    auto effects = std::make_unique<aiArray>();
    effects->append(std::make_unique<gaPhysicsImpact>());
    if (quality.particles)
        effects->append(std::make_unique<gaVehicleParticleAI>());
    // Goes by the option alone and not by producesTracks: a car that makes no tracks still gets
    // this behaviour, though its wheels get no track maker.
    if (quality.tracks)
        effects->append(std::make_unique<gaSFXTyreTracks>());
    effects->append(std::make_unique<gaSFXBrakeLights>());

    // The boot stands in one of these slots: from here on only locals.
    entity.setAI(kFollowSlot, std::make_unique<AISimulateeTransform>());
    entity.setAI(kCoordinatorSlot, std::make_unique<gaSFXCoordinator>());
    entity.setAI(kEffectsSlot, std::move(effects));
    // Still allowed after the boot is gone, because kTickPriority is a static constant and entity
    // is the caller's object.
    entity.setTickPriority(kTickPriority);
}
