/*
 * Passes start and update on to the members in the order they were appended, and resets them first
 * to last on destruction, an order std::vector itself does not promise.
 */
#include "behaviours/scene/aiArray.h"

void aiArray::update(enEntity& entity)
{
    for (const std::unique_ptr<enAI>& member : m_members)
        member->update(entity);
}

void aiArray::start(enEntity& entity)
{
    for (const std::unique_ptr<enAI>& member : m_members)
        member->start(entity);
}

aiArray::~aiArray()
{
    for (std::unique_ptr<enAI>& member : m_members)
        member.reset();
}
