/*
 * Rebuilds a segmented bar from a broker value on every update. The part's runs are cleared first,
 * then the background code and one positioned code per segment are appended, so no segments pile
 * up and a lower value shortens the bar at once. A value of 0 or less leaves just the background.
 */
#include "behaviours/ui/enUIGradientBoxAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kValueKey = "Value*";
constexpr const char* kFirstOffsetKey = "Initial X Offset";
constexpr const char* kXOffsetKey = "X Offset";
constexpr const char* kYOffsetKey = "Y Offset";
constexpr const char* kUIGradientBoxAISpacingKey = "X Spacing";
}

enUIGradientBoxAI::enUIGradientBoxAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUIGradientBoxAI::create() const
{
    return std::make_unique<enUIGradientBoxAI>();
}

std::unique_ptr<enXmlElement> enUIGradientBoxAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kValueKey, m_valueKey);
    node.setInt(kFirstOffsetKey, m_firstOffset);
    node.setInt(kXOffsetKey, m_xOffset);
    node.setInt(kYOffsetKey, m_yOffset);
    node.setInt(kUIGradientBoxAISpacingKey, m_spacing);
    return element;
}

void enUIGradientBoxAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kValueKey, m_valueKey);
    node.getInt(kFirstOffsetKey, m_firstOffset);
    node.getInt(kXOffsetKey, m_xOffset);
    node.getInt(kYOffsetKey, m_yOffset);
    node.getInt(kUIGradientBoxAISpacingKey, m_spacing);
}

void enUIGradientBoxAI::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    part->clearText();
    part->appendCode(0);
    const std::int32_t segments = enBroker::instance().getInt(m_valueKey);
    for (std::int32_t i = 0; i < segments; ++i)
    {
        std::int32_t width = 0;
        std::int32_t unused = 0;
        en2dGraphicAccess::instance().frameSize(&entity, i + 1, width, unused);
        // The spacing counts in segment widths, and the first offset moves every segment but the
        // first. With width 10, spacing 2, first offset 5 and x offset 100, the segments lie at
        // 120, 135 and 145. Each position uses the segment's own width, not the sum of those
        // before it.
        const std::int32_t x = width * (i + m_spacing) + (i > 0 ? m_firstOffset : 0) + m_xOffset;
        part->setRunPosition(static_cast<float>(x), static_cast<float>(m_yOffset), 0.0f);
        part->appendCode(static_cast<std::uint16_t>(i + 1));
    }
}
