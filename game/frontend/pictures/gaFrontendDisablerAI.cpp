/*
 * Shows one of two picture codes on its entity's 2D part, depending on whether any of its broker
 * flags is set. start() draws without comparing; after that update() polls the flags and redraws
 * only when the result differs from m_state, the result last drawn. Polling rests while the
 * editors are open.
 */
#include "game/frontend/pictures/gaFrontendDisablerAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/pictures/gaFrontendBrokerFlags.h"

namespace
{
constexpr const char* kFlagKeys[gaFrontendDisablerAI::kFlagCount] = {"Broker Value1*", "Broker Value2*",
                                                                     "Broker Value3*"};
constexpr const char* kTrueKey = "True Value";
constexpr const char* kFalseKey = "False Value";
}

gaFrontendDisablerAI::gaFrontendDisablerAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendDisablerAI::create() const
{
    return std::make_unique<gaFrontendDisablerAI>();
}

std::unique_ptr<enXmlElement> gaFrontendDisablerAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    for (int i = 0; i < kFlagCount; ++i)
        node.setString(kFlagKeys[i], m_flags[i]);
    node.setInt(kTrueKey, m_trueCode);
    node.setInt(kFalseKey, m_falseCode);
    return element;
}

void gaFrontendDisablerAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    for (int i = 0; i < kFlagCount; ++i)
        node.getString(kFlagKeys[i], m_flags[i]);
    node.getInt(kTrueKey, m_trueCode);
    node.getInt(kFalseKey, m_falseCode);
}

// The first draw can't be left to update(): with no flag set, anySet() equals the initial m_state
// of false, and the False Value code would not appear.
void gaFrontendDisablerAI::start(enEntity& entity)
{
    apply(entity);
}

void gaFrontendDisablerAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    if (anySet() != m_state)
        apply(entity);
}

bool gaFrontendDisablerAI::anySet() const
{
    bool any = false;
    for (const enName& flag : m_flags)
        any = any || gaFrontendBrokerFlags::isSet(flag);
    return any;
}

void gaFrontendDisablerAI::apply(enEntity& entity)
{
    en2d* part = entity.get2d();
    // Leaves m_state as it was, since nothing was drawn.
    if (!part)
        return;
    m_state = anySet();
    // appendCode adds to what the part already holds, so without clearing, a change from 3 to 7
    // would show both codes.
    part->clearText();
    // A code is a frame of the part's bank, an unsigned 16-bit number.
    part->appendCode(static_cast<std::uint16_t>(m_state ? m_trueCode : m_falseCode));
}
