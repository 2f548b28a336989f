/*
 * Recolours an entity's 2D part at each update by mixing two parameter colours with a sine of the
 * game clock. readParams supplies the times, the colours and the condition key; update only reads
 * them. As nothing is accumulated, a skipped update loses nothing: when updates resume, the colour
 * jumps to where the clock stands.
 */
#include "game/frontend/pictures/gaFrontendBackgroundFaderAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/sim/enTickCounterList.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/pictures/gaFrontendBrokerFlags.h"

#include <cmath>

namespace
{
constexpr const char* kFadeTimeKey = "Fade Time";
constexpr const char* kFadeOffsetKey = "Fade Offset";
constexpr const char* kStartKey = "Colour Start";
constexpr const char* kEndKey = "Colour End";
constexpr const char* kActiveKey = "Active*";
constexpr float kDefaultFadeTime = 1.0f;
constexpr float kDefaultFadeOffset = 0.0f;
constexpr float kBackgroundFaderTwoPi = 6.2831855f;
}

gaFrontendBackgroundFaderAI::gaFrontendBackgroundFaderAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendBackgroundFaderAI::create() const
{
    return std::make_unique<gaFrontendBackgroundFaderAI>();
}

std::unique_ptr<enXmlElement> gaFrontendBackgroundFaderAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kFadeTimeKey, kDefaultFadeTime);
    node.setFloat(kFadeOffsetKey, kDefaultFadeOffset);
    node.setVector4(kStartKey, m_start);
    node.setVector4(kEndKey, m_end);
    node.setString(kActiveKey, m_activeKey);
    return element;
}

void gaFrontendBackgroundFaderAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kFadeTimeKey, m_fadeTime);
    node.getFloat(kFadeOffsetKey, m_fadeOffset);
    node.getVector4(kStartKey, m_start);
    node.getVector4(kEndKey, m_end);
    node.getString(kActiveKey, m_activeKey);
}

void gaFrontendBackgroundFaderAI::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (enUIBrokerAccess::instance().editorsOpen() || !part)
        return;
    // A key that is unnamed or not yet written doesn't hold the fader back; only a written false
    // does.
    if (gaFrontendBrokerFlags::isDefined(m_activeKey) && !gaFrontendBrokerFlags::isSet(m_activeKey))
        return;
    const float seconds = enTickCounterList::instance().getGameClock().getSeconds();
    // The offset is multiplied by T and divided by it again, so it shifts the phase by whole
    // cycles whatever T is. With T 1, offset 0.25 and 0 seconds, the sine is 1 and the mix 1: the
    // end colour.
    const float mix = (std::sin((m_fadeOffset * m_fadeTime * kBackgroundFaderTwoPi + seconds) / m_fadeTime) + 1.0f) * 0.5f;
    const auto between = [mix](float from, float to) { return from + mix * (to - from); };
    const float alpha = between(m_start.w, m_end.w);
    // Only alpha is capped at 1; the other components may go higher.
    part->colour = geF4v(between(m_start.x, m_end.x), between(m_start.y, m_end.y), between(m_start.z, m_end.z),
                         alpha >= 1.0f ? 1.0f : alpha);
    part->raiseAppearanceRevision();
}
