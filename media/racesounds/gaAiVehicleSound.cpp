/*
 * Turns a car's physics output into sound, using an engine voice driven by revs and a table of
 * emitters for skids, bumps, impacts, surfaces, water, horn and glass. The constructor makes the
 * emitters, start attaches them to the entity and builds the broker names, and update moves the
 * entity to the car before setting levels. Looping rows play from construction at zero volume and
 * are then shaped by level, while events go through playEmitter and are held back by cooldowns.
 * Skid, horn, surface and water levels build on the previous step, so their fades are counted in
 * updates, not seconds.
 */
#include "media/racesounds/gaAiVehicleSound.h"

#include "core/broker/enBroker.h"
#include "core/broker/enKeptXmlData.h"
#include "core/text/enLog.h"
#include "core/sim/enRandom.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "media/racesounds/gaAiVehicleSound_tables.h"
#include "media/racesounds/gaRaceCarQuery.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
using namespace gaVehicleSoundTables;

constexpr float kVoiceNearDistance = 5.0f;
constexpr float kVoiceFarDistance = 110.0f;
constexpr std::int32_t kIceCreamCarId = 24;
constexpr std::int32_t kFullRevsCarId = 25;
constexpr float kIceCreamNear = 10.0f;
constexpr float kIceCreamFar = 200.0f;
constexpr float kIceCreamVolume = 0.99f;
constexpr std::int32_t kLocalPlayerType = 1;

// Both thresholds are compared with a wheel's compression: above -0.5 it counts as touching the
// ground, above 0.2 as a bump.
constexpr float kInContact = -0.5f;
constexpr float kBumpContact = 0.2f;
constexpr float kSkidStartSpeed = 1.2f;
constexpr float kSkidRange1 = 8.0f;
constexpr float kSkidRange2 = 7.0f;
constexpr float kSkidAirRate = -0.15f;
constexpr float kSkidSilent = 0.1f;
constexpr float kSurfaceFade = 0.8333333f;
constexpr float kWaterFade = 1.3f;
constexpr float kHornTarget = 0.6f;
constexpr float kHornRise = 0.15f;
constexpr float kHornFall = 0.07f;
constexpr float kGearVolume = 0.42f;
constexpr float kMaxCollision = 10.0f;

// Counted in updates. A cooldown is already lowered in the step that sets it, so 15 lets the next
// bump sound 15 updates later.
constexpr int kBumpCooldown = 15;
constexpr int kCollisionCooldown = 5;
constexpr int kLandingCooldown = 4;
constexpr int kSplashCooldown = 5;
constexpr int kWindscreenCooldown = 10;

// Ties a ground to the loop it plays and to the loudness gained per unit of speed. A factor of
// 0.05 reaches the 0.8 cap at speed 16, and 1/30 reaches it at 24.
struct SurfaceRow
{
    gaSurfaceTypes::Ground ground;
    int emitter;
    float factor;
};

// Gravel plays the dirt loop and hard dirt the gravel loop, as the game
// always has.
constexpr SurfaceRow kSurfaces[] = {
    {gaSurfaceTypes::kMud, gaAiVehicleSound::kMud, 0.05f},
    {gaSurfaceTypes::kGravel, gaAiVehicleSound::kDirt, 1.0f / 30.0f},
    {gaSurfaceTypes::kHardDirt, gaAiVehicleSound::kGravel, 0.05f},
    {gaSurfaceTypes::kGrass, gaAiVehicleSound::kGrass, 0.05f},
    {gaSurfaceTypes::kTarmac, gaAiVehicleSound::kTarmac, 0.05f},
};

const enName kGearSound("vehicles/gear");
const enName kIceCreamSound("vehicles/icecream");
const enName kAiVehicleSoundSfxVolume("Sound/SFX/Volume");
const enName kEngineVolume("Sound/Engine/Volume");

// Text past 95 characters would be cut off. The longest pattern used here has 35 characters
// besides its numbers, so the names fit.
enName aiVehicleSoundFormatName(const char* pattern, int a)
{
    char text[96];
    std::snprintf(text, sizeof(text), pattern, a);
    return enName(text);
}

enName aiVehicleSoundFormatName(const char* pattern, int a, int b)
{
    char text[96];
    std::snprintf(text, sizeof(text), pattern, a, b);
    return enName(text);
}

void lowerCooldown(std::int32_t& cooldown)
{
    if (cooldown > 0)
        --cooldown;
}

float random(float a, float b)
{
    return enRandom::instance().getFloatRange(a, b);
}

// Picks from first to last, both included.
int pick(int first, int last)
{
    return enRandom::instance().getIntRange(first, last + 1);
}

// Steps the level towards the target by the rate; stops short rather than
// passing it, and a whisper becomes silence.
void stepSkid(float& level, float target, float rate)
{
    if ((rate > 0.0f && level < target) || (rate <= 0.0f && level > target))
        level += rate;
    if (level < kSkidSilent)
        level = 0.0f;
}
}

// Broker names for one car, built once in start so that update need not format text each step.
// While it is missing, update returns at once.
struct gaAiVehicleSound::Names
{
    enName car;
    enName smashedWindows;
    enName finished;
    enName controller;
    enName tyreTrack[kWheelCount];
    enKeptXmlData controllerAccess{ControllerCarBrokerAccess::kClassName}; // the controller's, kept
};

gaAiVehicleSound::gaAiVehicleSound(std::int32_t carIndex) : enAI(enName(kClassName)), m_carIndex(carIndex)
{
    m_carId = gaRaceCarQuery::instance().getCarId(carIndex);
    for (int i = 0; i < kEmitterCount; ++i)
    {
        const EmitterRow& row = kEmitters[i];
        auto emitter = std::make_unique<enSoundEmitter>(enName(row.sound));
        emitter->nearDistance = row.distance;
        emitter->farDistance = row.distance;
        emitter->volume = 0.0f;
        emitter->loop = row.loops;
        emitter->play = row.loops;
        m_emitters[i] = std::move(emitter);
    }
    // Must follow the loop above, because setupCar sets the pitch of the horn emitter.
    setupCar();
    // Loads the gear sample before the first change needs it.
    enSoundManager::instance().playSoundScaled(kGearSound, 0.0f, 0.0f);
}

gaAiVehicleSound::~gaAiVehicleSound() = default;

void gaAiVehicleSound::setupCar()
{
    if (!isTuned(m_carId))
        logPrintf("gaAiVehicleSound:  Warning - untuned car engine sound used (CarID %d)\n", m_carId);
    const CarRow& car = carRow(m_carId);
    m_voice = std::make_unique<enEngineVoice>(enName(car.engine));
    m_voice->factor = car.rateFactor;
    m_emitters[kHorn]->pitch = car.hornPitch;
    // Other cars leave m_iceCream null, which is why start tests it before attaching.
    if (m_carId == kIceCreamCarId)
    {
        m_iceCream = std::make_unique<enSoundEmitter>(kIceCreamSound);
        m_iceCream->loop = true;
        m_iceCream->play = true;
        m_iceCream->nearDistance = kIceCreamNear;
        m_iceCream->farDistance = kIceCreamFar;
        m_iceCream->volume = kIceCreamVolume;
    }
    m_alwaysFullRevs = m_carId == kFullRevsCarId;
    m_voice->volume = 0.0f;
    m_voice->nearDistance = kVoiceNearDistance;
    m_voice->farDistance = kVoiceFarDistance;
    for (int curve = 0; curve < kCurves; ++curve)
    {
        for (int point = 0; point < kCurvePoints; ++point)
        {
            // Curves come in pairs: slot n holds the x values, which all cars share, and slot n +
            // kCurves the y values of the car's preset.
            m_voice->setCurveValue(curve, point, static_cast<std::int16_t>(kCurveX[curve][point]));
            m_voice->setCurveValue(curve + kCurves, point,
                                   static_cast<std::int16_t>(kCurveY[car.preset][curve][point]));
        }
        // The end mark goes one past the last point, so each curve takes kCurvePoints + 1 entries.
        m_voice->setCurveValue(curve, kCurvePoints, kCurveEnd);
        m_voice->setCurveValue(curve + kCurves, kCurvePoints, kCurveEnd);
    }
}

std::unique_ptr<enAI> gaAiVehicleSound::create() const
{
    return std::make_unique<gaAiVehicleSound>(m_carIndex);
}

float gaAiVehicleSound::baseVolume(int index)
{
    // An index outside the table gives silence instead of reading past its end.
    return index >= 0 && index < kEmitterCount ? kEmitters[index].baseVolume : 0.0f;
}

void gaAiVehicleSound::start(enEntity& entity)
{
    m_names = std::make_unique<Names>();
    m_names->car = aiVehicleSoundFormatName("Car%d", m_carIndex);
    m_names->smashedWindows = aiVehicleSoundFormatName("Race/Car%d/NumberOfSmashedWindows", m_carIndex);
    m_names->finished = aiVehicleSoundFormatName("Race/Car%d/Finished", m_carIndex);
    m_names->controller = aiVehicleSoundFormatName("Controller/Car%d", m_carIndex);
    for (int wheel = 0; wheel < kWheelCount; ++wheel)
        m_names->tyreTrack[wheel] = aiVehicleSoundFormatName("Physics/Car%d/Wheel%d/TyreTrackStrength", m_carIndex, wheel);

    const enEntityRef here(&entity);
    m_voice->attached = here;
    for (auto& emitter : m_emitters)
        emitter->attached = here;
    if (m_iceCream)
        m_iceCream->attached = here;

    m_engineLevel = enBroker::instance().getFloat(kEngineVolume);
    // Dividing the level by the step count makes the fade after the finish take kFadeOutSteps
    // updates whatever the setting. Both values are taken here, so a later change of the engine
    // setting does not alter that fade.
    m_engineFadeStep = m_engineLevel / static_cast<float>(kFadeOutSteps);
    m_lastGear = 0;
    // Only a car of the local player type gets gear-change sounds; the type is read once.
    m_gearSound = gaRaceCarQuery::instance().getCarPlayerType(m_carIndex) == kLocalPlayerType;
    entity.setFreezable(false);
}

void gaAiVehicleSound::update(enEntity& entity)
{
    if (!m_names)
        return;
    enBroker& broker = enBroker::instance();
    const gaVehicleOutputData* output = gaVehicleOutputBroker::find(m_names->car);
    // Without physics output nothing advances, not even the fade-in counter.
    if (output == nullptr)
        return;

    const float sfx = broker.getFloat(kAiVehicleSoundSfxVolume);
    const float engine = broker.getFloat(kEngineVolume);
    const bool finished = broker.getBool(m_names->finished);
    // Done before the fade-in can return, so the attached sounds follow the car from the first
    // update with output.
    entity.get3d().transform.setPosition(output->values.position);

    if (m_startCounter < kFadeInSteps)
    {
        // The divisor shrinks by one each step, so the level rises slowly and then steeply: the
        // last three steps give a third, a half and all of the engine volume. The early return
        // holds back every other sound until the fade is over.
        m_voice->volume = engine / static_cast<float>(kFadeInSteps - m_startCounter);
        m_voice->changed = true;
        ++m_startCounter;
        return;
    }

    m_voice->revs = m_alwaysFullRevs ? 1.0f : std::clamp(output->values.revFraction, 0.0f, 1.0f);
    if (finished)
    {
        // Lowers the level stored in start instead of the current setting, and stops at zero.
        m_engineLevel = std::max(0.0f, m_engineLevel - m_engineFadeStep);
        m_voice->volume = m_engineLevel;
    }
    else
    {
        m_voice->volume = engine;
    }
    m_voice->changed = true;

    const float slide = std::fabs(output->values.lateralSpeed);
    const float strength = tyreStrength(slide);
    std::uint8_t contacts = 0;
    for (int wheel = 0; wheel < kWheelCount; ++wheel)
    {
        // Wheel 0 takes the highest of the kWheelCount bits and the last wheel takes bit 0. The
        // skid code only asks whether any bit is set, while the landing code compares the bits
        // with those of the step before.
        if (output->wheels[wheel].compression > kInContact)
            contacts |= static_cast<std::uint8_t>(1u << (kWheelCount - 1 - wheel));
    }
    const float speed = output->values.lateralSpeed + output->values.forwardSpeed;

    updateSkids(contacts, slide, sfx);
    updateBumps(*output, sfx);
    updateCollisions(*output, sfx);
    updateLandings(contacts, sfx);
    updateSurfaces(*output, speed, strength, sfx);
    updateWater(*output, speed, sfx);
    updateGear(*output, sfx);
    updateHorn(finished, sfx);
    updateWindscreen(sfx);
}

// Each later wheel's strength wins only when it beats the slide speed.
float gaAiVehicleSound::tyreStrength(float slide)
{
    enBroker& broker = enBroker::instance();
    float strength = broker.getFloat(m_names->tyreTrack[0]);
    for (int wheel = 1; wheel < kWheelCount; ++wheel)
    {
        // The comparison is with the slide speed, not with the best strength so far, so the last
        // wheel that passes wins. With a slide of 0.2 and strengths of 0.9, 0.5, 0.3 and 0.1 the
        // result is 0.3.
        const float other = broker.getFloat(m_names->tyreTrack[wheel]);
        if (other > slide)
            strength = other;
    }
    return strength;
}

void gaAiVehicleSound::updateSkids(std::uint8_t contacts, float slide, float sfx)
{
    if (contacts == 0)
    {
        ++m_airborneSteps;
        m_skidTarget1 = 0.0f;
        m_skidTarget2 = 0.0f;
        // With no wheel down the level falls by a fixed 0.15 a step: 0.5 goes to 0.35, 0.2 and
        // then 0.05, which stepSkid turns into silence.
        m_skidRate1 = kSkidAirRate;
        m_skidRate2 = kSkidAirRate;
    }
    else
    {
        // Slides below 1.2 count as none. The two skid sounds differ in range, so a slide of 7
        // puts the second at full level and the first at 0.875.
        const float sliding = slide < kSkidStartSpeed ? 0.0f : slide;
        m_skidTarget1 = std::clamp(sliding, 0.0f, kSkidRange1) / kSkidRange1;
        m_skidTarget2 = std::clamp(sliding, 0.0f, kSkidRange2) / kSkidRange2;
        // Half the remaining gap is covered each step, so from silence a slide of 4 gives the
        // first skid 0.25, then 0.375, closing in on 0.5. A slide of 1.5 aims at 0.1875, and its
        // first step of about 0.09 is below the silence limit, so that skid does not start.
        m_skidRate1 = (m_skidTarget1 - m_skidLevel1) * 0.5f;
        m_skidRate2 = (m_skidTarget2 - m_skidLevel2) * 0.5f;
    }
    stepSkid(m_skidLevel1, m_skidTarget1, m_skidRate1);
    stepSkid(m_skidLevel2, m_skidTarget2, m_skidRate2);
    setVolume(kSkid1, baseVolume(kSkid1) * m_skidLevel1 * sfx);
    setVolume(kSkid2, baseVolume(kSkid2) * m_skidLevel2 * sfx);
}

void gaAiVehicleSound::updateBumps(const gaVehicleOutputData& output, float sfx)
{
    // One wheel over the limit is enough, and several at once still make a single sound.
    const bool bumped = std::any_of(output.wheels.begin(), output.wheels.end(),
                                    [](const auto& wheel) { return wheel.compression > kBumpContact; });
    if (bumped && m_bumpCooldown == 0)
    {
        const float volume = random(0.5f, 1.0f) * 0.7f * sfx;
        // Picking by range needs the bump emitters to have neighbouring indices; the collision and
        // landing ranges rely on the same order.
        const int index = pick(kBump1, kBump2);
        playEmitter(index, random(0.9f, 1.1f), volume);
        m_bumpCooldown = kBumpCooldown;
    }
    lowerCooldown(m_bumpCooldown);
}

void gaAiVehicleSound::updateCollisions(const gaVehicleOutputData& output, float sfx)
{
    // The sign of the impact is dropped and its size capped at 10, so the factor of 0.1 below
    // gives a share of the base volume from just over 0.1 up to 1. An impact of 6 plays at 0.6 of
    // it.
    const float strength = std::clamp(std::fabs(output.values.hardestImpact.value), 0.0f, kMaxCollision);
    if (output.values.hadContact && m_collisionCooldown == 0 && strength > 1.0f)
    {
        const int index = pick(kFirstCollision, kLastCollision);
        const float pitch = random(0.7f, 1.0f);
        playEmitter(index, pitch, strength * 0.1f * baseVolume(index) * sfx);
        m_collisionCooldown = kCollisionCooldown;
    }
    lowerCooldown(m_collisionCooldown);
}

void gaAiVehicleSound::updateLandings(std::uint8_t contacts, float sfx)
{
    // Keeps only wheels that are down now and were up in the last step: 0011 followed by 0111
    // leaves 0100. One wheel coming down is enough, even if the car never left the ground
    // entirely.
    const bool landed = (contacts & ~m_lastContacts & 0x0F) != 0;
    if (landed && m_landingCooldown == 0)
    {
        const int index = pick(kFirstLanding, kLastLanding);
        // Drawn before the call because C++ does not fix the order in which arguments are
        // evaluated, and the volume argument makes a random draw of its own.
        const float pitch = random(0.7f, 1.1f);
        playEmitter(index, pitch, random(0.7f, 1.0f) * baseVolume(index) * sfx);
        m_airborneSteps = 0;
        m_landingCooldown = kLandingCooldown;
    }
    // Stored even while the cooldown runs, so a touchdown in that time is passed over, not played
    // late.
    m_lastContacts = contacts;
    lowerCooldown(m_landingCooldown);
}

void gaAiVehicleSound::updateSurfaces(const gaVehicleOutputData& output, float speed, float strength, float sfx)
{
    // The first wheel alone decides the surface for the whole car.
    const std::int32_t surface = output.wheels[0].surface;
    for (const SurfaceRow& row : kSurfaces)
    {
        const std::int32_t index = gaSurfaceTypes::ground(row.ground);
        // The kNone test keeps a ground that has no index from matching a wheel that reports the
        // same value.
        if (index != gaSurfaceTypes::kNone && surface == index)
        {
            // The cap covers only the speed part. At speed 10 with factor 0.05 and strength 0.4
            // the sum is 0.5 + 0.2 = 0.7 before the base volume and the effects setting.
            const float loud = std::clamp(std::fabs(speed * row.factor), 0.0f, 0.8f) + 0.5f * strength;
            setVolume(row.emitter, loud * baseVolume(row.emitter) * sfx);
        }
        else
        {
            // Every other loop loses a sixth of its volume per step, so changing ground blends the
            // old sound into the new one.
            setVolume(row.emitter, m_emitters[row.emitter]->volume * kSurfaceFade);
        }
    }
}

void gaAiVehicleSound::updateWater(const gaVehicleOutputData& output, float speed, float sfx)
{
    const float depth = output.wheels[0].waterDepth;
    if (depth > 0.0f)
    {
        // The lower limit keeps a car standing in water audible at 0.1, and full volume is reached
        // at speed 10.
        const float volume = std::clamp(std::fabs(0.1f * speed), 0.1f, 1.0f) * sfx;
        setVolume(kWater3, volume);
        setVolume(kWater2, volume);
        // The two water loops change pitch over different speeds: this one moves between 12 and
        // 30, the other between 36 and 54.
        setPitch(kWater3, std::clamp(std::fabs(0.05f * speed), 0.6f, 1.5f));
        setPitch(kWater2, std::clamp(std::fabs(speed / 45.0f), 0.8f, 1.2f));
        // The depth must jump from under 0.01 to over 0.1 within one step. Readings of 0, 0.05 and
        // 0.12 make no splash.
        if (m_lastWaterDepth < 0.01f && depth > 0.1f && m_splashCooldown == 0)
        {
            const float pitch = random(0.85f, 1.15f);
            playEmitter(kSplash, pitch, std::clamp(std::fabs(speed / 30.0f), 0.8f, 1.0f) * 0.99f * sfx);
            m_splashCooldown = kSplashCooldown;
        }
    }
    else
    {
        // Out of the water the loops fade from their last volume, dropping to about 0.77 of it
        // each step.
        setVolume(kWater2, m_emitters[kWater2]->volume / kWaterFade);
        setVolume(kWater3, m_emitters[kWater3]->volume / kWaterFade);
    }
    m_lastWaterDepth = depth;
    lowerCooldown(m_splashCooldown);
}

void gaAiVehicleSound::updateGear(const gaVehicleOutputData& output, float sfx)
{
    const std::int32_t gear = output.values.gear;
    // A change into gear 1 is silent, yet it is still recorded below, so the next change is
    // compared with it.
    if (m_gearSound && gear != m_lastGear && gear != 1)
        enSoundManager::instance().playSoundScaled(kGearSound, kGearVolume * sfx, 0.0f);
    m_lastGear = gear;
}

void gaAiVehicleSound::updateHorn(bool finished, float sfx)
{
    const auto* access = m_names->controllerAccess.findAs<const ControllerCarBrokerAccess>(enBroker::instance(), m_names->controller);
    // If the access is not found, the horn keeps its last target. If it is found but has no
    // controller, that counts as not pressed.
    if (access != nullptr)
    {
        const bool pressed = access->controller != nullptr && access->controller->fire;
        m_hornTarget = pressed && !finished ? kHornTarget : 0.0f;
    }
    // The horn swells by 0.15 a step, about four steps to 0.6, and fades by 0.07, about nine steps
    // to silence. Only the fall is clamped, so a rise that passes the target is brought back by
    // later falls.
    if (m_hornLevel < m_hornTarget)
        m_hornLevel += kHornRise;
    else if (m_hornLevel > m_hornTarget)
        m_hornLevel = std::max(0.0f, m_hornLevel - kHornFall);
    setVolume(kHorn, sfx * m_hornLevel);
}

void gaAiVehicleSound::updateWindscreen(float sfx)
{
    const std::int32_t smashed = enBroker::instance().getInt(m_names->smashedWindows);
    // Any difference in the count triggers the sound, and several windows lost in one step make
    // one crash.
    if (smashed != m_lastSmashedWindows && m_windscreenCooldown == 0)
    {
        const float pitch = random(0.9f, 1.1f);
        playEmitter(kWindscreen, pitch, baseVolume(kWindscreen) * sfx);
        m_windscreenCooldown = kWindscreenCooldown;
    }
    // Updated during the cooldown too, so windows smashed in that time are not heard afterwards.
    m_lastSmashedWindows = smashed;
    lowerCooldown(m_windscreenCooldown);
}

// Volume changes made during updates go through here so that the changed flag is raised with them.
// The index is not checked and must be below kEmitterCount.
void gaAiVehicleSound::setVolume(int index, float volume)
{
    m_emitters[index]->volume = volume;
    m_emitters[index]->changed = true;
}

void gaAiVehicleSound::setPitch(int index, float pitch)
{
    m_emitters[index]->pitch = pitch;
    m_emitters[index]->changed = true;
}

// Sets pitch and volume before raising play, so the sound does not begin with the values of its
// previous use.
void gaAiVehicleSound::playEmitter(int index, float pitch, float volume)
{
    setPitch(index, pitch);
    setVolume(index, volume);
    m_emitters[index]->play = true;
}
