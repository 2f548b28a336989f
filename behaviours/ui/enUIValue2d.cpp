/*
 * Shows one picture chosen by a broker index from a broker list. The choice is made anew in each
 * update that finds a 2D part, so a changed index or list needs no notice to this class.
 */
#include "behaviours/ui/enUIValue2d.h"

#include "behaviours/ui/enUIListPick.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kUIValue2dIndexKey = "Index*";
constexpr const char* kUIValue2dListKey = "List*";
}

enUIValue2d::enUIValue2d() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUIValue2d::create() const
{
    return std::make_unique<enUIValue2d>();
}

std::unique_ptr<enXmlElement> enUIValue2d::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kUIValue2dIndexKey, m_indexKey);
    node.setString(kUIValue2dListKey, m_listKey);
    return element;
}

void enUIValue2d::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kUIValue2dIndexKey, m_indexKey);
    node.getString(kUIValue2dListKey, m_listKey);
}

void enUIValue2d::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    // Cleared ahead of the pick, so a failed pick leaves the part empty and not with the previous
    // picture.
    part->clearText();
    enName bank;
    if (!enUIListPick::pick(m_listKey, m_indexKey, bank))
        return;
    // The bank goes first, because code 0 stands for a frame within it.
    part->setRunImageBank(bank);
    part->appendCode(0);
}
