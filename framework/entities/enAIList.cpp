/*
 * Makes behaviours from registered prototypes, so that callers need only a class name. Both
 * create() and createInSlot() rest on find(), so a class must be registered before either can make
 * it.
 */
#include "framework/entities/enAIList.h"

#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"
#include "framework/entities/enEntity.h"

#include <cassert>

enAIList& enAIList::instance()
{
    static enAIList* list = new enAIList;
    return *list;
}

void enAIList::registerPrototype(std::unique_ptr<enAI> prototype)
{
    assert(prototype);
    if (prototype)
        m_prototypes.push_back(std::move(prototype));
}

std::unique_ptr<enAI> enAIList::create(enName className) const
{
    const enAI* prototype = find(className);
    return prototype ? prototype->create() : nullptr;
}

const enAI* enAIList::find(enName className) const
{
    for (const std::unique_ptr<enAI>& prototype : m_prototypes)
    {
        if (prototype->getClassName() == className)
            return prototype.get();
    }
    return nullptr;
}

bool enAIList::createInSlot(enEntity& entity, int slot, enName className, const enXmlElement* params) const
{
    std::unique_ptr<enAI> behaviour = create(className);
    if (!behaviour)
        return false;
    // Parameters are read before setAI(), which calls start(), so start() already sees them.
    // Without an element the defaults from create() stay.
    if (params != nullptr)
        behaviour->readParams(&entity, *params);
    entity.setAI(slot, std::move(behaviour));
    return true;
}

void enAIList::clear()
{
    m_prototypes.clear();
}

void enAIList::dump() const
{
    logPrintf("enAIList(size %d capacity %d)\n", getCount(), getCapacity());
    const enLogBlock block;
    for (const std::unique_ptr<enAI>& prototype : m_prototypes)
    {
        // A name may have no text, and a null pointer must not reach the %s.
        const char* name = prototype->getClassName().getText();
        logPrintf("Name [%s]\n", name != nullptr ? name : "");
    }
}
