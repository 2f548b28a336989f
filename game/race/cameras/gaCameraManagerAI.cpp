/*
 * Reduces a view's camera to a pair, mode and number, and rebuilds the camera when that pair or
 * the car changes or the view is reset. start finds the car, builds the broker keys and installs
 * the first camera; update then advances the helpers that are switched on before it looks at the
 * finish flag and the presses. stepCamera moves the pair but installs nothing, so chooseCamera has
 * to follow it: that resets the helper switches, has makeCamera build the behaviour and hands it
 * to the car's entity. Settings come from the broker through params, with a default set behind
 * them.
 */
#include "game/race/cameras/gaCameraManagerAI.h"

#include "behaviours/cameras/aiFixedCamera.h"
#include "behaviours/cameras/aiFollowCamera.h"
#include "behaviours/cameras/aiMarkerListCamera.h"
#include "behaviours/cameras/aiRotateCamera.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/graphics/enCamera.h"
#include "core/graphics/enCameraManager.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/data/gaRaceData.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr const char* kCameraIdKey = "Camera ID";
constexpr const char* kTargetKey = "Car TargetNo";
constexpr const char* kSetupKey = "Camera/Setup";
constexpr const char* kSplitSetupKey = "Camera/SplitSetup";
constexpr const char* kReplayKey = "Race/PlaybackReplay";
constexpr const char* kAttractKey = "Race/AttractMode";
constexpr const char* kTrackCameraList = "Cameras";

constexpr const char* kParamsMissing = "Error : gaCameraManagerAI - gaCameraManagerParams Not Avaliable\n";
constexpr const char* kFollowMissing = "Camera Manager : Error -- Follow Camera Not Available\n";
constexpr const char* kFixedMissing = "Camera Manager : Error -- Fixed Camera Not Available\n";

constexpr std::int8_t kTickPriority = 0;
constexpr std::int32_t kComputerPlayer = 2;
constexpr std::int32_t kHumanPlayer = 1;
constexpr std::int32_t kMaxCars = 64; // a bound on the walk for a count from data
constexpr float kAcceleratorSpeed = 0.1f;
constexpr float kFieldOfView = 90.0f; // degrees
constexpr std::int32_t kNoBlendSteps = 1;
constexpr std::int32_t kLookBackType = 2;
constexpr std::int32_t kReplayCameras = 4;

// The first blend: from behind and above the car, over three seconds.
constexpr float kOpeningSteps = 90.0f;
constexpr float kOpeningBack = 30.0f;
constexpr float kOpeningUp = 6.0f;
constexpr float kFlatHeading = 0.000000119f; // squared length at or below: no heading

// Finish: the orbit starts once the car has slowed below these.
constexpr float kFinishForward = 45.0f; // m/s
constexpr float kFinishSideways = 40.0f;
constexpr std::int32_t kFinishOrbit = 1;

// The finish orbit's own set.
constexpr float kFinishDistance = 9.0f;
constexpr float kFinishSmoothSpeed = 0.05f;
constexpr float kFinishHeight = 10.0f;
constexpr float kFinishMinDistance = 4.0f;
constexpr float kFinishMaxDistance = 300.0f;
constexpr float kFinishApproach = 0.6f;
constexpr float kFinishSpin = 0.008726646f; // radians per step: 15 degrees per second
constexpr std::int32_t kFinishBlendSteps = 180;

constexpr float kToRadians = 0.017453292f;
// Pi / 180 divided by 30 steps per second: 10 degrees per second becomes about 0.0058 radians per
// step.
constexpr float kDegreesPerSecondToRadiansPerStep = 0.00058177643f;
constexpr float kStepsPerSecond = 60.0f; // the orbit's duration factor counts these
constexpr float kMaxBlendSteps = 1.0e6f;

// Above water the camera stays this far over the wheels' water surface.
constexpr float kAboveWater = 0.7f;
constexpr float kNoWater = 0.000000119f;

enName formatKey(const char* prefix, std::int32_t index, const char* suffix = "")
{
    // Builds names such as "Race/Car2/Finished" from "Race/Car", 2 and "/Finished".
    return enName((prefix + std::to_string(index) + suffix).c_str());
}

gaCameraManagerParams& sharedDefaults()
{
    // Built on first use and kept until the program ends, so the reference that params() hands out
    // stays valid. All managers share it.
    static gaCameraManagerParams defaults;
    return defaults;
}

std::int32_t blendSteps(float factor)
{
    const float steps = factor * kStepsPerSecond;
    // Must come before the cast: clamp lets a NaN through, and converting one to an integer is
    // undefined. An infinite factor gives 0, not the upper bound. A factor of 2.0 gives 120 steps.
    if (!std::isfinite(steps))
        return 0;
    return static_cast<std::int32_t>(std::clamp(steps, 0.0f, kMaxBlendSteps));
}
}

// The parameter set is picked here by the number of cameras in use, so that number has to be
// settled before a manager is constructed; the key is not chosen again later.
gaCameraManagerAI::gaCameraManagerAI()
    : enAI(enName(kClassName)),
      m_paramsKey(enCameraManager::instance().getCamerasInUse() > 1 ? kSplitSetupKey : kSetupKey)
{
}

// Saves just the view and the car. The rest of the state is rebuilt by start.
std::unique_ptr<enXmlElement> gaCameraManagerAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kCameraIdKey, cameraId);
    node.setInt(kTargetKey, targetCar);
    return element;
}

// Has to run before start, which checks cameraId and builds the keys from it. The targetCar read
// here survives start when the view belongs to no computer player and no matching human is found.
void gaCameraManagerAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kCameraIdKey, cameraId);
    node.getInt(kTargetKey, targetCar);
}

// Keeps the two car-dependent keys in step with targetCar; call it after each change of that
// member, or update goes on looking up the previous car.
void gaCameraManagerAI::makeTargetKeys()
{
    m_targetKey = formatKey("Car", targetCar);
    m_finishedKey = formatKey("Race/Car", targetCar, "/Finished");
}

// The keys built here from cameraId belong to the view and stay the same when nextCar moves it to
// another car.
void gaCameraManagerAI::makeKeys()
{
    makeTargetKeys();
    m_nextKey = formatKey("Camera", cameraId, "/Next");
    m_rearKey = formatKey("Camera", cameraId, "/Rear");
    m_switchKey = formatKey("Camera", cameraId, "/Switch");
    // The view's reset counter, not its target's.
    m_resetKey = formatKey("Race/Car", cameraId, "/ResetNo");
}

void gaCameraManagerAI::start(enEntity& entity)
{
    entity.setTickPriority(kTickPriority);
    m_mode = kFollow;
    m_number = 0;
    gaRaceData& race = gaRaceData::instance();
    m_carCount = race.getNumCars();
    enCameraManager& cameras = enCameraManager::instance();
    // A view outside 0 to getCamerasInUse() - 1 has no camera to drive. Leaving here also keeps a
    // bad id away from the race data lookup below.
    if (cameraId < 0 || cameraId >= cameras.getCamerasInUse())
    {
        entity.kill();
        return;
    }

    // A view whose own index is a computer car shows that car and lets the camera change mode by
    // itself on each press.
    if (race.getCarPlayerType(cameraId) == kComputerPlayer)
    {
        targetCar = cameraId;
        m_automatic = true;
    }
    else
    {
        // Counts the human cars passed so far, so view n gets the nth human from 0. With player
        // types 2, 1, 1 and cameraId 1, car 0 is skipped, car 1 is human 0, and car 2 is human 1
        // and becomes the target.
        std::int32_t human = 0;
        for (std::int32_t car = 0; car < std::min(m_carCount, kMaxCars); ++car)
        {
            if (race.getCarPlayerType(car) != kHumanPlayer)
                continue;
            if (human++ == cameraId)
            {
                targetCar = car;
                break;
            }
        }
    }
    // Needs the final targetCar, and has to precede the entity lookup below, which uses
    // m_targetKey.
    makeKeys();

    enBroker& broker = enBroker::instance();
    // A replay overrides the automatic choice made above and begins on the track's marker cameras.
    if (broker.getBool(enName(kReplayKey)))
    {
        m_automatic = false;
        m_replay = true;
        m_mode = kTrack;
    }
    m_accelerator.speedMultiplier = kAcceleratorSpeed;
    // The helpers get their view index before chooseCamera starts and updates them.
    m_intersector.cameraIndex = cameraId;
    m_accelerator.cameraIndex = cameraId;
    m_zoom.cameraIndex = cameraId;
    m_smoother.cameraIndex = cameraId;

    // If the car's entity does not exist yet, no camera is installed here; a later reset, press or
    // finish seen by update does it.
    if (enEntity* target = enEntityManager::instance().findEntity(m_targetKey))
    {
        chooseCamera(*target);
        m_accelerator.start(*target);
        m_intersector.start(*target);
        m_smootherOn = true;
        const geF44m& pose = target->get3d().transform;
        geF3v heading = pose.row(2);
        // Dropping the height before normalising keeps the pull-back at its full 30 units on a
        // slope. A car pointing straight up or down leaves almost no length, so geF3v() is used
        // instead of dividing by it.
        heading.y = 0.0f;
        heading = heading.lengthSquared() <= kFlatHeading ? geF3v() : normalised(heading);
        // Set after chooseCamera, which overwrites the duration with what was left of the earlier
        // blend.
        m_smoother.duration = kOpeningSteps;
        // For a car at the origin heading along +z, the blend starts at (0, 6, -30).
        m_smoother.setOldPosition(pose.position() - heading * kOpeningBack + geF3v(0.0f, kOpeningUp, 0.0f));
        m_smoother.setOldViewDirection(heading);
    }
    // Comes after the replay check, so attract mode can switch the automatic flag back on. It
    // needs a single view, and it is what enables the switch to the next car.
    if (cameras.getCamerasInUse() == 1 && broker.getBool(enName(kAttractKey)))
    {
        m_automatic = true;
        m_attract = true;
    }
    // A view whose reset counter is already above 0 is cut again on its first update.
    m_lastReset = 0;
}

// Looks the set up afresh on each call, so one replaced in the broker is used from the next cut
// on. The cast gives null for a missing set and for one of another type; both fall back to the
// defaults, and the message is logged once per manager.
const gaCameraManagerParams& gaCameraManagerAI::params()
{
    if (const auto* found = dynamic_cast<const gaCameraManagerParams*>(
            enBroker::instance().getXmlData(m_paramsKey, gaCameraManagerParams::kClassName)))
        return *found;
    if (!m_missingLogged)
    {
        m_missingLogged = true;
        logPrintf("%s", kParamsMissing);
    }
    return sharedDefaults();
}

// Builds the behaviour for the current mode and number and switches on the helpers it needs. It
// relies on chooseCamera having cleared those switches, and it writes fieldOfView only where a
// setting supplies one, so the caller must pass in a default.
std::unique_ptr<enAI> gaCameraManagerAI::makeCamera(float& fieldOfView)
{
    const gaCameraManagerParams& set = params();
    switch (m_mode)
    {
    case kFollow:
    {
        auto camera = std::make_unique<aiFollowCamera>();
        // The shared default set has a follow count but an empty list, so with it no record is
        // found: the camera keeps its class's own values and the caller's field of view.
        if (const gaCameraManagerParams::FollowCamera* record = set.findFollow(m_number))
        {
            camera->distanceFront = record->distFront;
            camera->distanceBack = record->distBack;
            camera->distanceUp = record->distUp;
            camera->rotationAcceleration = record->minRotDeg * kToRadians;
            camera->rotationLimit = record->maxRotDeg * kToRadians;
            // Handed over as a cosine, so a wider limit gives a smaller number: 50 degrees becomes
            // about 0.643.
            camera->pitchLimit = std::cos(record->pitchLimitDeg * kToRadians);
            camera->pitchOn = record->usePitchSystem;
            camera->heightSmoothing = record->smoothCameraMulti;
            camera->bodyDirectionInfluence = record->bodyDirMulti;
            camera->useModelExtents = true;
            fieldOfView = record->fov;
            m_acceleratorOn = record->accel;
        }
        else
            logPrintf("%s", kFollowMissing);
        m_intersectorOn = true;
        return camera;
    }
    case kFixed:
    {
        auto camera = std::make_unique<aiFixedCamera>();
        if (const gaCameraManagerParams::FixedCamera* record = set.findFixed(m_number))
        {
            camera->cameraType = record->type;
            camera->forward = record->distForwardBack;
            camera->up = record->distUpDown;
            camera->right = record->distRightLeft;
            camera->invertLook = record->invertLook;
            camera->flattenDirection = record->flattenDir;
            camera->presetPending = true;
            fieldOfView = record->fov;
        }
        else
            logPrintf("%s", kFixedMissing);
        m_intersectorOn = true;
        return camera;
    }
    case kOrbit:
    {
        auto camera = std::make_unique<aiRotateCamera>();
        // update sets number 1 at the finish, while the automatic stepping arrives with 0 and
        // takes the orbit from the parameter set.
        if (m_number == kFinishOrbit)
        {
            camera->distance = kFinishDistance;
            camera->smoothSpeed = kFinishSmoothSpeed;
            camera->autoSpin = true;
            camera->height = kFinishHeight;
            camera->minDistance = kFinishMinDistance;
            camera->maxDistance = kFinishMaxDistance;
            camera->approachBelowMin = kFinishApproach;
            camera->approachAboveMax = kFinishApproach;
            camera->smoothMovement = true;
            camera->spinSpeed = kFinishSpin;
            camera->blendInSteps = kFinishBlendSteps;
        }
        else
        {
            const gaCameraManagerParams::OrbitCamera& orbit = set.orbit;
            camera->autoSpin = orbit.autoSpin;
            camera->smoothMovement = orbit.smoothMovement;
            // The sign of the smoothing speed and of the distance is dropped, but speedDeg keeps
            // its sign.
            camera->smoothSpeed = std::fabs(orbit.smoothSpeed);
            camera->spinSpeed = orbit.speedDeg * kDegreesPerSecondToRadiansPerStep;
            camera->minDistance = orbit.minDistAway;
            camera->maxDistance = orbit.maxDistAway;
            camera->distance = std::fabs(orbit.distAway);
            camera->height = orbit.distUp;
            camera->approachBelowMin = orbit.approachBelowMin;
            camera->approachAboveMax = orbit.approachAboveMax;
            camera->blendInSteps = blendSteps(orbit.durationFactor);
        }
        // Both orbits share this setting, the finish orbit included.
        fieldOfView = set.orbit.fov;
        m_intersectorOn = true;
        return camera;
    }
    // Takes kTrack and any mode not listed above. The caller's field of view stands, and the
    // geometry intersector stays off.
    default:
    {
        auto camera = std::make_unique<aiMarkerListCamera>();
        camera->markerListName = enName(kTrackCameraList);
        m_zoomOn = true;
        return camera;
    }
    }
}

// Installs the camera for the current mode and number on the car. Set both members before calling;
// the switches start from a common state here, and makeCamera then adds those its kind needs.
void gaCameraManagerAI::chooseCamera(enEntity& target)
{
    m_acceleratorOn = false;
    m_intersectorOn = false;
    m_zoomOn = false;
    m_heightOn = true;
    m_smootherOn = true;
    m_accelerator.start(target);
    m_intersector.start(target);

    // A cut during a blend finishes in the steps the blend had left.
    const float remaining = m_smoother.duration - static_cast<float>(m_smoother.getStepsDone());
    m_smoother.start(target);
    // Restored after start so that the old remainder counts: a 90-step blend cut after 30 steps
    // leaves 60.
    m_smoother.duration = remaining;

    float fieldOfView = kFieldOfView;
    std::unique_ptr<enAI> camera = makeCamera(fieldOfView);
    // The cast is unchecked, so each behaviour makeCamera returns must derive from aiCamera. The
    // index is set before the move below empties the pointer.
    static_cast<aiCamera&>(*camera).cameraIndex = cameraId;
    target.setAI(kCameraSlot, std::move(camera));

    m_smoother.update(target);
    // Without a record, this cut's field of view is not written.
    if (enCamera* record = m_smoother.getRecord())
    {
        record->fieldOfView = fieldOfView;
        record->snapCount = kNoBlendSteps;
    }
}

// Changes the mode and number but installs nothing; the caller follows with chooseCamera.
void gaCameraManagerAI::stepCamera()
{
    // In a replay the mode stays put and the number runs 0, 1, 2, 3 and back to 0, where the zoom
    // flags are dropped as well.
    if (m_replay)
    {
        if (++m_number >= kReplayCameras)
        {
            m_number = 0;
            m_zoom.zoomIn = false;
            m_zoom.zoomContinual = false;
        }
        return;
    }
    if (m_automatic)
    {
        // Alternating between two successors of each mode visits every
        // mode in a varied order.
        static constexpr std::int32_t kWithBit[] = {kFixed, kOrbit, kTrack, kFollow};
        static constexpr std::int32_t kWithoutBit[] = {kOrbit, kTrack, kFollow, kFixed};
        m_toggle = !m_toggle;
        m_number = 0;
        // The clamp keeps the table index between 0 and 3 whatever the mode holds.
        const std::size_t from = static_cast<std::size_t>(std::clamp(m_mode, 0, 3));
        // The bit flips before it is used. From kFollow with the bit off, the order is fixed,
        // track, follow, orbit, track, fixed, orbit, follow, and then it repeats.
        m_mode = m_toggle ? kWithBit[from] : kWithoutBit[from];
        return;
    }
    ++m_number;
    const gaCameraManagerParams& set = params();
    // With counts of 3 and 2 the presses go through follow 0, 1, 2, then fixed 0, 1, then follow 0
    // again.
    if (m_mode == kFollow && m_number >= set.followCount)
    {
        m_mode = kFixed;
        m_number = 0;
    }
    else if (m_mode == kFixed && m_number >= set.fixedCount)
    {
        m_mode = kFollow;
        m_number = 0;
    }
}

// Takes the camera off the old car before the index moves on, since the behaviour sits in that
// car's slot and would otherwise stay there.
void gaCameraManagerAI::nextCar(enEntity& target)
{
    target.setAI(kCameraSlot, nullptr);
    ++targetCar;
    // With four cars, car 3 is followed by car 0.
    if (targetCar >= m_carCount)
        targetCar = 0;
    makeTargetKeys();
    if (enEntity* next = enEntityManager::instance().findEntity(m_targetKey))
        chooseCamera(*next);
}

// Acts when the flag changes, not while it is held, so the camera is altered once on press and
// once on release. The casts allow for a slot that is empty or holds another behaviour.
void gaCameraManagerAI::lookBack(enEntity* target)
{
    const bool rear = enBroker::instance().getBool(m_rearKey);
    if (rear != m_lastRear && target != nullptr)
    {
        enAI* camera = target->getAI(kCameraSlot);
        if (m_mode == kFollow)
        {
            if (auto* follow = dynamic_cast<aiFollowCamera*>(camera))
                follow->rearView = rear;
        }
        else if (m_mode == kFixed)
        {
            if (auto* fixed = dynamic_cast<aiFixedCamera*>(camera))
            {
                fixed->cameraType = rear ? kLookBackType : m_number;
                fixed->presetPending = true;
            }
        }
    }
    m_lastRear = rear;
}

// Raises the camera, and never lowers it, to the wheels' average water surface plus a margin. It
// works on the record's current matrix, so it has to run after the smoother.
void gaCameraManagerAI::keepAboveWater(enEntity&)
{
    const gaVehicleOutputData* data = gaVehicleOutputBroker::find(m_targetKey);
    enCamera* record = m_smoother.getRecord();
    if (data == nullptr || record == nullptr)
        return;
    float ground = 0.0f;
    float water = 0.0f;
    for (const gaWheelOutputValues& wheel : data->wheels)
    {
        ground += wheel.contactPoint.y;
        water += wheel.waterDepth;
    }
    // Dry wheels leave the camera alone. A car with no wheels also ends here, before the division
    // by their number.
    if (water <= kNoWater)
        return;
    const float count = static_cast<float>(data->wheels.size());
    // Average contact height plus average depth: wheels at 2.0 in 0.5 of water give a lowest
    // camera height of 3.2.
    const float lowest = ground / count + water / count + kAboveWater;
    if (record->current.m[3][1] < lowest)
    {
        record->current.m[3][1] = lowest;
        record->current.m[3][3] = 1.0f;
    }
}

bool gaCameraManagerAI::takePress(enName key)
{
    enBroker& broker = enBroker::instance();
    if (!broker.getBool(key))
        return false;
    broker.setBool(key, false);
    return true;
}

// Works on the car's entity, not on the one passed in. While the car is missing nothing runs, and
// presses stay in the broker.
void gaCameraManagerAI::update(enEntity&)
{
    enEntityManager& entities = enEntityManager::instance();
    enEntity* target = entities.findEntity(m_targetKey);
    if (target == nullptr)
        return;
    enBroker& broker = enBroker::instance();
    const std::int32_t reset = broker.getInt(m_resetKey);
    // Compares with the last value seen, so several resets between two updates cause one cut.
    if (reset > m_lastReset)
    {
        m_lastReset = reset;
        chooseCamera(*target);
    }

    if (m_smootherOn)
        m_smoother.update(*target);
    if (m_acceleratorOn)
        m_accelerator.update(*target);
    if (m_intersectorOn)
        m_intersector.update(*target);
    if (m_zoomOn)
        m_zoom.update(*target);
    // Last of the helpers, so that none of them moves the camera after its height has been
    // corrected.
    if (m_heightOn)
        keepAboveWater(*target);

    // Once the car has finished, presses and looking back are ignored. The current camera stays
    // until both speeds fall below their limits, and m_orbitStarted then lets the orbit begin just
    // once.
    if (broker.getBool(m_finishedKey))
    {
        const gaVehicleOutputData* data = gaVehicleOutputBroker::find(m_targetKey);
        if (data != nullptr && !m_orbitStarted && data->values.forwardSpeed < kFinishForward &&
            data->values.lateralSpeed < kFinishSideways)
        {
            m_orbitStarted = true;
            m_mode = kOrbit;
            m_number = kFinishOrbit;
            chooseCamera(*target);
            // Cleared after chooseCamera, which turns the height keeper on with each cut.
            m_heightOn = false;
            m_zoomOn = false;
            m_acceleratorOn = false;
        }
        return;
    }

    if (takePress(m_nextKey))
    {
        stepCamera();
        chooseCamera(*target);
    }
    // The mode is tested first, so outside attract mode the press is not consumed.
    if (m_attract && takePress(m_switchKey))
    {
        nextCar(*target);
        // nextCar has rewritten m_targetKey, so the old pointer no longer names the car shown.
        target = entities.findEntity(m_targetKey);
    }
    if (!m_automatic)
        lookBack(target);
}
