/*
 * Shared ground for the HUD widgets: it stores the HUD number, resolves it to a car and a
 * visibility through the race data, and offers helpers for broker paths, time texts, sounds, fades
 * and 2D transforms. Reading and writing of parameters runs through here, with writeOwn() and
 * readOwn() as the hooks for a subclass's own values.
 */
#include "game/race/hud/gaHudWidget.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/playback/enSoundManager.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/data/gaShownNumber.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr const char* kSfxVolumeKey = "Sound/SFX/Volume";
constexpr float kHudVolumeScale = 0.6f;
constexpr float kHudPitch = 0.0f;
constexpr float kMinutesPerSecond = 0.016666668f;
constexpr std::int32_t kSecondsPerMinute = 60;
constexpr std::int32_t kHundredths = 100;
}

std::unique_ptr<enXmlElement> gaHudWidget::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    node.setInt(kHudNoKey, m_hudNo);
    writeOwn(node);
    return element;
}

void gaHudWidget::readParams(enEntity* entity, const enXmlElement& params)
{
    const enParamNode node(&params);
    // The HUD number is read before readOwn(), because a subclass may call hudCar() there, as
    // gaHudTimeDiffsAi does.
    node.getInt(kHudNoKey, m_hudNo);
    readOwn(entity, node);
}

std::string gaHudWidget::timeText(float shown)
{
    // A time read from a damaged file must not overflow the conversions.
    const float seconds = gaShownNumber::seconds(shown);
    // The factor is a touch over 1/60, so an exact 60 s gives 1 minute and does not truncate to 0.
    // The parts are cut, not rounded: 83.5 s becomes "01:23:50".
    const auto minutes = static_cast<std::int32_t>(seconds * kMinutesPerSecond);
    const std::int32_t wholeSeconds = static_cast<std::int32_t>(seconds) % kSecondsPerMinute;
    const std::int32_t hundredths = static_cast<std::int32_t>(seconds * static_cast<float>(kHundredths)) % kHundredths;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2d:%.2d:%.2d", minutes, wholeSeconds, hundredths);
    return buffer;
}

std::string gaHudWidget::recordText(float seconds)
{
    // The stores keep 600 s where no time was ever set: not a time to show.
    if (!(seconds < gaProgress::kNoBestTime))
        return kNoTimeText;
    return timeText(seconds);
}

void gaHudWidget::playSound(enName sound)
{
    // The setting is read on each call, so a changed volume applies from the next sound. A setting
    // of 0.5 plays at 0.3.
    const float volume = enBroker::instance().getFloat(enName(kSfxVolumeKey)) * kHudVolumeScale;
    enSoundManager::instance().playSoundScaled(sound, volume, kHudPitch);
}

enName gaHudWidget::indexedPath(const char* pattern, std::int32_t index)
{
    char buffer[128];
    // The pattern is a printf format and must hold exactly one %d: "Race/Car%d/Rank" with 2 gives
    // "Race/Car2/Rank". Results beyond 127 characters are cut off.
    std::snprintf(buffer, sizeof buffer, pattern, index);
    return enName(buffer);
}

enName gaHudWidget::indexedPath(const char* pattern, std::int32_t first, std::int32_t second)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, first, second);
    return enName(buffer);
}

gaVehicleOutputData* gaHudWidget::outputOf(std::int32_t car)
{
    return gaVehicleOutputBroker::find(indexedPath("Car%d", car));
}

enUIText* gaHudWidget::textOf(enEntity& entity)
{
    // Null when the slot's AI is not an enUIText, so callers have to test the result.
    return dynamic_cast<enUIText*>(entity.getAI(kTextSlot));
}

bool gaHudWidget::applyVisibility(enEntity& entity) const
{
    if (gaRaceData::instance().getHudVisable(m_hudNo))
        return true;
    // Killing the entity does not end the caller's start(); callers that ignore the result go on
    // setting up.
    entity.kill();
    return false;
}

std::int32_t gaHudWidget::hudCar() const
{
    return gaRaceData::instance().getHudPlayerId(m_hudNo);
}

void gaHudWidget::setTurn(en2d& part, float cosine, float sine, const geF3v& position)
{
    geF44m& m = part.matrix;
    // Starts from identity, so any earlier scale or turn of the part is lost. Cosine and sine must
    // belong to the same angle, or the part is scaled as well.
    m = geF44m::identity;
    m.m[0][0] = cosine;
    m.m[0][1] = -sine;
    m.m[1][0] = sine;
    m.m[1][1] = cosine;
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    m.m[3][3] = 1.0f;
}

void gaHudWidget::raiseShownAlpha(bool& showing, float& alpha, float step)
{
    // The first call after hiding leaves alpha as it is and only marks the text as showing. With
    // alpha 0 and a step of 0.04, successive calls give 0, 0.04 and 0.08. The caller has to clear
    // showing when it hides the text.
    if (showing)
        alpha = std::min(alpha + step, 1.0f);
    showing = true;
}
