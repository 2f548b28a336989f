/*
 * Puts the unit text at the position of its own 2D part and picks variant 1 or 0 of text 201 by
 * the race data's unit setting. This happens once in start(), so a later change of the setting is
 * not followed.
 */
#include "game/race/hud/gaHudAiSpeedText.h"

#include "behaviours/ui/enUIText.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"

namespace
{
constexpr std::int32_t kUnitText = 201;
constexpr std::int32_t kKphVariant = 1;
constexpr std::int32_t kMphVariant = 0;
}

void gaHudAiSpeedText::start(enEntity& entity)
{
    applyVisibility(entity);
    const en2d* part = entity.get2d();
    if (part == nullptr)
        return;
    const bool kph = gaRaceData::instance().getSpeedUnits();
    if (enUIText* text = textOf(entity))
    {
        text->anchor = {part->matrix.m[3][0], part->matrix.m[3][1], 0.0f};
        text->setTextNoAndIndex(kUnitText, kph ? kKphVariant : kMphVariant);
    }
}
