/*
 * Puts cars back on the race line after they leave the limits, are held, sit in water, stop making
 * progress or ask for it. Each tick watch() lets the check for the car's player type start a
 * countdown, brakes the car while it runs, and at zero has resetCar() work out a pose and pass it
 * on through the controller record. Countdown, water timer and progress window live in Car between
 * ticks; the broker carries the results to others. start() must run before update(), as it builds
 * the cars, their keys and the warning sound.
 */
#include "game/race/resets/gaVehicleResetManager.h"

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/enMarkerPath.h"
#include "framework/playback/enSoundEmitter.h"
#include "game/race/control/gaRaceStateRules.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace
{
constexpr const char* kRaceLine = "RaceLine";
constexpr const char* kLandscape = "landscape";
constexpr const char* kWarningSound = "start1";
constexpr const char* kVolumeKey = "Sound/SFX/Volume";
constexpr std::int32_t kOutOfLimits = 2;
// The progress window's average: its sum over kProgressWindow, as a product.
constexpr float kWindowScale = 0.0033333334f;
// Turns a sum over four wheels into their mean.
constexpr float kWheelShare = 0.25f;
constexpr float kFarAway = 1.0e10f;
constexpr float kFullBrake = 1.0f;

// An empty list counts as none, so a caller that gets a list can rely on at least one marker.
const enMarkerList* raceLine()
{
    const enMarkerList* list = enMarkerManager::instance().getList(enName(kRaceLine));
    return list != nullptr && list->getCount() > 0 ? list : nullptr;
}

geF3v markerPosition(const enMarkerList& list, std::int32_t marker)
{
    return list.get(marker).getPosition();
}
} // namespace

gaVehicleResetManager::gaVehicleResetManager() : enAI(enName(kClassName)) {}

// The emitter is unregistered while it still exists; the member's destructor frees it afterwards.
gaVehicleResetManager::~gaVehicleResetManager()
{
    if (m_warning)
        m_warning->unregister();
}

std::unique_ptr<enXmlElement> gaVehicleResetManager::writeParams() const
{
    return std::make_unique<enXmlElement>(enName(kClassName));
}

void gaVehicleResetManager::start(enEntity& entity)
{
    entity.setTickPriority(kTickPriority);
    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t count = std::clamp(race.getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    m_cars.assign(static_cast<std::size_t>(count), Car{});
    gaBrokerKey key;
    for (std::int32_t i = 0; i < count; ++i)
    {
        Car& car = at(i);
        car.playerType = broker.getInt(key.make("Race/Car", i, "/PlayerType"));
        car.entity = key.make("Car", i);
        car.controller = key.make("Controller/Car", i);
        car.progress = key.make("Race/Car", i, "/Progress");
        car.raceState = key.make("Race/Car", i, "/RaceState");
        car.lastMarker = key.make("Race/Car", i, "/LastMarker");
        car.limitState = key.make("Race/Car", i, "/LimitState");
        car.finished = key.make("Race/Car", i, "/Finished");
        car.resetting = key.make("Race/Car", i, "/Resetting");
        car.resetCount = key.make("Race/Car", i, "/ResetNo");
        broker.setInt(car.resetCount, 0);
        broker.setBool(car.resetting, false);
    }
    // A second start() replaces the emitter, so the old one has to be unregistered first.
    if (m_warning)
        m_warning->unregister();
    m_warning = std::make_unique<enSoundEmitter>(enName(kWarningSound));
    m_warning->loop = false;
    // Silent until warn() sets the volume from the broker.
    m_warning->volume = 0.0f;
    m_warning->changed = true;
    m_hudCars = {race.getHudPlayerId(0), race.getHudPlayerId(1)};
}

void gaVehicleResetManager::update(enEntity&)
{
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_cars.size()); ++i)
        watch(i);
}

void gaVehicleResetManager::watch(std::int32_t index)
{
    enBroker& broker = enBroker::instance();
    Car& car = at(index);
    enController_Car* controller = controllerOf(car);
    // Outside racing all pending state is dropped, so a half-run countdown or water timer cannot
    // carry on when racing resumes.
    if (broker.getBool(car.finished) || broker.getInt(car.raceState) != gaRaceStateRules::kRacing)
    {
        car.water = 0;
        car.clearProgress();
        car.countdown = 0;
        // No countdown runs any more, so nothing is being reset.
        broker.setBool(car.resetting, false);
        if (controller != nullptr)
            controller->reset = false;
        return;
    }
    const gaVehicleOutputData* output = gaVehicleOutputBroker::find(car.entity);
    // Cars of other player types get no check and so never start a countdown.
    if (car.playerType == kHuman)
        checkHuman(index, output);
    else if (car.playerType == kComputer)
        checkComputer(index, output);
    // No countdown was running and no check started one. This also ends the Resetting flag on the
    // tick after a reset.
    if (car.countdown <= 0)
    {
        broker.setBool(car.resetting, false);
        if (controller != nullptr)
            controller->reset = false;
        return;
    }
    // Tested before the decrement, so the sound plays at each multiple of the period down to the
    // period itself, and never at 0. Only cars shown on a HUD are warned.
    if (car.countdown % kWarningPeriod == 0 && (index == m_hudCars[0] || index == m_hudCars[1]))
        warn();
    --car.countdown;
    car.clearProgress();
    // Must come before resetCar(): it clears controller->reset, which resetCar() then sets to
    // carry out the reset.
    holdControls(car);
    if (car.countdown == 0)
        resetCar(index);
    // A car out of limits is braked and counted down like the others, but its Resetting flag is
    // left as it was.
    if (broker.getInt(car.limitState) != kOutOfLimits)
        broker.setBool(car.resetting, true);
}

void gaVehicleResetManager::checkHuman(std::int32_t index, const gaVehicleOutputData* output)
{
    Car& car = at(index);
    const enController_Car* controller = controllerOf(car);
    // Taken once, before the reasons are tried: a running countdown is neither restarted nor
    // lengthened by a new reason.
    const bool idle = car.countdown == 0;
    const bool outside = enBroker::instance().getInt(car.limitState) == kOutOfLimits;
    const bool pressed = controller != nullptr && controller->reset;
    const bool held = output != nullptr && output->values.clamped;
    // Called even while a countdown runs, because each call moves the water timer on by one tick.
    const bool water = checkWater(index);
    // Later reasons win over earlier ones of the same tick.
    for (const auto& [reason, ticks] : {std::pair{outside, kOutOfLimitsTicks}, std::pair{pressed, kButtonTicks},
                                        std::pair{held, kHeldTicks}, std::pair{water, kHumanWaterTicks}})
    {
        // With the button pressed and the water timer run out on the same tick, the countdown ends
        // up as kHumanWaterTicks, the last in the list.
        if (idle && reason)
            car.countdown = ticks;
    }
}

void gaVehicleResetManager::checkComputer(std::int32_t index, const gaVehicleOutputData* output)
{
    Car& car = at(index);
    const bool idle = car.countdown == 0;
    const bool held = output != nullptr && output->values.clamped;
    // A held car is not asked about progress, so held ticks add nothing to its window.
    const bool stuck = !held && noProgress(car, output);
    const bool water = checkWater(index);
    for (const auto& [reason, ticks] :
         {std::pair{held, kHeldTicks}, std::pair{stuck, kNoProgressTicks}, std::pair{water, kComputerWaterTicks}})
    {
        if (idle && reason)
            car.countdown = ticks;
    }
}

bool gaVehicleResetManager::noProgress(Car& car, const gaVehicleOutputData* output)
{
    // Written as a negated comparison so that a NaN speed also counts as not slow. A fast tick
    // neither adds to the window nor clears it, so the slow ticks collected need not follow one
    // another.
    if (output == nullptr || !(output->values.velocity.length() < kSlowSpeed))
        return false;
    const enMarkerList* line = enMarkerManager::instance().getList(enName(kRaceLine));
    if (line == nullptr || line->getCount() <= 1)
        return false;
    const float progress = enBroker::instance().getFloat(car.progress);
    // The first kProgressWindow slow ticks only collect; the next one gives the verdict.
    if (car.samples < kProgressWindow)
    {
        car.progressSum += progress;
        ++car.samples;
        return false;
    }
    // The factor is 1/300, so this is the mean only while kProgressWindow is 300. Clearing the
    // window afterwards makes the next verdict wait for a full new one.
    const float average = car.progressSum * kWindowScale;
    car.clearProgress();
    // Kept as the game has it: only a car whose progress fell is spared.
    return average - progress < kMinProgress;
}

bool gaVehicleResetManager::checkWater(std::int32_t index)
{
    Car& car = at(index);
    const gaVehicleOutputData* output = gaVehicleOutputBroker::find(car.entity);
    if (output == nullptr)
        return false;
    float sum = 0.0f;
    for (const gaWheelOutputValues& wheel : output->wheels)
        sum += wheel.waterDepth;
    // Wheel depths of 0.4, 0.4, 0 and 0 give 0.2, so two wet wheels count half as much as four.
    const float depth = sum * kWheelShare;
    // Two thresholds: the timer starts above kWaterStart but stops only below kWaterStop.
    if (car.water == 0)
    {
        if (depth > kWaterStart)
            car.water = kWaterTicks;
    }
    else
    {
        if (depth < kWaterStop)
            car.water = 0;
        // Setting 1 lets the decrement below reach 0 at once, so very deep water reports on this
        // tick. It applies only to a timer already running, which means the second deep tick at
        // the earliest.
        if (depth > kWaterAbyss)
            car.water = 1;
    }
    if (car.water <= 0)
        return false;
    --car.water;
    // True only on the tick the timer runs out; if the car is still deep, the next call starts a
    // new one.
    return car.water == 0;
}

void gaVehicleResetManager::warn()
{
    // Read at each warning, so a changed volume setting takes effect with the next one.
    m_warning->volume = enBroker::instance().getFloat(enName(kVolumeKey));
    m_warning->changed = true;
    m_warning->play = true;
}

void gaVehicleResetManager::holdControls(Car& car) const
{
    enController_Car* controller = controllerOf(car);
    if (controller == nullptr)
        return;
    controller->reset = false;
    // On the tick the countdown reaches 0 the pedals are left alone and only the reset request is
    // cleared.
    if (car.countdown <= 0)
        return;
    controller->accelerator = 0.0f;
    controller->steering = 0.0f;
    controller->brake = kFullBrake;
    controller->handbrake = kFullBrake;
}

enController_Car* gaVehicleResetManager::controllerOf(const Car& car) const
{
    const auto* access = car.controllerAccess.findAs<const ControllerCarBrokerAccess>(enBroker::instance(), car.controller);
    return access != nullptr ? access->controller : nullptr;
}

geF3v gaVehicleResetManager::lineDirection(const enMarkerList& list, std::int32_t marker)
{
    const std::int32_t count = list.getCount();
    // One marker gives no direction, so the x axis stands in.
    if (count < 2)
        return {1.0f, 0.0f, 0.0f};
    const geF3v here = markerPosition(list, marker);
    // The last marker has no successor and uses the stretch before it: of 10 markers, marker 9
    // takes its direction from 8 to 9.
    const geF3v along = marker + 1 < count ? markerPosition(list, marker + 1) - here
                                           : here - markerPosition(list, marker - 1);
    return normalised(along);
}

// Walks back from the given marker until the nearest other car is far enough away or not ahead of
// it.
std::int32_t gaVehicleResetManager::chooseMarker(std::int32_t car, std::int32_t marker,
                                                 const enMarkerList& list) const
{
    while (marker >= 1)
    {
        const geF3v position = markerPosition(list, marker);
        float nearest = kFarAway;
        geF3v other;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_cars.size()); ++i)
        {
            // The car itself is skipped, as is a car without output data.
            const gaVehicleOutputData* output = i != car ? gaVehicleOutputBroker::find(at(i).entity) : nullptr;
            if (output == nullptr)
                continue;
            const float distance = (output->values.position - position).length();
            if (distance < nearest)
            {
                nearest = distance;
                other = output->values.position;
            }
        }
        if (nearest >= kCrowdedDistance)
            return marker;
        // Another car close ahead along the line: one marker further back.
        if (!(dot(normalised(position - other), lineDirection(list, marker)) < 0.0f))
            return marker;
        // On a line along +x with the marker at x = 10, a car at x = 12 gives a dot product of -1
        // and leads here; one at x = 8 gives +1 and the marker is kept.
        --marker;
    }
    // Marker 0 is taken without looking for other cars, as there is nothing further back.
    return marker;
}

geF44m gaVehicleResetManager::resetPose(const geF3v& position, const geF3v& direction, const geF3v& up)
{
    geF44m pose = geF44m::identity;
    // The rows are the car's x, y and z axes. With up along +y and direction along +x, the x axis
    // comes out as -z.
    pose.setRow(0, cross(up, direction));
    pose.setRow(1, up);
    pose.setRow(2, direction);
    pose.setPosition(position);
    return pose;
}

void gaVehicleResetManager::resetCar(std::int32_t index)
{
    Car& car = at(index);
    const enMarkerList* line = raceLine();
    enEntity* landscape = enEntityManager::instance().findEntity(enName(kLandscape));
    // The countdown is already 0 here, so without a line or landscape this reset is dropped, not
    // put off.
    if (line == nullptr || landscape == nullptr)
        return;
    enBroker& broker = enBroker::instance();
    const gaVehicleOutputData* output = gaVehicleOutputBroker::find(car.entity);
    const std::int32_t last = broker.getInt(car.lastMarker);
    // The race line writes -1 away from the line: no usable marker then.
    const bool onLine = broker.isDefined(car.lastMarker) && last >= 0 && last < line->getCount();
    geF3v position;
    geF3v direction{1.0f, 0.0f, 0.0f};
    geF3v up{0.0f, 1.0f, 0.0f};
    // A single marker gives no direction, so the car stays where it is and keeps its own heading.
    if (line->getCount() < 2 && output != nullptr)
    {
        position = output->values.position;
        direction = output->values.transform.row(2);
    }
    else if (onLine)
    {
        const std::int32_t marker = chooseMarker(index, last, *line);
        position = markerPosition(*line, marker);
        direction = lineDirection(*line, marker);
    }
    else
    {
        // The entity's position is preferred, then the output data, then the origin. The direction
        // stays along +x in this branch.
        const enEntity* entity = enEntityManager::instance().findEntity(car.entity);
        const geF3v from = entity != nullptr ? entity->get3d().transform.position()
                                             : (output != nullptr ? output->values.position : geF3v{});
        enMarkerPath path;
        path.setList(line);
        position = path.nearestMarker(from);
    }
    enGeometryQuery& query = enCollisionServices::instance().getGeometryQuery();
    query.reset();
    // Looks straight down through the chosen point from kProbeReach above to kProbeReach below.
    // Without a hit the point is used as it is, with up along +y.
    query.testSegment(position + geF3v{0.0f, kProbeReach, 0.0f}, position - geF3v{0.0f, kProbeReach, 0.0f}, landscape);
    if (query.hasHit())
    {
        query.getHitPosition(position);
        // Sets the car down a little above the ground that was hit.
        position.y += kPlacementHeight;
        query.getHitNormal(up);
    }
    if (enController_Car* controller = controllerOf(car))
    {
        controller->reset = true;
        controller->resetPose = resetPose(position, direction, up);
        const std::int32_t resets = broker.getInt(car.resetCount);
        // Stops at the largest value, because adding one more would overflow.
        if (resets < std::numeric_limits<std::int32_t>::max())
            broker.setInt(car.resetCount, resets + 1);
    }
    car.clearProgress();
    car.countdown = 0;
}
