/*
 * Keeps prototypes of parameter sets for look-up by class name.
 */
#include "core/broker/enXmlDataList.h"

#include <cassert>

enXmlDataList& enXmlDataList::instance()
{
    // Never destroyed, like the broker: prototypes stay valid during exit.
    static enXmlDataList* const registry = new enXmlDataList;
    return *registry;
}

// A second prototype of the same class name is kept, but find goes on returning the first. A null
// one is ignored when asserts are off.
void enXmlDataList::add(std::unique_ptr<enParams> prototype)
{
    assert(prototype != nullptr);
    if (prototype != nullptr)
        m_prototypes.push_back(std::move(prototype));
}

const enParams* enXmlDataList::find(enName className) const
{
    for (const std::unique_ptr<enParams>& prototype : m_prototypes)
    {
        if (prototype->getClassName() == className)
            return prototype.get();
    }
    return nullptr;
}
