/*
 * Copies the text position and the unit setting at start, then turns the car's forward speed into
 * a whole number on each update and rewrites the text only when that number changes. The speed
 * dial publishes the position, so its parameters have to be read before this start().
 */
#include "game/race/hud/gaHudAiSpeedCounter.h"

#include "behaviours/ui/enUIText.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float kKilometresPerMetre = 0.001f;
constexpr float kSecondsPerHour = 3600.0f;
constexpr float kMilesPerKilometre = 0.621f;
// Beyond any car: a record's speed past it (or not a number) is shown held.
constexpr float kFastestShown = 99999.0f;
}

std::int32_t gaHudAiSpeedCounter::shownSpeed(float metresPerSecond, bool kph)
{
    // 27.78 metres per second give 100 km/h, or 62 mph after the factor below.
    float speed = metresPerSecond * kKilometresPerMetre * kSecondsPerHour;
    if (!kph)
        speed *= kMilesPerKilometre;
    // std::clamp lets a NaN through, and converting that to an integer is undefined.
    if (std::isnan(speed))
        return 0;
    return static_cast<std::int32_t>(std::nearbyint(std::clamp(speed, -kFastestShown, kFastestShown)));
}

void gaHudAiSpeedCounter::start(enEntity& entity)
{
    applyVisibility(entity);
    m_car = hudCar();
    if (entity.get2d() == nullptr)
        return;
    m_position = gaRaceData::instance().getHudSpeedPosition(getHudNo());
    m_kph = gaRaceData::instance().getSpeedUnits();
}

void gaHudAiSpeedCounter::update(enEntity& entity)
{
    const gaVehicleOutputData* record = outputOf(m_car);
    if (entity.get2d() == nullptr || record == nullptr)
        return;
    const std::int32_t speed = shownSpeed(record->values.forwardSpeed, m_kph);
    // m_shown begins at -1, so the 0 of a standing car is still drawn the first time.
    if (speed == m_shown)
        return;
    m_shown = speed;
    if (enUIText* text = textOf(entity))
    {
        char digits[16];
        // Pads to three digits: 7 becomes "007" and -7 becomes "-007".
        std::snprintf(digits, sizeof digits, "%.3d", speed);
        text->anchor = {m_position.x, m_position.y, 0.0f};
        text->setText(digits);
    }
}
