/*
 * Mirrors a broker Int as a single character code in the entity's 2D part. Both readParams and
 * update go through refresh, which compares the Int with the last one handled and hands a changed
 * one to showFrame. Only update holds back while editors are open.
 */
#include "behaviours/ui/enUIMultiImageAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kImageKey = "Image*";
}

enUIMultiImageAI::enUIMultiImageAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUIMultiImageAI::create() const
{
    return std::make_unique<enUIMultiImageAI>();
}

std::unique_ptr<enXmlElement> enUIMultiImageAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode(element.get()).setString(kImageKey, m_imageKey);
    return element;
}

void enUIMultiImageAI::readParams(enEntity* entity, const enXmlElement& params)
{
    enParamNode(&params).getString(kImageKey, m_imageKey);
    if (entity)
        refresh(*entity);
}

void enUIMultiImageAI::update(enEntity& entity)
{
    if (!enUIBrokerAccess::instance().editorsOpen())
        refresh(entity);
}

void enUIMultiImageAI::showFrame(enEntity& entity, std::int32_t frame)
{
    if (en2d* part = entity.get2d())
    {
        // Codes are appended, so without the clearing the previous frame would stay beside the new
        // one.
        part->clearText();
        // The code has 16 bits: frame 65537 would show code 1.
        part->appendCode(static_cast<std::uint16_t>(frame));
    }
}

void enUIMultiImageAI::refresh(enEntity& entity)
{
    const std::int32_t frame = enBroker::instance().getInt(m_imageKey);
    // The starting value of -1 means a broker value of -1 at first draws nothing.
    if (frame == m_lastFrame)
        return;
    m_lastFrame = frame;
    showFrame(entity, frame);
}
