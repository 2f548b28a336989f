/*
 * Turns a broker Int into the picture of a browsing arrow. readParams takes the status key and the
 * arrow type from the element, and each update looks the status up and picks a frame out of the
 * type's group of three. The flash counter is the state carried from one update to the next: the
 * used status refills it, later updates run it down, and while it is above 0 it overrides the idle
 * and usable pictures.
 */
#include "game/frontend/buttons/gaFrontendArrowAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/buttons/gaFrontendButtonLook.h"

namespace
{
constexpr const char* kStatusKey = "Arrow Status*";
constexpr const char* kTypeKey = "Arrow Type";
constexpr std::int32_t kFramesPerType = 3;
constexpr std::int32_t kStatusIdle = 0;
constexpr std::int32_t kStatusUsable = 1;
constexpr std::int32_t kStatusUsed = 2;
}

gaFrontendArrowAI::gaFrontendArrowAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendArrowAI::create() const
{
    return std::make_unique<gaFrontendArrowAI>();
}

std::unique_ptr<enXmlElement> gaFrontendArrowAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kStatusKey, m_statusKey);
    node.setInt(kTypeKey, m_arrowType);
    return element;
}

void gaFrontendArrowAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kStatusKey, m_statusKey);
    node.getInt(kTypeKey, m_arrowType);
}

void gaFrontendArrowAI::update(enEntity& entity)
{
    const en2dGraphicAccess& graphic = en2dGraphicAccess::instance();
    // Returns before the counter is touched, so a flash stands still while editors are open.
    if (enUIBrokerAccess::instance().editorsOpen() || !graphic.hasGraphic(&entity))
        return;
    if (m_statusKey == enName())
    {
        graphic.setVisible(&entity, false);
        return;
    }
    // Counted down before the status is looked at: once a used status has left 5, the following
    // updates see 4, 3, 2 and 1 and still flash, and the one that sees 0 does not.
    if (m_flashCounter > 0)
        --m_flashCounter;
    // Wide: the type comes from the scene.
    const std::int64_t first = std::int64_t{m_arrowType} * kFramesPerType;
    // Type 2 starts at frame 6: idle is 6, usable 7, used 8.
    std::int64_t frame = first;
    bool shown = true;
    switch (enBroker::instance().getInt(m_statusKey))
    {
    case kStatusIdle:
        shown = m_flashCounter > 0;
        frame = shown ? first + 2 : first;
        break;
    case kStatusUsable: frame = m_flashCounter > 0 ? first + 2 : first + 1; break;
    case kStatusUsed:
        m_flashCounter = kFlashSteps;
        frame = first + 2;
        break;
    default: shown = false; break;
    }
    graphic.setVisible(&entity, shown);
    if (enUITextButtonAI* face = gaFrontendButtonLook::textButton(entity))
        face->setImageIndex(static_cast<std::int32_t>(frame));
}
