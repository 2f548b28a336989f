/*
 * Moves a car's set-up between three forms held in the broker: the base parameter set, the
 * player's overrides, and the slider values the pages display. Showing a page reads base and
 * overrides through readPlayerCar and writes positions and ranges with showPage; storing goes the
 * other way, from physical values back to differences. The slider and page tables drive both
 * directions, so the same Override index picks the base field, the override and the slider. Before
 * a race, prepareRaceCar reads the base set afresh, applies overrides or network rules, and writes
 * the slot's own description. The broker is the only state shared between calls, so overrides must
 * be stored before a race car is prepared.
 */
#include "game/race/player/gaVehicleSetup.h"

#include "core/broker/enBroker.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/text/gaLocal.h"
#include "physics/simulation/gaPhysicsNetwork.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <array>
#include <span>

namespace
{
constexpr const char* kPagePrefix = "Frontend/VehicleSetup/";
constexpr const char* kPlayerIdKey = "Frontend/CarSetup/PlayerID";
constexpr const char* kGearTypeKey = "Frontend/VehicleSetup/Gearbox/GearType";
constexpr const char* kPlayerNameKey = "Frontend/VehicleSetup/PlayerName";
constexpr const char* kVehicleSetupCarNameKey = "Frontend/VehicleSetup/CarName";
constexpr const char* kVehicleSetupAttractModeKey = "Race/AttractMode";
constexpr const char* kPlayerOneSuffix = "/Player1";
constexpr const char* kPlayerTwoSuffix = "/Player2";
constexpr std::int32_t kCarNamesText = 53;
// The race type whose slots use their own car numbers even outside quick-race and attract mode;
// raceSlotCar tests for it.
constexpr std::int32_t kChallengeRace = 7;

// The thirteen overrides, in the order of their keys and fields.
enum Override : std::size_t
{
    // The values index gaVehicleSetupParams::values directly, so their order is the stored order.
    // The front axle's four must also stay ahead of kRearSpringRate, because baseField picks the
    // axle by comparing against it.
    kFrontSpringRate,
    kFrontDamperRate,
    kFrontAuxRollStiffness,
    kFrontRideHeight,
    kRearSpringRate,
    kRearDamperRate,
    kRearAuxRollStiffness,
    kRearRideHeight,
    kBrakeBias,
    kCentreLSDBias,
    kFrontLSDBias,
    kRearLSDBias,
    kGearRatio,
    kOverrideCount
};
// Loops up to kOverrideCount index the values array without a check, so a new override must be
// added on both sides at once.
static_assert(kOverrideCount == gaVehicleSetupParams::kCount);

// The gear ratio has no base field: its value is the factor 1 + override.
constexpr float kGearRatioBase = 1.0f;
constexpr std::int32_t kDamagedParts = 5;
static_assert(gaVehicleDamageParams::kPartCount == kDamagedParts);

// The field an override adds to; null for the gear ratio.
template <class Description>
auto baseField(Description& d, std::size_t override) -> decltype(&d.engine.BrakeBias)
{
    // Overrides 0 to 3 are the front axle's and 4 to 7 the rear's. From kBrakeBias on the rear
    // axle is bound as well, but those cases read the engine and never touch it.
    auto& axle = override < kRearSpringRate ? d.frontAxle : d.rearAxle;
    switch (override)
    {
    case kFrontSpringRate:
    case kRearSpringRate: return &axle.SpringRate;
    case kFrontDamperRate:
    case kRearDamperRate: return &axle.DamperRate;
    case kFrontAuxRollStiffness:
    case kRearAuxRollStiffness: return &axle.AuxRollStiffness;
    case kFrontRideHeight:
    case kRearRideHeight: return &axle.RideHeight;
    case kBrakeBias: return &d.engine.BrakeBias;
    case kCentreLSDBias: return &d.engine.CentreLSDBias;
    case kFrontLSDBias: return &d.engine.FrontLSDBias;
    case kRearLSDBias: return &d.engine.RearLSDBias;
    default: return nullptr;
    }
}

float baseValue(const gaVehicleDescription& d, std::size_t override)
{
    // A const description gives a pointer to const here, while applySetup passes a mutable one and
    // gets a pointer it can add through.
    const float* field = baseField(d, override);
    return field != nullptr ? *field : kGearRatioBase;
}

// How a slider's range follows from the base values.
enum class Range
{
    kSpring, // 0.5 to 1.5 times the base spring rate of rangeFrom
    kDamper, // a tenth of the spring range of rangeFrom
    kFixed,  // min to max, the position (value - min) x scale
};

// One row of a page. For kFixed the limits and scale come from the row; for the spring and damper
// ranges those three stay 0 and showPage works the limits out from rangeFrom.
struct Slider
{
    const char* value; // the key's value name
    std::size_t override;
    Range range;
    std::size_t rangeFrom = 0; // the axle's spring rate, for the spring and damper ranges
    float min = 0.0f;
    float max = 0.0f;
    float scale = 0.0f; // single-precision 1 / (max - min), as the pages always had it
};

constexpr float kSpringMinFactor = 0.5f;
constexpr float kSpringMaxFactor = 1.5f;
constexpr float kDamperFactor = 0.1f;

// The damper rows name the spring rate as rangeFrom, so a stiffer spring widens the damper's range
// too. A ride height value of 0 sits in the middle: (0 + 0.15) x 3.3333333 is about 0.5.
constexpr std::array<Slider, 4> kFrontSliders{{
    {"SpringStiffness", kFrontSpringRate, Range::kSpring, kFrontSpringRate},
    {"DamperRate", kFrontDamperRate, Range::kDamper, kFrontSpringRate},
    {"AntiRollStiffness", kFrontAuxRollStiffness, Range::kFixed, 0, 0.0f, 10000.0f, 0.0001f},
    {"RideHeight", kFrontRideHeight, Range::kFixed, 0, -0.15f, 0.15f, 3.3333333f},
}};
constexpr std::array<Slider, 4> kRearSliders{{
    {"SpringStiffness", kRearSpringRate, Range::kSpring, kRearSpringRate},
    {"DamperRate", kRearDamperRate, Range::kDamper, kRearSpringRate},
    {"AntiRollStiffness", kRearAuxRollStiffness, Range::kFixed, 0, 0.0f, 10000.0f, 0.0001f},
    {"RideHeight", kRearRideHeight, Range::kFixed, 0, -0.15f, 0.15f, 3.3333333f},
}};
constexpr std::array<Slider, 4> kEngineSliders{{
    {"BrakeBias", kBrakeBias, Range::kFixed, 0, 0.25f, 0.75f, 2.0f},
    {"CentreLSDBias", kCentreLSDBias, Range::kFixed, 0, 1.0f, 2.0f, 1.0f},
    {"FrontLSDBias", kFrontLSDBias, Range::kFixed, 0, 1.0f, 2.5f, 0.6666667f},
    {"RearLSDBias", kRearLSDBias, Range::kFixed, 0, 1.0f, 2.5f, 0.6666667f},
}};
// Runs on the factor 1 + override, not on a ratio: an override of 0 gives (1.0 - 0.8) x 2.5 = 0.5,
// the middle of the slider.
constexpr std::array<Slider, 1> kGearboxSliders{{
    {"GearRatio", kGearRatio, Range::kFixed, 0, 0.8f, 1.2f, 2.5f},
}};

struct Page
{
    const char* name;
    std::span<const Slider> sliders;
    const char* changedKey; // set by the pages when the player changed this one
};

// The rows must keep the order of PageIndex, which indexes this array. The spans only point at the
// slider arrays above, which live as long as the program.
const std::array<Page, 4> kPages{{
    {"FrontSuspension", kFrontSliders, "Frontend/VehicleSetup/SaveSetup1"},
    {"RearSuspension", kRearSliders, "Frontend/VehicleSetup/SaveSetup2"},
    {"Engine", kEngineSliders, "Frontend/VehicleSetup/SaveSetup3"},
    {"Gearbox", kGearboxSliders, "Frontend/VehicleSetup/SaveSetup4"},
}};
enum PageIndex
{
    kFrontPage,
    kRearPage,
    kEnginePage,
    kGearboxPage
};

enBroker& vehicleSetupBroker() { return enBroker::instance(); }

// The suffix joins the value name without a slash, as in
// "Frontend/VehicleSetup/Engine/BrakeBiasMin"; an empty suffix names the position itself.
enName pageKey(const Page& page, const char* value, const char* suffix)
{
    const std::string key = std::string(kPagePrefix) + page.name + "/" + value + suffix;
    return enName(key.c_str());
}

enName gearboxSetting(std::int32_t player)
{
    return enName(player == 0 ? "Settings/Gearbox1" : "Settings/Gearbox2");
}

// The set-up player's car with its base description and its overrides.
struct PlayerCar
{
    std::int32_t player = 0;
    std::int32_t car = 0;
    gaVehicleDescription base;
    gaVehicleDescription overrides;
};

std::int32_t setupPlayer() { return vehicleSetupBroker().getInt(enName(kPlayerIdKey)); }

// In quick-race mode the car the quick-race screen put in the player's slot,
// otherwise the player's competitor row's.
std::int32_t setupPlayerCar(std::int32_t player)
{
    return gaFrontendSettings::instance().getInQuickRaceMode()
               ? gaRaceData::instance().getCarId(player)
               : gaCompetitorTable::instance().getCompetitorCarId(player);
}

// What a read leaves is what the pages show: a missing key was logged and
// left zeros, so the results are not looked at.
PlayerCar readPlayerCar()
{
    PlayerCar pc;
    // The player has to be known first: it decides the car, and both together decide the name of
    // the override branch.
    pc.player = setupPlayer();
    pc.car = setupPlayerCar(pc.player);
    const gaVehicleParamBroker params;
    params.readNamed(gaPlayerState::instance().getCarName(pc.car), pc.base);
    params.readNamedSetup(gaVehicleSetup::setupName(pc.player, pc.car).c_str(), pc.overrides);
    return pc;
}

void writeSlider(const Page& page, const Slider& slider, float position, float min, float max)
{
    vehicleSetupBroker().setFloat(pageKey(page, slider.value, ""), position);
    vehicleSetupBroker().setFloat(pageKey(page, slider.value, "Min"), min);
    vehicleSetupBroker().setFloat(pageKey(page, slider.value, "Max"), max);
}

void showPage(const PlayerCar& pc, PageIndex index, bool baseOnly)
{
    const Page& page = kPages[index];
    for (const Slider& slider : page.sliders)
    {
        const float base = baseValue(pc.base, slider.override);
        // For the gear ratio base is 1, so the sum is the scaling factor itself; for the others it
        // is the physical value.
        const float value = baseOnly ? base : base + pc.overrides.setup.values[slider.override];
        float min = slider.min;
        float max = slider.max;
        float position = 0.0f;
        if (slider.range == Range::kFixed)
        {
            // A brake bias of 0.6 gives (0.6 - 0.25) x 2 = 0.7. Nothing is clamped, so a value
            // beyond the limits gives a position below 0 or above 1.
            position = (value - min) * slider.scale;
        }
        else
        {
            // The damper's range follows the base spring rate, not its own.
            const float spring = baseValue(pc.base, slider.rangeFrom);
            const float factor = slider.range == Range::kDamper ? kDamperFactor : 1.0f;
            // With a base spring rate of 100 the spring runs from 50 to 150 and the damper from 5
            // to 15. A spring override of 20 then shows (120 - 50) / 100 = 0.7, and a damper value
            // of 8 shows (8 - 5) / 10 = 0.3.
            min = factor * (kSpringMinFactor * spring);
            max = factor * (kSpringMaxFactor * spring);
            // A base spring rate of 0 makes both limits 0, and the test keeps that from dividing
            // by zero.
            position = max != min ? (value - min) / (max - min) : 0.0f;
        }
        writeSlider(page, slider, position, min, max);
    }
    // The gear type is a setting of the player and not an override, so it is copied separately and
    // baseOnly has no effect on it.
    if (index == kGearboxPage)
        vehicleSetupBroker().setInt(enName(kGearTypeKey), vehicleSetupBroker().getInt(gearboxSetting(pc.player)));
}

void writeOverrides(const PlayerCar& pc)
{
    gaVehicleParamBroker().writeNamedSetup(gaVehicleSetup::setupName(pc.player, pc.car).c_str(), pc.overrides);
}

void showAllPages(const PlayerCar& pc)
{
    for (const PageIndex page : {kFrontPage, kRearPage, kEnginePage, kGearboxPage})
        showPage(pc, page, false);
}

// The car a race slot drives: the competitor row's in championship, cup and
// invitation races, the slot's own car number in any other.
std::int32_t raceSlotCar(std::int32_t slot)
{
    // All three conditions must hold before the competitor table is used; quick-race mode, attract
    // mode or a challenge alone is enough to take the slot's own car.
    const bool fromCompetitors = !gaFrontendSettings::instance().getInQuickRaceMode() &&
                                 !vehicleSetupBroker().getBool(enName(kVehicleSetupAttractModeKey)) &&
                                 gaRaceData::instance().getRaceType() != kChallengeRace;
    return fromCompetitors ? gaCompetitorTable::instance().getCompetitorCarId(slot)
                           : gaRaceData::instance().getCarId(slot);
}

void applySetup(gaVehicleDescription& d, const gaVehicleSetupParams& setup, std::int32_t slot)
{
    for (std::size_t i = 0; i < kOverrideCount; ++i)
    {
        // The gear ratio has no field and is passed over here; it multiplies below instead of
        // adding.
        if (float* field = baseField(d, i))
            *field += setup.values[i];
    }
    // An override of 0.1 gives a factor of 1.1, so a ratio of 3.0 becomes 3.3. The same factor for
    // every gear keeps the spacing between them.
    const float factor = kGearRatioBase + setup.values[kGearRatio];
    for (float& ratio : d.engine.gearRatios)
        ratio *= factor;
    // A setting of 0 means automatic gears, any other value manual.
    d.engine.AutoGears = vehicleSetupBroker().getInt(gearboxSetting(slot)) == 0;
}
} // namespace

gaVehicleSetup& gaVehicleSetup::instance()
{
    // The object is never deleted, so it stays usable while other static objects are being
    // destroyed at exit.
    static gaVehicleSetup* setup = new gaVehicleSetup;
    return *setup;
}

std::string gaVehicleSetup::setupName(std::int32_t player, std::int32_t car)
{
    return gaPlayerState::instance().getCar(car).name + (player != 0 ? kPlayerTwoSuffix : kPlayerOneSuffix);
}

void gaVehicleSetup::showFrontSuspension(bool baseOnly) { showPage(readPlayerCar(), kFrontPage, baseOnly); }
void gaVehicleSetup::showRearSuspension(bool baseOnly) { showPage(readPlayerCar(), kRearPage, baseOnly); }
void gaVehicleSetup::showEngine(bool baseOnly) { showPage(readPlayerCar(), kEnginePage, baseOnly); }
void gaVehicleSetup::showGearbox(bool baseOnly) { showPage(readPlayerCar(), kGearboxPage, baseOnly); }

void gaVehicleSetup::showAll() { showAllPages(readPlayerCar()); }

void gaVehicleSetup::showNames()
{
    const std::int32_t player = setupPlayer();
    const std::int32_t car = setupPlayerCar(player);
    const enName playerName = vehicleSetupBroker().getString(enName(player == 0 ? "Settings/Player1Name" : "Settings/Player2Name"));
    vehicleSetupBroker().setString(enName(kPlayerNameKey), playerName);
    vehicleSetupBroker().setString(enName(kVehicleSetupCarNameKey), enName(gaLocal::instance().textVariant(kCarNamesText, car)));
}

void gaVehicleSetup::storeSetup()
{
    // The stored overrides are read first because the whole set is written back: pages the player
    // left alone keep their earlier values this way.
    PlayerCar pc = readPlayerCar();
    for (const Page& page : kPages)
    {
        if (!vehicleSetupBroker().getBool(enName(page.changedKey)))
            continue;
        for (const Slider& slider : page.sliders)
        {
            const float real = vehicleSetupBroker().getFloat(pageKey(page, slider.value, "Real"));
            // Undoes the sum in showPage. A base brake bias of 0.5 and a real value of 0.6 store
            // 0.1; for the gear ratio the base is 1, so a factor of 1.1 stores 0.1 too.
            pc.overrides.setup.values[slider.override] = real - baseValue(pc.base, slider.override);
        }
    }
    // Depends on the same flag as the gearbox sliders, but goes straight to the player's setting,
    // outside the overrides.
    if (vehicleSetupBroker().getBool(enName(kPages[kGearboxPage].changedKey)))
        vehicleSetupBroker().setInt(gearboxSetting(pc.player), vehicleSetupBroker().getInt(enName(kGearTypeKey)));
    writeOverrides(pc);
}

void gaVehicleSetup::resetSetup()
{
    PlayerCar pc = readPlayerCar();
    // Only the overrides are cleared. The gear type keeps the player's setting, and the gearbox
    // page shows it again below.
    pc.overrides.setup = gaVehicleSetupParams{};
    writeOverrides(pc);
    showAllPages(pc);
}

void gaVehicleSetup::prepareRaceCar(std::int32_t slot, bool applySetupToCar)
{
    const std::int32_t car = raceSlotCar(slot);
    const gaVehicleParamBroker params;
    gaVehicleDescription description;
    // Starting from the base set each time keeps overrides from piling up over several races,
    // since the result goes to the slot's branch and not back to this one.
    params.readNamed(gaPlayerState::instance().getCarName(car), description);
    // Tested before applySetupToCar, so a network race ignores the set-up even when the caller
    // asks for it.
    if (gaPhysicsNetwork::instance().isActive())
    {
        // Network races are run without damage, and with every car as built.
        for (gaVehicleDamagePart& part : description.damage.parts)
            part.DamageStrength = 0.0f;
    }
    else if (applySetupToCar)
    {
        // A second description only receives the stored overrides; the car's own values stay in
        // the first until applySetup adds the two.
        gaVehicleDescription setup;
        params.readNamedSetup(setupName(slot, car).c_str(), setup);
        applySetup(description, setup.setup, slot);
    }
    // Written on every path: outside a network race and without the set-up, the slot gets the base
    // values as read.
    params.writeCar(slot, description);
}
