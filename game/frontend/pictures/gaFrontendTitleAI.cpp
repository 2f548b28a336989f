/*
 * Shows or hides its entity by comparing a broker Int with the picture's own id. apply() does the
 * work for both callers: readParams() for the first result, then update() in each step while no
 * editor is open. It only reads the Int, so titles sharing a key exclude each other as long as
 * their ids differ.
 */
#include "game/frontend/pictures/gaFrontendTitleAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

namespace
{
constexpr const char* kImageKey = "Image*";
constexpr const char* kImageIdKey = "Image ID";
}

gaFrontendTitleAI::gaFrontendTitleAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendTitleAI::create() const
{
    return std::make_unique<gaFrontendTitleAI>();
}

std::unique_ptr<enXmlElement> gaFrontendTitleAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kImageKey, m_imageKey);
    node.setInt(kImageIdKey, m_imageId);
    return element;
}

void gaFrontendTitleAI::readParams(enEntity* entity, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kImageKey, m_imageKey);
    node.getInt(kImageIdKey, m_imageId);
    // Without an entity the parameters are only stored; the next update() applies them.
    if (entity)
        apply(*entity);
}

void gaFrontendTitleAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    apply(entity);
}

void gaFrontendTitleAI::apply(enEntity& entity) const
{
    // No key reads as an Int never written: 0.
    const std::int32_t shown = m_imageKey == enName() ? 0 : enBroker::instance().getInt(m_imageKey);
    en2dGraphicAccess::instance().setVisible(&entity, shown == m_imageId);
}
