/*
 * Turns two saved flags into a shadow record on the entity's 3D part. It has no update: the work
 * is done while the parameters are read.
 */
#include "behaviours/scene/aiShadowBoot.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kCastsKey = "Casts shadows";
constexpr const char* kReceivesKey = "Receives shadows";
}

std::unique_ptr<enXmlElement> aiShadowBoot::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kCastsKey, castsShadows);
    node.setBool(kReceivesKey, receivesShadows);
    return element;
}

void aiShadowBoot::readParams(enEntity* entity, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getBool(kCastsKey, castsShadows);
    node.getBool(kReceivesKey, receivesShadows);
    // Attaching has to follow both reads, since the record copies the flags as they stand. Without
    // an entity they are only stored.
    if (entity)
        attach(*entity);
}

void aiShadowBoot::attach(enEntity& entity) const
{
    en3d& part = entity.get3d();
    // An existing record wins, so changing the flags later does not alter a part that already has
    // one.
    if (part.getShadow())
        return;
    auto shadow = std::make_unique<en3d::ShadowRecord>();
    shadow->casts = castsShadows ? 1u : 0u;
    shadow->receives = receivesShadows ? 1u : 0u;
    part.setShadow(std::move(shadow));
}
