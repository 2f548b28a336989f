/*
 * Places or hides one 2D part each step from two broker entries, so the code that writes those
 * entries steers the highlight without knowing this entity. update reads both entries afresh and
 * writes nothing back. Of the parameters, only the offset affects what update draws; position and
 * visibility just pass through readParams and writeParams under the same keys.
 */
#include "game/frontend/buttons/gaFrontendPulserAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kPositionKey;
constexpr const char* kOffsetKey = "Offset";
constexpr const char* kVisibleKey = "Visible";
constexpr const char* kVisiblePath = "Frontend/ButtonPulser/Visible";
constexpr const char* kPositionPath = "Frontend/ButtonPulser/Position";
}

gaFrontendPulserAI::gaFrontendPulserAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendPulserAI::create() const
{
    return std::make_unique<gaFrontendPulserAI>();
}

std::unique_ptr<enXmlElement> gaFrontendPulserAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setVector3(kPositionKey, m_position);
    node.setVector3(kOffsetKey, m_offset);
    node.setBool(kVisibleKey, m_visible);
    return element;
}

void gaFrontendPulserAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getVector3(kPositionKey, m_position);
    node.getVector3(kOffsetKey, m_offset);
    node.getBool(kVisibleKey, m_visible);
}

void gaFrontendPulserAI::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (enUIBrokerAccess::instance().editorsOpen() || !part)
        return;
    // Cleared on each update rather than once, so the part still jumps if something sets the flag
    // again between steps.
    part->flags = static_cast<std::uint8_t>(part->flags & ~en2d::kInterpolated);
    enBroker& broker = enBroker::instance();
    const bool visible = broker.getBool(enName(kVisiblePath));
    // The position is left alone while hidden, so the part keeps the place where it was last
    // shown.
    if (visible)
    {
        const geF3v& at = broker.getVector3(enName(kPositionPath));
        part->matrix.setPosition(geF3v(at.x + m_offset.x, at.y + m_offset.y, at.z + m_offset.z));
    }
    part->flags = static_cast<std::uint8_t>(visible ? part->flags | en2d::kVisible : part->flags & ~en2d::kVisible);
}
