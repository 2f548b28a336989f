/*
 * Clears one entity group through the entity manager and saves the group number as its parameter.
 */
#include "behaviours/scene/aiKillEntityGroup.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntityManager.h"

namespace
{
constexpr const char* kGroupKey = "Group";
}

std::unique_ptr<enXmlElement> aiKillEntityGroup::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    // The temporary node writes through a raw pointer; the element stays owned here until it is
    // returned.
    enParamNode(element.get()).setInt(kGroupKey, group);
    return element;
}

void aiKillEntityGroup::readParams(enEntity*, const enXmlElement& params)
{
    enParamNode(&params).getInt(kGroupKey, group);
}

void aiKillEntityGroup::update(enEntity&)
{
    enEntityManager::instance().killGroup(group);
}
