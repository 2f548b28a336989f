/*
 * Has one Entity tool run for each entry of the tick lists, with the entity's name id as its
 * value.
 */
#include "editor/tools/wsEditToolEntities.h"

#include "editor/tools/wsEditToolEntity.h"
#include "framework/entities/enEntityManager.h"

void wsEditToolEntities::fillChildren()
{
    const enEntityManager& entities = enEntityManager::instance();
    for (int priority = enEntityManager::kTickPriorityCount - 1; priority >= 0; --priority)
    {
        const enEntityLink& list = entities.getTickList(priority);
        // The list is a ring that ends at its own head, so an empty one adds nothing.
        for (const enEntityLink* link = list.getNext(); link != &list; link = link->getNext())
            addChild(wsEditToolEntity::kClassName, link->getOwner()->getName().getId());
    }
}
