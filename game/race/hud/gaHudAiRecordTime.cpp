/*
 * Formats the broker's best time through recordText() once at start; this class overrides no
 * update(), so later changes are not followed.
 */
#include "game/race/hud/gaHudAiRecordTime.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kBestTimeKey = "Race/BestTime";
}

void gaHudAiRecordTime::start(enEntity& entity)
{
    const float best = enBroker::instance().getFloat(enName(kBestTimeKey));
    if (enUIText* text = textOf(entity))
        text->setText(recordText(best).c_str());
}
