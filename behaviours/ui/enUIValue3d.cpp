/*
 * Puts a model chosen by a broker index from a broker list on the entity's 3D part and scales it.
 * The choice and the scale are applied again in each update, so new broker values or parameters
 * show without any notice to this class.
 */
#include "behaviours/ui/enUIValue3d.h"

#include "behaviours/ui/enUIListPick.h"
#include "behaviours/ui/enUIMatrix.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kUIValue3dIndexKey = "Index*";
constexpr const char* kUIValue3dListKey = "List*";
constexpr const char* kUIValue3dScaleKey = "Scale";
}

enUIValue3d::enUIValue3d() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUIValue3d::create() const
{
    return std::make_unique<enUIValue3d>();
}

std::unique_ptr<enXmlElement> enUIValue3d::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kUIValue3dIndexKey, m_indexKey);
    node.setString(kUIValue3dListKey, m_listKey);
    node.setFloat(kUIValue3dScaleKey, m_scale);
    return element;
}

void enUIValue3d::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kUIValue3dIndexKey, m_indexKey);
    node.getString(kUIValue3dListKey, m_listKey);
    node.getFloat(kUIValue3dScaleKey, m_scale);
}

void enUIValue3d::update(enEntity& entity)
{
    // The value stands where the menu puts it, in or out of the camera's view.
    entity.get3d().cullingMode = 1;
    enName model;
    // A failed pick keeps the previous model and transform, but the culling mode above is already
    // set by then.
    if (!enUIListPick::pick(m_listKey, m_indexKey, model))
        return;
    en3d& part = entity.get3d();
    part.setModelName(model);
    // Written after every successful pick, so a scale read later by readParams takes effect at the
    // next one.
    enUIMatrix::setUniformScale(part.transform, m_scale);
}
