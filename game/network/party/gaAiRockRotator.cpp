/*
 * Animates the rocks as separate entities and turns a car's fire control into a throw. Each update
 * runs in a fixed order: advance the orbit, find the car by name, place all the slots, then test
 * the fire control, because placing a slot is what marks it ready and stores the direction and
 * position that the throw uses. Hits arrive between updates through hit(), which only lowers the
 * count; the next update hides the lost slots and respaces the others.
 */
#include "game/network/party/gaAiRockRotator.h"

#include "core/geometry/geF44m.h"
#include "core/sim/enRandom.h"
#include "core/text/enLog.h"
#include "framework/entities/enEntity.h"
#include "game/network/party/gaAiRock.h"
#include "game/network/party/gaPartyPhysics.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaVehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr std::int8_t kRockTickPriority = 6;
constexpr std::int8_t kAiRockRotatorTickPriority = 5;
constexpr float kAiRockRotatorStep = 1.0f / 30.0f;     // s
constexpr float kSpinLow = 0.001f;        // rad per step
constexpr float kSpinHigh = 0.05f;
constexpr float kSpacing = 0.125f;        // of pi per rock left
constexpr float kOrbitRadius = 3.0f;      // m
constexpr float kOrbitHeight = 1.0f;      // m
constexpr float kAheadSine = 0.5f;        // within 30 degrees of ahead
constexpr float kReadyJitter = 0.4f;      // of the shown size
// From nothing, full size takes about 200 steps, or 6.7 s at 30 steps a second.
constexpr float kRegrowth = 0.005f;       // per step

enName rockModel()
{
    enName model;
    model.setFromPath(gaAiRockRotator::kRockModel);
    return model;
}

// Rotation about y by ay, then about x by ax, then about z by az.
geF44m spun(const geF3v& angles)
{
    geF44m y, x, z, yx, out;
    y.setRotation(geF3v::unitY, angles.y);
    x.setRotation(geF3v::unitX, angles.x);
    z.setRotation(geF3v::unitZ, angles.z);
    geF44m::mul(y, x, yx);
    geF44m::mul(yx, z, out);
    return out;
}

// The body position less the orientation applied to the centre-of-mass offset.
geF3v originOf(const gaVehicle& car)
{
    const gaRigidBody& body = car.body();
    geF3v offset;
    body.orientationMatrix.transform(offset, body.centreOfMassOffset);
    return body.position - offset;
}
} // namespace

gaAiRockRotator::gaAiRockRotator(const gaVehicle& car, std::int32_t carIndex)
    : gaAiRockRotator(car.entityName, carIndex)
{
}

gaAiRockRotator::gaAiRockRotator(enName carName, std::int32_t carIndex)
    : enAI(enName(kClassName)), m_carName(carName), m_carIndex(carIndex)
{
    enRandom& random = enRandom::instance();
    const enName model = rockModel();
    for (Rock& rock : m_rocks)
    {
        auto* entity = new enEntity;
        entity->setTickPriority(kRockTickPriority);
        entity->get3d().setModelName(model);
        rock.entity = entity;
        // Each axis draws its own rate, so the rocks tumble differently; at 30 steps a second the
        // range is 0.03 to 1.5 rad/s.
        rock.spin = {random.getFloatRange(kSpinLow, kSpinHigh), random.getFloatRange(kSpinLow, kSpinHigh),
            random.getFloatRange(kSpinLow, kSpinHigh)};
    }
}

// The rocks are entities of their own, so they would stay in the scene if the rotator went without
// killing them.
gaAiRockRotator::~gaAiRockRotator()
{
    for (Rock& rock : m_rocks)
    {
        if (rock.entity)
            rock.entity->kill();
    }
}

std::string gaAiRockRotator::entityName(int carIndex)
{
    return "Rotator" + std::to_string(carIndex);
}

// Passes on only the car's name and index: the new rotator makes its own rock entities and starts
// with four full-size rocks and no cooldown.
std::unique_ptr<enAI> gaAiRockRotator::create() const
{
    return std::unique_ptr<enAI>(new gaAiRockRotator(m_carName, m_carIndex));
}

void gaAiRockRotator::start(enEntity& entity)
{
    entity.setTickPriority(kAiRockRotatorTickPriority);
}

void gaAiRockRotator::update(enEntity&)
{
    m_orbitPhase += m_orbitSpeed * kAiRockRotatorStep;
    // Cleared before the early return, so no readiness outlives the step that found it, even when
    // the car is gone.
    m_ready = false;
    gaPhysicsManager* physics = gaPartyPhysics::find();
    const gaVehicle* car = physics != nullptr ? gaPartyPhysics::findCar(*physics, m_carName) : nullptr;
    if (car == nullptr)
        return; // the car left the race: its rocks stay where they were
    const geF3v origin = originOf(*car);
    for (int i = 0; i < kRocks; ++i)
        placeRock(i, *car, origin);
    // Only a gaCar has the fire control read here; rocks still circle another kind of vehicle but
    // are not thrown.
    const auto* driven = dynamic_cast<const gaCar*>(car);
    if (driven != nullptr && driven->controls().fire)
        throwRock(*car);
}

void gaAiRockRotator::placeRock(int i, const gaVehicle& car, const geF3v& origin)
{
    Rock& rock = m_rocks[static_cast<std::size_t>(i)];
    enEntity* entity = rock.entity.get();
    if (entity == nullptr)
        return;
    en3d& model = entity->get3d();
    // Losses hide the highest slots first, and a hidden slot neither spins, regrows nor becomes
    // ready.
    if (i >= m_rocksLeft)
    {
        model.flags &= ~en3d::kVisible;
        return;
    }
    model.flags |= en3d::kVisible;
    rock.angles += rock.spin;
    // With four left the step is 4 x 0.125 = 0.5 pi, or 90 degrees; with two left it is 45, so the
    // rocks bunch up rather than share out the circle.
    const float theta =
        static_cast<float>(m_rocksLeft) * kSpacing * static_cast<float>(i) * std::numbers::pi_v<float> + m_orbitPhase;
    rock.orbitAngle = theta;
    const gaRigidBody& body = car.body();
    const float sine = std::sin(theta);
    const float cosine = std::cos(theta);
    geF3v position = origin + (-body.worldXAxis * sine + body.worldZAxis * cosine) * kOrbitRadius;
    position.y += kOrbitHeight;

    float shown = rock.scale;
    // The sine alone would also accept a rock straight behind, at 180 degrees, so the cosine must
    // be positive too.
    if (rock.scale > kReadySize && sine > -kAheadSine && sine < kAheadSine && cosine > 0.0f)
    {
        shown += enRandom::instance().getFloatRange(-kReadyJitter, kReadyJitter);
        m_ready = true;
        // With two left, 45 degrees apart, both can be inside the 60 degree window; the higher
        // slot is placed later and wins.
        m_readyRock = i;
        m_throwDirection = body.worldZAxis;
        m_throwPosition = origin;
    }
    geF44m::scale(spun(rock.angles), shown, model.transform);
    model.transform.setPosition(position);
    if (rock.scale < 1.0f)
        rock.scale = std::min(1.0f, rock.scale + kRegrowth);
}

void gaAiRockRotator::throwRock(const gaVehicle& car)
{
    if (!m_ready)
        return;
    Rock& rock = m_rocks[static_cast<std::size_t>(m_readyRock)];
    rock.scale = 0.0f; // regrows from nothing
    auto* thrown = new enEntity;
    thrown->setAI(0, std::make_unique<gaAiRock>(car.entityName, m_throwDirection, rock.angles, rock.spin, m_throwPosition));
}

void gaAiRockRotator::hit()
{
    if (m_hitCooldown > 0)
    {
        --m_hitCooldown; // each report of the same contact uses one up
        return;
    }
    m_hitCooldown = kHitCooldown;
    const std::int32_t before = m_rocksLeft;
    m_rocksLeft = std::max(0, m_rocksLeft - 1);
    // Tests the count before the hit, so the line is logged for the last rock and again for each
    // counted hit at zero.
    if (before <= 1)
        logPrintf("Rotator %08x hit\n", static_cast<unsigned>(m_carIndex));
}
