/*
 * Enables or disables a button on the same entity according to up to three broker conditions.
 * readParams names the conditions, how they combine and the slot of the button; start and update
 * both go through apply, which works out unlocked and hands the result to the button. The result
 * is worked out afresh each time, so a condition that changes back locks the button again.
 */
#include "game/frontend/pictures/gaFrontendButtonUnlockerAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/buttons/gaFrontendXYButtonAI.h"
#include "game/frontend/pictures/gaFrontendBrokerFlags.h"

namespace
{
constexpr const char* kUnlock1Key = "Unlock 1*";
constexpr const char* kUnlock2Key = "Unlock 2*";
constexpr const char* kUnlock3Key = "Unlock 3*";
constexpr const char* kOneOrTwoKey = "1 OR 2";
constexpr const char* kThenOrThreeKey = "1?2 OR 3";
constexpr const char* kControlKey = "Control AI ID";
}

gaFrontendButtonUnlockerAI::gaFrontendButtonUnlockerAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendButtonUnlockerAI::create() const
{
    return std::make_unique<gaFrontendButtonUnlockerAI>();
}

std::unique_ptr<enXmlElement> gaFrontendButtonUnlockerAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kUnlock1Key, m_unlock1);
    node.setString(kUnlock2Key, m_unlock2);
    node.setString(kUnlock3Key, m_unlock3);
    node.setBool(kOneOrTwoKey, m_oneOrTwo);
    node.setBool(kThenOrThreeKey, m_thenOrThree);
    node.setInt(kControlKey, m_controlSlot);
    return element;
}

void gaFrontendButtonUnlockerAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kUnlock1Key, m_unlock1);
    node.getString(kUnlock2Key, m_unlock2);
    node.getString(kUnlock3Key, m_unlock3);
    node.getBool(kOneOrTwoKey, m_oneOrTwo);
    node.getBool(kThenOrThreeKey, m_thenOrThree);
    node.getInt(kControlKey, m_controlSlot);
}

void gaFrontendButtonUnlockerAI::start(enEntity& entity)
{
    // Gives the button its state before the first update, even while editors are open.
    apply(entity);
}

void gaFrontendButtonUnlockerAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    apply(entity);
}

bool gaFrontendButtonUnlockerAI::unlocked() const
{
    using Flags = gaFrontendBrokerFlags;
    // Conditions count in order: without the first, the answer is false whatever the others say,
    // and without the second, the third is not looked at.
    if (!Flags::isDefined(m_unlock1))
        return false;
    const bool first = Flags::isSet(m_unlock1);
    if (!Flags::isDefined(m_unlock2))
        return first;
    const bool second = Flags::isSet(m_unlock2);
    const bool both = m_oneOrTwo ? (first || second) : (first && second);
    if (!Flags::isDefined(m_unlock3))
        return both;
    const bool third = Flags::isSet(m_unlock3);
    // With first false, second true and third true, "1 OR 2" off and "1?2 OR 3" on, both is false
    // and the result true.
    return m_thenOrThree ? (both || third) : (both && third);
}

void gaFrontendButtonUnlockerAI::apply(enEntity& entity) const
{
    // Slots outside 0 to 3 and empty slots answer none.
    enAI* control = entity.getAI(m_controlSlot);
    // A null control fails all three casts, so nothing happens; so does an AI of another type.
    if (auto* standard = dynamic_cast<gaFrontendStandardButtonAI*>(control))
        standard->setEnabled(unlocked());
    else if (auto* cell = dynamic_cast<gaFrontendXYButtonAI*>(control))
        cell->setEnabled(unlocked());
    else if (auto* multistate = dynamic_cast<gaFrontendMultistateAI*>(control))
        multistate->setEnabled(unlocked());
}
