/*
 * Writes the manager's lists to the debug log as nested blocks: killed entities first, then those
 * waiting on the make list, then the tick lists that hold something, from the highest priority
 * down. Each walk follows the links from the head until the head comes round again and hands the
 * owners to dumpEntity. Nothing is changed on the way.
 */
#include "framework/entities/enEntityManager.h"

#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"

namespace
{
// Truncated toward zero; a position no int can hold (or NaN) shows as 0.
int truncated(float value)
{
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    // Converting an out-of-range float to int is undefined, so the range is tested first; NaN
    // fails both comparisons. -3.7 gives -3.
    return value > -kLimit && value < kLimit ? static_cast<int>(value) : 0;
}

// Each entity of a list, with an empty line after it when asked.
template <class Dump>
void dumpList(const char* title, const enEntityLink& head, bool spaced, Dump dumpEntity)
{
    logPrintf("%s\n", title);
    const enLogBlock block;
    for (const enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
    {
        dumpEntity(*link->getOwner());
        if (spaced)
            logPrintf("\n");
    }
}
}

void enEntityManager::dumpEntity(const enEntity& entity)
{
    const en3d& part3d = entity.get3d();
    const geF3v position = part3d.transform.position();
    const enAnimState* animation = part3d.getAnimation();
    // No line end here: the flags below finish the same line.
    logPrintf("[%p] Name [%s] Model [%s] Group [%d] Pos [%d %d %d] Animation [%s - %.2f]",
              static_cast<const void*>(&entity), entity.getName().textOrEmpty(), part3d.getModelName().textOrEmpty(),
              entity.getGroup(), truncated(position.x), truncated(position.y), truncated(position.z), animation != nullptr ? "Yes" : "No",
              animation != nullptr ? animation->current.time : 0.0f);
    // A flag that is off prints nothing, so a killed entity whose 3D part is visible may show just
    // [KV].
    logPrintf(" Flags [%s%s%s%s]\n", entity.getHitMask() != 0 ? "H" : "", entity.isKilled() ? "K" : "",
              (entity.getFlags() & enEntity::kShownS) != 0 ? "S" : "", (part3d.flags & en3d::kVisible) != 0 ? "V" : "");
    for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
    {
        if (const enAI* behaviour = entity.getAI(slot))
            logPrintf("  AI[%d] Name [%s]\n", slot, behaviour->getClassName().textOrEmpty());
    }
}

void enEntityManager::dump() const
{
    logPrintf("enEntityManager\n");
    const enLogBlock block;
    dumpList("KillList", m_killList, true, dumpEntity);
    dumpList("MakeList", m_makeList, true, dumpEntity);
    logPrintf("TickList\n");
    const enLogBlock ticks;
    // Killing links an entity to the kill list by its sorter link, not its tick link, so it can
    // appear here as well, marked K.
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        const enEntityLink& list = m_tickLists[priority];
        if (list.isEmpty())
            continue;
        logPrintf("Tick Priority(%d)\n", priority);
        const enLogBlock priorityBlock;
        for (const enEntityLink* link = list.getNext(); link != &list; link = link->getNext())
            dumpEntity(*link->getOwner());
    }
}
