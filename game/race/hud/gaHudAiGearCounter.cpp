/*
 * Shows the car's gear as an indexed text, placed at the position the race data gives for this
 * HUD, and touches the text only when the gear changes.
 */
#include "game/race/hud/gaHudAiGearCounter.h"

#include "behaviours/ui/enUIText.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

namespace
{
constexpr std::int32_t kGearText = 200;
}

void gaHudAiGearCounter::start(enEntity& entity)
{
    applyVisibility(entity);
    m_car = hudCar();
    m_position = gaRaceData::instance().getHudGearPosition(getHudNo());
    // Nothing is written until the gear first differs from 0.
    m_lastGear = 0;
}

void gaHudAiGearCounter::update(enEntity& entity)
{
    const gaVehicleOutputData* record = outputOf(m_car);
    enUIText* text = textOf(entity);
    if (entity.get2d() == nullptr || record == nullptr || text == nullptr)
        return;
    if (record->values.gear == m_lastGear)
        return;
    m_lastGear = record->values.gear;
    text->anchor = {m_position.x, m_position.y, 0.0f};
    text->setTextNoAndIndex(kGearText, m_lastGear);
}
