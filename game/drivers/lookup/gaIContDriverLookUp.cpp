/*
 * Binds one computer car to its broker keys, driver profile, difficulty and controller, and writes
 * the control law's results into that controller. selectDriver comes first: it builds the keys
 * that the later lookups use, then derives the top speed, tyre type, speed factor and model size
 * from them. The controller, profile and output record are found by key when needed, while a
 * StepReads object holds the last two for the length of one control step. A missing profile or
 * output record is replaced by a shared default, and a missing controller turns the writes into no
 * action.
 */
#include "game/drivers/lookup/gaIContDriverLookUp.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/drivers/profile/gaIContDriverParams.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "render/model/wsDxModelBounds.h"

#include <array>
#include <cmath>
#include <string>

namespace
{
constexpr int kLevelCount = 5;

struct DifficultyKeys
{
    const char* min;
    const char* max;
};

// Indexed by difficulty level, 0 to 4, as is kLevelSpeedFactorDrop; a level added to one table
// needs a row in the other and a new kLevelCount.
constexpr std::array<DifficultyKeys, kLevelCount> kDifficultyKeys = {{
    {"ICont/VEasy/Min", "ICont/VEasy/Max"},
    {"ICont/Easy/Min", "ICont/Easy/Max"},
    {"ICont/Medium/Min", "ICont/Medium/Max"},
    {"ICont/Hard/Min", "ICont/Hard/Max"},
    {"ICont/Extream/Min", "ICont/Extream/Max"},
}};

// Speed factor by car class; lowered by the level's amount.
constexpr std::array<float, 3> kClassSpeedFactor = {1.4f, 1.3f, 1.2f};
constexpr float kOtherClassSpeedFactor = 1.5f;
constexpr std::array<float, kLevelCount> kLevelSpeedFactorDrop = {0.0f, 0.1f, 0.3f, 0.7f, 0.8f};

// Catch-up: a car far behind the human car gets the softest tyres and a
// flatter, faster speed curve.
constexpr std::int32_t kCatchupTyreType = 4;
// Used as the exponent in speedCurve, where a smaller value keeps the speed higher through a given
// steering error.
constexpr float kCatchupSpeedFactor = 0.5f;
constexpr float kCatchupDifficultyBoost = 5.0f; // m/s

// Top speed from the gearing: rad/s at the rev limit to wheel speed, then the
// game's own unit factors, kept as they are stored.
constexpr float kRevsToWheel = 0.37699112f;
constexpr float kMilesPerKilometre = 0.6213712f;
constexpr float kSpeedScale = 0.41666666f;

enBroker& broker()
{
    return enBroker::instance();
}

// Guards the indexing of the per-level tables, since the level comes from the broker and can be
// any integer.
bool isLevel(int level)
{
    return level >= 0 && level < kLevelCount;
}
} // namespace

// Until selectDriver runs, the keys point at car 0 and the profile key is unset. Both progress
// keys are the same, so the progress difference is 0.
gaIContDriverLookUp::gaIContDriverLookUp()
    : m_minKey("ICont/Easy/Min"), m_maxKey("ICont/Easy/Max"), m_humanProgressKey("Race/Car0/Progress"),
      m_ownProgressKey("Race/Car0/Progress"), m_entityName("Car0"), m_finishedKey("Race/Car0/Finished"),
      m_raceStateKey("Race/Car0/RaceState"), m_controllerKey("Controller/Car0"), m_dataSetName("DefaultFlow"),
      m_keptController(ControllerCarBrokerAccess::kClassName), m_keptParams(gaIContDriverParams::kClassName)
{
}

// The order matters: the profile key must be set before driverParams() is read, the controller key
// before the tyre type is written, and the level and car class before the difficulty is read.
void gaIContDriverLookUp::selectDriver(int carIndex, int humanCarIndex, enName dataSetName, int driverNumber)
{
    gaBrokerKey key;
    m_dataSetName = dataSetName;
    if (humanCarIndex != -1 && broker().getBool(enName("Race/Catchup")))
    {
        m_catchup = true;
        m_ownProgressKey = key.make("Race/Car", carIndex, "/Progress");
        m_humanProgressKey = key.make("Race/Car", humanCarIndex, "/Progress");
        const float total = broker().getFloat(enName("Race/TotalDistance"));
        // The broker values are divisors, so a larger one gives a shorter distance: a total of
        // 5000 with a value of 50 gives a threshold of 100.
        m_inFrontMin = total / broker().getFloat(enName("ICont/InFront/MinDist"));
        m_inFrontMax = total / broker().getFloat(enName("ICont/InFront/MaxDist"));
        m_behindMin = total / broker().getFloat(enName("ICont/Behind/MinDist"));
        m_behindMax = total / broker().getFloat(enName("ICont/Behind/MaxDist"));
    }
    m_profileKey = key.make("Drivers/Driver", driverNumber);
    m_entityName = key.make("Car", carIndex);
    m_finishedKey = key.make("Race/Car", carIndex, "/Finished");
    m_raceStateKey = key.make("Race/Car", carIndex, "/RaceState");
    m_controllerKey = key.make("Controller/Car", carIndex);

    // A car without a description gears to no number or none above zero:
    // the profile's cap is the top speed then.
    const float profileTop = driverParams().get(gaIContDriverParams::VelocityMax);
    // With a profile cap of 50, a gearing speed of 45 is taken as it is, while 60, infinity, NaN
    // or 0 all give 50.
    const float gearingTop = topSpeedFromGearing(carIndex);
    m_topSpeed = std::isfinite(gearingTop) && gearingTop > 0.0f && gearingTop <= profileTop ? gearingTop : profileTop;
    logPrintf("gaIContDriverLookUp :: Car%d Selected Driver %d\n", carIndex, driverNumber);

    const enName level("Race/DifficultyLevel");
    // Without a level in the broker the member keeps its value, 3 on a new record.
    if (broker().isDefined(level))
        m_difficultyLevel = broker().getInt(level);
    m_carClass = gaRaceData::instance().getCarClass(0);
    // The keys follow from the level, and readDifficulty reads through them, so difficultyKeys has
    // to run in between.
    selectTyreType();
    difficultyKeys();
    readDifficulty();

    // Without the entity or its bounds the sizes keep their earlier values, so the look-ahead and
    // the flow samples still have a usable extent.
    enEntity* car = enEntityManager::instance().findEntity(m_entityName);
    if (car == nullptr)
        return;
    if (const wsDxModelBounds* bounds = car->get3d().getBounds())
    {
        m_sizeZ = std::fabs(bounds->boxMaximum.z - bounds->boxMinimum.z);
        m_sizeX = std::fabs(bounds->boxMaximum.x - bounds->boxMinimum.x);
        m_sizeY = std::fabs(bounds->boxMaximum.y - bounds->boxMinimum.y);
    }
}

// The result can be infinite or NaN, because a missing ratio ends up as a divisor of 0. Callers
// must test it before use, as selectDriver does.
float gaIContDriverLookUp::topSpeedFromGearing(int carIndex)
{
    const std::string branch = "Vehicles/Car" + std::to_string(carIndex);
    const auto value = [&branch](const char* word) { return broker().getFloat(enName((branch + word).c_str())); };
    // Gears are numbered from 0, so a car with 6 gears has its top ratio under "/Engine/Gear5".
    const std::int32_t gears = broker().getInt(enName((branch + "/Engine/Gears").c_str()));
    // Without gears there is no top gear to read: its ratio counts as 0.
    const float topGear = gears > 0 ? value(("/Engine/Gear" + std::to_string(gears - 1)).c_str()) : 0.0f;
    return value("/Dimensions/WheelRadiusFront") * value("/Engine/RevLimit") * kRevsToWheel /
           value("/Engine/GearRatioDiff") * kMilesPerKilometre / topGear * kSpeedScale;
}

// An invalid level leaves the current keys in place, so readDifficulty still has a pair to read.
void gaIContDriverLookUp::difficultyKeys()
{
    if (!isLevel(m_difficultyLevel))
        return;
    const DifficultyKeys& keys = kDifficultyKeys[static_cast<std::size_t>(m_difficultyLevel)];
    m_minKey = enName(keys.min);
    m_maxKey = enName(keys.max);
}

// Both bounds are overwritten from the broker, which also removes the catch-up boost when
// checkBehind calls this.
void gaIContDriverLookUp::readDifficulty()
{
    m_difficultyMin = broker().getFloat(m_minKey);
    m_difficultyMax = broker().getFloat(m_maxKey);
    // Class 1 at level 2 gives 1.3 - 0.3 = 1.0, a straight-line speed curve. A class outside the
    // table starts from 1.5, and an invalid level leaves the class factor undiminished.
    m_speedFactor = m_carClass >= 0 && m_carClass < static_cast<int>(kClassSpeedFactor.size())
                        ? kClassSpeedFactor[static_cast<std::size_t>(m_carClass)]
                        : kOtherClassSpeedFactor;
    if (isLevel(m_difficultyLevel))
        m_speedFactor -= kLevelSpeedFactorDrop[static_cast<std::size_t>(m_difficultyLevel)];
    else
        logPrintf("*** ICont ERROR : Invalid Diffculty Level Selected");
}

void gaIContDriverLookUp::selectTyreType()
{
    // The level number itself serves as the tyre type.
    if (isLevel(m_difficultyLevel))
        setTyreType(m_difficultyLevel);
}

void gaIContDriverLookUp::setTyreType(std::int32_t type)
{
    enController_Car* controller = findController();
    logPrintf("gaIContDriverLookUp :: TyreType %d Selected\n", type);
    if (controller != nullptr)
        controller->tyreType = type;
}

void gaIContDriverLookUp::checkAhead()
{
    if (!m_catchup)
        return;
    const float d = progressOverHuman();
    m_progressDifference = d;
    if (m_behind)
    {
        if (d <= m_inFrontMin)
            m_inFront = false;
    }
    else if (d >= m_inFrontMax)
    {
        m_inFront = true;
    }
}

void gaIContDriverLookUp::checkBehind()
{
    if (!m_catchup)
        return;
    // Negative while this car trails the human one, hence the negated thresholds: with m_behindMax
    // at 200, a difference of -250 passes the far test and -150 does not.
    const float d = progressOverHuman();
    m_progressDifference2 = d;
    if (m_inFront)
    {
        if (d >= -std::fabs(m_behindMin))
        {
            m_behind = false;
            selectTyreType();
            readDifficulty();
        }
    }
    else if (d <= -std::fabs(m_behindMax))
    {
        m_behind = true;
        setTyreType(kCatchupTyreType);
        m_speedFactor = kCatchupSpeedFactor;
        m_difficultyMin += kCatchupDifficultyBoost;
        m_difficultyMax += kCatchupDifficultyBoost;
    }
}

float gaIContDriverLookUp::progressOverHuman() const
{
    return broker().getFloat(m_ownProgressKey) - broker().getFloat(m_humanProgressKey);
}

enController_Car* gaIContDriverLookUp::findController() const
{
    // The broker holds an access object that in turn points to the controller. Either can be
    // missing, so callers must check for null.
    const auto* access = m_keptController.findAs<const ControllerCarBrokerAccess>(broker(), m_controllerKey);
    if (access == nullptr)
    {
        logPrintf("Failed to find ControllerCarBrokerAccess*");
        return nullptr;
    }
    if (access->controller == nullptr)
        logPrintf("Failed to find enController_Car*");
    return access->controller;
}

void gaIContDriverLookUp::writeControls(float accelerator, float brake, float steering)
{
    // Stored before the controller is looked up, so lookAheadOrigin sees the latest steering even
    // when there is no controller to write to.
    lastSteering = steering;
    enController_Car* controller = findController();
    if (controller == nullptr)
        return;
    controller->accelerator = accelerator;
    controller->steering = steering;
    controller->brake = brake;
    controller->handbrake = 0.0f;
}

void gaIContDriverLookUp::requestGears(bool down, bool up)
{
    enController_Car* controller = findController();
    if (controller == nullptr)
        return;
    // Both flags are written on every successful call, so passing false withdraws an earlier
    // request.
    controller->gearDown = down;
    controller->gearUp = up;
}

namespace
{
const gaIContDriverParams* findParams(enKeptXmlData& kept, enName key)
{
    return kept.findAs<const gaIContDriverParams>(broker(), key);
}
} // namespace

// If either lookup finds nothing, its pointer stays null and the accessor goes back to searching
// on each read.
gaIContDriverLookUp::StepReads::StepReads(const gaIContDriverLookUp& lookUp) : m_lookUp(lookUp)
{
    m_lookUp.m_stepOutput = gaVehicleOutputBroker::find(m_lookUp.m_entityName);
    m_lookUp.m_stepParams = findParams(m_lookUp.m_keptParams, m_lookUp.m_profileKey);
}

// The pointers must not outlive the step, since the broker may replace the records afterwards.
// Clearing them sends later reads back to the lookup.
gaIContDriverLookUp::StepReads::~StepReads()
{
    m_lookUp.m_stepOutput = nullptr;
    m_lookUp.m_stepParams = nullptr;
}

const gaIContDriverParams& gaIContDriverLookUp::driverParams() const
{
    if (m_stepParams != nullptr)
        return *m_stepParams;
    if (const gaIContDriverParams* params = findParams(m_keptParams, m_profileKey))
        return *params;
    logPrintf("Error : gaIContDriverLookUp - gaIContDriverParams Not Avaliable\n");
    // Static, so the returned reference stays valid after the call; it is shared by all cars
    // without a profile.
    static const gaIContDriverParams shared;
    return shared;
}

const gaVehicleOutputData& gaIContDriverLookUp::outputData() const
{
    if (m_stepOutput != nullptr)
        return *m_stepOutput;
    if (const gaVehicleOutputData* data = gaVehicleOutputBroker::find(m_entityName))
        return *data;
    static const gaVehicleOutputData shared;
    return shared;
}
