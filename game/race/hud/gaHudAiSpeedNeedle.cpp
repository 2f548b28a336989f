/*
 * Copies the pivot, the two end angles and the top of the counter from the HUD's record at start,
 * then on each update turns the car's rev fraction into an angle and rotates the part about the
 * pivot. The speed dial has to publish those values before start().
 */
#include "game/race/hud/gaHudAiSpeedNeedle.h"

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <cmath>

namespace
{
constexpr float kRpmPerRadianPerSecond = 9.549297f;
constexpr float kFallbackScale = 1000.0f;
constexpr float kMinScale = 1.0f;
constexpr float kRevsLift = 0.075f;
constexpr float kRevsSpan = 0.9302326f;
constexpr float kRevsEpsilon = 1.1920929e-7f;
}

float gaHudAiSpeedNeedle::scaleOf(const gaVehicleOutputData& record)
{
    // The limit comes in radians per second: 800 gives about 7639 revolutions per minute.
    const float scale = record.values.revLimit * kRpmPerRadianPerSecond;
    return scale < kMinScale ? kFallbackScale : scale;
}

void gaHudAiSpeedNeedle::start(enEntity& entity)
{
    applyVisibility(entity);
    m_car = hudCar();
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t hud = getHudNo();
    const geF2v centre = race.getHudNeedlePosition(hud);
    m_centre = {centre.x, centre.y, 0.0f};
    m_minAngle = race.getHudNeedleMinAngle(hud);
    m_maxAngle = race.getHudNeedleMaxAngle(hud);
    m_maxRevs = race.getHudNeedleMaxRevs(hud);
    if (const gaVehicleOutputData* record = outputOf(m_car))
    {
        m_scale = scaleOf(*record);
        m_hasScale = true;
    }
}

void gaHudAiSpeedNeedle::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    const gaVehicleOutputData* record = outputOf(m_car);
    if (part == nullptr || record == nullptr)
        return;
    if (!m_hasScale)
    {
        m_scale = scaleOf(*record);
        m_hasScale = true;
    }
    // The sweep is in revolutions per minute. The lift and the span cancel at the top, as 1.075 *
    // 0.9302326 is 1, so a fraction of 1 gives the full scale, while a fraction of 0 still gives
    // about 7 percent of it.
    const float sweep = (record->values.revFraction + kRevsLift) * kRevsSpan * m_scale;
    // The epsilon keeps a counter maximum of 0 from dividing by zero; at 8000 it vanishes in
    // rounding.
    const float angle = m_minAngle + sweep * (m_maxAngle - m_minAngle) / (m_maxRevs + kRevsEpsilon);
    setTurn(*part, std::cos(angle), std::sin(angle), m_centre);
}
