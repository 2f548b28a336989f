#pragma once
// Turns what a car's wheels touch into particle spawn requests on the car
// entity's spawn list each tick: water splashes from the body and the
// wheels, mud, dirt dust, stones, grass and tarmac smoke. The particle
// types of those names in the game file decide the look; this behaviour
// only queues requests (at most a few per wheel per tick).

#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "game/race/effects/gaTyreTrackStrength.h"

#include <array>
#include <cstdint>
#include <memory>

struct enParticleSpawnRequest;
class enParticleSpawnList;
class gaVehicleOutputData;
struct gaWheelOutputValues;
struct geF3v;

class gaVehicleParticleAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleParticleAI";

    // The particle types, in the order they are looked up.
    enum Particle
    {
        kDirt,
        kDirtPersist,
        kTarmacSkid,
        kMud,
        kWaterFront,
        kWaterRear,
        kGrass,
        kStones,
        kSparks, // looked up, never spawned
        kParticleCount
    };
    static const char* particleName(Particle particle);

    gaVehicleParticleAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    bool enableDirtDust = true;
    bool enableMudSplash = true;
    bool enableTarmacSmoke = true;

private:
    struct Car;
    struct Wheel;

    void splashBody(const Car& car, enParticleSpawnList& list) const;
    // True when the wheel stands in shallow water: the water took the
    // wheel, so it makes no surface particles or smoke.
    bool splashWheel(const Car& car, const Wheel& wheel, enParticleSpawnList& list) const;
    void surfaceParticles(const Car& car, const Wheel& wheel, enParticleSpawnList& list) const;
    void tarmacSmoke(const Car& car, const Wheel& wheel, enParticleSpawnList& list) const;
    void queue(enParticleSpawnList& list, Particle particle, const enParticleSpawnRequest& request) const;

    enName m_carName;
    gaTyreTrackStrength::Keys m_strengthKeys{};
    std::array<std::int32_t, kParticleCount> m_particles{};
};
