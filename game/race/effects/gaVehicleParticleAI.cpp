/*
 * Queues particle spawn requests for a car, from its physics output, on the spawn list its entity
 * carries. start turns the particle names into record indices and makes sure the list exists;
 * update gathers the car's pose and speed and goes through the wheels. For each wheel splashWheel
 * decides first, and a wheel it claims for water gets no ground effects or smoke. The requests all
 * pass through queue, which pairs them with the stored index.
 */
#include "game/race/effects/gaVehicleParticleAI.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/effects/enParticleSpawnList.h"
#include "framework/effects/enParticleSpawnRequest.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kDirtDustKey = "Enable Dirt Dust";
constexpr const char* kMudSplashKey = "Enable Mud Splash";
constexpr const char* kTarmacSmokeKey = "Enable Tarmac Smoke";

// Indexed by Particle, as m_particles is, so the rows must keep the enum's order; a moved row
// would give an effect another one's particles.
constexpr std::array<const char*, gaVehicleParticleAI::kParticleCount> kParticleNames = {
    "particle/dirt_drive", "particle/dirt_drive_persist", "particle/tarmac_skid",
    "particle/mud_drive", "particle/water_drive_front", "particle/water_drive_rear",
    "particle/grass_drive", "particle/stones_drive", "particle/sparks",
};

// Every request made here.
constexpr float kRequestSleep = 0.0f;
constexpr float kRequestMaxDistance = 50.0f;

// Body splashes.
constexpr float kBodySplashSpeed = 7.0f; // m/s: full intensity, and the fastest spray

// Wheels in shallow water.
constexpr float kDeepWater = 1.5f; // m: deeper, the wheel makes no splash
constexpr float kSplashScale = 3.0f;
constexpr float kSplashMax = 7.0f;
constexpr float kSplashMin = 0.2f;
constexpr float kSplashIntensity = 0.2f;
constexpr float kReverseSpin = -20.0f; // rad/s
constexpr float kSplashSide = 0.0015f;
constexpr float kSplashBack = 0.35f;
constexpr float kSplashSpread = 0.35f;
constexpr float kCarVelocityShare = 0.5f;

// Ground.
constexpr float kTouching = -0.1f; // compression above this: on the ground
constexpr float kMudSpin = 0.3f;
constexpr float kMudMax = 3.0f;
constexpr float kMudSide = 0.3f;
constexpr float kMudBack = 0.4f;
constexpr float kDirtSide = 0.5f;
constexpr float kDirtPerSpeed = 0.05f;
constexpr float kDirtMin = 0.2f;
constexpr float kDirtCount = 4.0f;
constexpr float kDirtRotation = 0.001f;
constexpr float kStonesPerSpeed = 0.2f;
constexpr float kStonesMin = 0.2f;
constexpr float kStonesMax = 8.0f;
constexpr float kStonesSpin = 0.09f;
constexpr float kStonesRotation = 0.0005f;
constexpr float kGrassPerSpeed = 0.05f;
constexpr float kGrassMin = 0.02f;
constexpr float kGrassShare = 0.25f;
constexpr float kGrassRotation = 0.0005f;
constexpr float kGroundLift = 0.1f; // m above the contact point
constexpr float kSmokeStrength = 0.2f;
constexpr float kSmokeBack = 0.2f;
constexpr float kSmokeShare = 0.1f;
constexpr float kSmokeCount = 4.0f;

const geF3v kUp = geF3v::unitY;

bool isFront(int wheel)
{
    return wheel < 2;
}

// Wheels 0 and 2 are on one side, 1 and 3 on the other.
bool isFirstSide(int wheel)
{
    return wheel % 2 == 0;
}

// velocity is the particles' own, while inherited goes into distributionVelocity; callers pass the
// same vector for both where the two should not differ. Sleep, distance and flag are the same for
// each request.
enParticleSpawnRequest makeRequest(const geF3v& position, const geF3v& velocity, const geF3v& inherited,
                                   float intensity, float rotation, float countMin, float countMax)
{
    enParticleSpawnRequest request;
    request.position = position;
    request.velocity = velocity;
    request.distributionVelocity = inherited;
    request.intensity = intensity;
    request.rotationSpeed = rotation;
    request.countMin = countMin;
    request.countMax = countMax;
    request.sleep = kRequestSleep;
    request.maxDistance = kRequestMaxDistance;
    request.flag = false;
    return request;
}
}

// One update's view of the car. It refers to the physics output instead of copying it, so it must
// not outlive that output.
struct gaVehicleParticleAI::Car
{
    const gaVehicleOutputData& data;
    geF3v velocity; // V
    float speed;    // S = |V|
    geF3v side;     // X
    geF3v up;       // Y
    geF3v forward;  // Z
};

// side and forward come from the wheel entity's transform, not the car's, so sprays follow the way
// the wheel itself points. values is a reference into the same physics output as Car's.
struct gaVehicleParticleAI::Wheel
{
    int index;
    const gaWheelOutputValues& values;
    geF3v side;    // x_w
    geF3v forward; // z_w
    float strength; // T
};

const char* gaVehicleParticleAI::particleName(Particle particle)
{
    return kParticleNames[static_cast<std::size_t>(particle)];
}

gaVehicleParticleAI::gaVehicleParticleAI() : enAI(enName(kClassName))
{
    // No particle has an index until start has looked it up.
    m_particles.fill(-1);
}

std::unique_ptr<enAI> gaVehicleParticleAI::create() const
{
    return std::make_unique<gaVehicleParticleAI>();
}

std::unique_ptr<enXmlElement> gaVehicleParticleAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kDirtDustKey, enableDirtDust);
    node.setBool(kMudSplashKey, enableMudSplash);
    node.setBool(kTarmacSmokeKey, enableTarmacSmoke);
    return element;
}

void gaVehicleParticleAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    // The same keys as in writeParams, so that what is written there can be read back here.
    node.getBool(kDirtDustKey, enableDirtDust);
    node.getBool(kMudSplashKey, enableMudSplash);
    node.getBool(kTarmacSmokeKey, enableTarmacSmoke);
}

void gaVehicleParticleAI::start(enEntity& entity)
{
    m_carName = entity.getName();
    m_strengthKeys = gaTyreTrackStrength::keysOf(m_carName);
    // A list already on the entity is kept, together with whatever it holds.
    if (entity.getEmitter() == nullptr)
        entity.setEmitter(std::make_unique<enParticleSpawnList>());
    const enParticleRecordManager& records = enParticleRecordManager::instance();
    // Looked up once, so an index that changes after start is not picked up.
    for (int i = 0; i < kParticleCount; ++i)
        m_particles[static_cast<std::size_t>(i)] = records.indexOf(enName(kParticleNames[static_cast<std::size_t>(i)]));
}

void gaVehicleParticleAI::update(enEntity& entity)
{
    const gaVehicleOutputData* data = gaVehicleOutputBroker::find(m_carName);
    enParticleSpawnList* list = entity.getEmitter();
    if (data == nullptr || list == nullptr)
        return;
    const geF44m& pose = data->values.transform;
    const Car car{*data, data->values.velocity, data->values.velocity.length(), pose.row(0), pose.row(1), pose.row(2)};
    for (int w = 0; w < gaVehicleOutputData::kWheelCount; ++w)
    {
        // Inside the wheel loop, as the game has it: four times a tick.
        splashBody(car, *list);
        const gaWheelOutputValues& values = data->wheels[static_cast<std::size_t>(w)];
        const enEntity* wheelEntity = enEntityManager::instance().findEntity(values.wheelName);
        if (wheelEntity == nullptr)
            continue;
        const geF44m& wheelPose = wheelEntity->get3d().transform;
        const Wheel wheel{w, values, wheelPose.row(0), wheelPose.row(2),
                          gaTyreTrackStrength::read(m_strengthKeys[static_cast<std::size_t>(w)])};
        // True means that water has claimed the wheel, whether or not a splash was queued, so a
        // wet wheel raises no dust, stones or smoke.
        if (splashWheel(car, wheel, *list))
            continue;
        // The limit lies a little below 0, so a compression of -0.05 still counts as contact.
        if (values.compression > kTouching)
            surfaceParticles(car, wheel, *list);
        // Outside the contact test: smoke goes by the surface and the published strength alone.
        tarmacSmoke(car, wheel, *list);
    }
}

void gaVehicleParticleAI::splashBody(const Car& car, enParticleSpawnList& list) const
{
    const gaVehicleOutputValues& values = car.data.values;
    if (!values.inWater)
        return;
    // The two lists are read in pairs; the shorter length keeps the index valid in both should
    // they differ.
    const std::size_t count = std::min(values.submergedPoints.size(), values.submergedVelocities.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        geF3v velocity = values.submergedVelocities[i];
        const float speed = velocity.length();
        // At 3.5 m/s the intensity is 0.5. At 14 m/s it is held at 1, and the velocity is halved
        // to 7 m/s below. That scaling divides by the speed only when it is above the limit, so a
        // point at rest causes no division by zero.
        const float intensity = std::clamp(speed / kBodySplashSpeed, 0.0f, 1.0f);
        if (speed > kBodySplashSpeed)
            velocity = velocity * (kBodySplashSpeed / speed);
        // The count runs from 0 to the intensity, so slow points ask for less and no request asks
        // for more than one.
        queue(list, kWaterFront,
              makeRequest(values.submergedPoints[i], velocity, velocity, intensity, 0.0f, 0.0f, intensity));
    }
}

bool gaVehicleParticleAI::splashWheel(const Car& car, const Wheel& wheel, enParticleSpawnList& list) const
{
    const float depth = wheel.values.waterDepth;
    // A dry wheel, deep water or a car whose up axis points downwards returns false, which passes
    // the wheel on to the ground effects.
    if (!(depth > 0.0f && depth < kDeepWater && car.up.y >= 0.0f))
        return false;
    // Depth and speed both feed the level: 0.1 m at 10 m/s gives 0.1 * 10 * 3 = 3, and the
    // intensity below becomes (3 - 0.2) * 0.2 = 0.56. The intensity is full from a level of 5.2,
    // while the spray's speed goes on growing up to 7.
    const float level = std::min(depth * car.speed * kSplashScale, kSplashMax); // L
    // Still true: the wheel is in water, only too slow or too shallow to splash, and ground
    // effects must stay off.
    if (level <= kSplashMin)
        return true;
    const geF3v surface = wheel.values.contactPoint + kUp * depth;
    const float intensity = std::clamp((level - kSplashMin) * kSplashIntensity, 0.0f, 1.0f);
    // Only a backward spin faster than 20 rad/s turns the offset round; slower reverse spin is
    // treated as forward.
    const geF3v back = wheel.values.spinRate < kReverseSpin ? -wheel.forward : wheel.forward;
    const geF3v along = isFirstSide(wheel.index) ? -(back * kSplashBack) : back * kSplashBack;
    const geF3v position = surface - wheel.side * kSplashSide + along;
    // The spray keeps half the car's velocity and adds a throw that grows with the level: at level
    // 3, 3 m/s upwards and 3 * 0.35 = 1.05 m/s against the wheel's side axis.
    const geF3v velocity = car.velocity * kCarVelocityShare + (kUp - wheel.side * kSplashSpread) * level;
    // Front wheels use their own particle and ask for twice as many as rear wheels.
    if (isFront(wheel.index))
        queue(list, kWaterFront, makeRequest(position, velocity, car.velocity, intensity, 0.0f, 2.0f, 4.0f));
    else
        queue(list, kWaterRear, makeRequest(position, velocity, car.velocity, intensity, 0.0f, 1.0f, 2.0f));
    return true;
}

// The surface tests are separate blocks and not one chain, so a surface can set off several
// effects: gravel gets dust as well as stones. A surface that matches no block queues nothing.
// sideSign mirrors offsets and rotation between the two sides of the car.
void gaVehicleParticleAI::surfaceParticles(const Car& car, const Wheel& wheel, enParticleSpawnList& list) const
{
    const gaWheelOutputValues& values = wheel.values;
    const std::int32_t surface = values.surface;
    const float sideSign = isFirstSide(wheel.index) ? 1.0f : -1.0f;
    const geF3v lifted = values.contactPoint + kUp * kGroundLift;

    if (gaSurfaceTypes::matches(surface, gaSurfaceTypes::kMud) && enableMudSplash)
    {
        // The cap of 3 is reached at a spin of 10 rad/s in either direction. A wheel that does not
        // spin gives 0, and the request is still queued, with only the car's share of the
        // velocity.
        const float k = std::min(std::fabs(kMudSpin * values.spinRate), kMudMax);
        // Any backward spin turns the spray round here, unlike in splashWheel with its limit of
        // -20.
        const geF3v turning = values.spinRate < 0.0f ? -wheel.forward : wheel.forward;
        const geF3v spray = (kUp - turning * sideSign - wheel.side * kMudSide) * k;
        const geF3v velocity = car.velocity * kCarVelocityShare + spray;
        queue(list, kMud,
              makeRequest(values.contactPoint - car.forward * kMudBack, velocity, velocity, 1.0f, 0.0f, 3.0f, 4.0f));
    }

    const bool gravel = gaSurfaceTypes::matches(surface, gaSurfaceTypes::kGravel);
    // enableDirtDust holds back hard dirt only; gravel passes the test without it.
    if (gravel || (gaSurfaceTypes::matches(surface, gaSurfaceTypes::kHardDirt) && enableDirtDust))
    {
        // Dust starts above 4 m/s and is full from 20 m/s. At 10 m/s it is 0.5, which asks for 2
        // drifting particles and a count of 0.5 for the persistent kind.
        const float dust = std::min(car.speed * kDirtPerSpeed, 1.0f); // D
        if (dust > kDirtMin)
        {
            const geF3v position = lifted + car.side * (kDirtSide * sideSign);
            enParticleSpawnRequest request =
                makeRequest(position, car.velocity * kCarVelocityShare, car.velocity, 1.0f,
                            kDirtRotation * car.speed * sideSign, dust * kDirtCount, dust * kDirtCount);
            queue(list, kDirt, request);
            // The second request differs only in its count, a quarter of the first.
            request.countMin = dust;
            request.countMax = dust;
            queue(list, kDirtPersist, request);
        }
    }
    if (gravel)
    {
        // Stones start above 1 m/s, and the cap of 8 is reached at 40 m/s.
        const float stones = std::min(car.speed * kStonesPerSpeed, kStonesMax); // Q
        if (stones > kStonesMin)
        {
            // The spin keeps its sign, so a wheel turning backwards throws stones the other way
            // and a locked wheel gives them no velocity.
            const geF3v velocity = wheel.forward * (kStonesSpin * values.spinRate);
            queue(list, kStones,
                  makeRequest(lifted, velocity, velocity, 1.0f, kStonesRotation * car.speed * sideSign, 0.0f, stones));
        }
    }

    if (gaSurfaceTypes::matches(surface, gaSurfaceTypes::kGrass))
    {
        // Grass starts above 0.4 m/s. Unlike dust it has no upper limit, and it serves as the
        // intensity: 30 m/s gives 1.5.
        const float grass = car.speed * kGrassPerSpeed; // G
        if (grass > kGrassMin)
        {
            const geF3v velocity = car.velocity * kGrassShare;
            queue(list, kGrass,
                  makeRequest(lifted, velocity, velocity, grass, -kGrassRotation * car.speed * sideSign, 0.0f, 2.0f));
        }
    }
}

void gaVehicleParticleAI::tarmacSmoke(const Car& car, const Wheel& wheel, enParticleSpawnList& list) const
{
    // On tarmac gaSFXCoordinator's strength passes 0.2 once the slide is above 25, so tracks
    // appear, from 15, before smoke does.
    if (!gaSurfaceTypes::matches(wheel.values.surface, gaSurfaceTypes::kTarmac) || !enableTarmacSmoke || !(wheel.strength > kSmokeStrength))
        return;
    const geF3v position = wheel.values.contactPoint + kUp * kGroundLift - car.forward * kSmokeBack;
    // A harder slide raises the intensity, not the number: the count is fixed at 4.
    queue(list, kTarmacSkid,
          makeRequest(position, car.velocity * kSmokeShare, car.velocity, wheel.strength, 0.0f, kSmokeCount, kSmokeCount));
}

void gaVehicleParticleAI::queue(enParticleSpawnList& list, Particle particle, const enParticleSpawnRequest& request) const
{
    // start must have filled the indices before this is called.
    list.add(request, m_particles[static_cast<std::size_t>(particle)]);
}
