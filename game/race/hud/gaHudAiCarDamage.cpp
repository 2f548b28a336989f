/*
 * Colours five lamp entities by the damage of one car. Starting the widget fixes the car number
 * and builds the lamp names from it; each update then reads the car's output record, reduces it to
 * five damages and colours the lamps found under those names. The name patterns, the damages and
 * the stored names share one index, so their order must agree.
 */
#include "game/race/hud/gaHudAiCarDamage.h"

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>

namespace
{
// Lamp order: steering, engine, suspension, gear, tyres.
constexpr std::array<const char*, gaHudAiCarDamage::kLampCount> kLampPatterns{
    "Car%d_Damage_Steering", "Car%d_Damage_Engine", "Car%d_Damage_Suspension", "Car%d_Damage_Gear",
    "Car%d_Damage_Tyres"};
constexpr float kWhiteHealth = 0.75f;
constexpr float kGreenHealth = 0.5f;
constexpr float kYellowHealth = 0.25f;

std::array<float, gaHudAiCarDamage::kLampCount> damagesOf(const gaVehicleOutputData& record)
{
    // Negative wheel damage counts as none.
    float suspension = 0.0f;
    float tyres = 0.0f;
    for (const gaWheelOutputValues& wheel : record.wheels)
    {
        // The worst wheel decides: wheels at 0.1 and 0.6 light the lamp for 0.6.
        suspension = std::max(suspension, wheel.suspensionDamage);
        tyres = std::max(tyres, wheel.tyreDamage);
    }
    return {record.values.steeringDamage, record.values.engineDamage, suspension, record.values.gearDamage, tyres};
}
}

geF4v gaHudAiCarDamage::colourOf(float damage)
{
    // Damage 0.3 leaves health 0.7, which is green; exactly 0.25 is still white.
    const float health = 1.0f - std::clamp(damage, 0.0f, 1.0f);
    if (health >= kWhiteHealth)
        return {1.0f, 1.0f, 1.0f, 1.0f};
    if (health >= kGreenHealth)
        return {0.0f, 1.0f, 0.0f, 1.0f};
    if (health >= kYellowHealth)
        return {1.0f, 1.0f, 0.0f, 1.0f};
    // Black is left for damage of 1 or more.
    if (health > 0.0f)
        return {1.0f, 0.0f, 0.0f, 1.0f};
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

void gaHudAiCarDamage::start(enEntity& entity)
{
    applyVisibility(entity);
    m_car = hudCar();
    for (int i = 0; i < kLampCount; ++i)
        m_lamps[static_cast<std::size_t>(i)] = indexedPath(kLampPatterns[static_cast<std::size_t>(i)], m_car);
}

void gaHudAiCarDamage::update(enEntity& entity)
{
    const gaVehicleOutputData* record = outputOf(m_car);
    if (entity.get2d() == nullptr || record == nullptr)
        return;
    const std::array<float, kLampCount> damages = damagesOf(*record);
    for (std::size_t i = 0; i < m_lamps.size(); ++i)
    {
        enEntity* lamp = enEntityManager::instance().findEntity(m_lamps[i]);
        en2d* part = lamp != nullptr ? lamp->get2d() : nullptr;
        // A layout may leave out a lamp; the others are still coloured.
        if (part == nullptr)
            continue;
        part->colour = colourOf(damages[i]);
        part->raiseAppearanceRevision();
    }
}
