/*
 * Keeps the references to an entity on a doubly linked list that starts at its m_firstRef, so that
 * the entity can reach and empty them when it dies.
 */
#include "framework/entities/enEntityRef.h"

#include "framework/entities/enEntity.h"

enEntityRef& enEntityRef::operator=(const enEntityRef& other)
{
    set(other.m_entity);
    return *this;
}

enEntityRef& enEntityRef::operator=(enEntity* entity)
{
    set(entity);
    return *this;
}

void enEntityRef::set(enEntity* entity)
{
    // Also covers self-assignment; the reference keeps its place on the list.
    if (entity == m_entity)
        return;
    unlink();
    m_entity = entity;
    if (entity == nullptr)
        return;
    // unlink left m_previous null, which marks the front of the list.
    m_next = entity->m_firstRef;
    if (m_next != nullptr)
        m_next->m_previous = this;
    entity->m_firstRef = this;
}

void enEntityRef::unlink()
{
    if (m_entity == nullptr)
        return;
    if (m_previous != nullptr)
        m_previous->m_next = m_next;
    else
        m_entity->m_firstRef = m_next;
    if (m_next != nullptr)
        m_next->m_previous = m_previous;
    m_previous = nullptr;
    m_next = nullptr;
}

void enEntityRef::releaseAll(enEntityRef*& head)
{
    while (head != nullptr)
    {
        enEntityRef* ref = head;
        // Step on before m_next is cleared below.
        head = ref->m_next;
        ref->m_entity = nullptr;
        ref->m_previous = nullptr;
        ref->m_next = nullptr;
    }
}
