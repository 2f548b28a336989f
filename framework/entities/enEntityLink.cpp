/*
 * Splices nodes without null tests, since even an unlinked node has itself as neighbour.
 */
#include "framework/entities/enEntityLink.h"

void enEntityLink::unlink()
{
    m_previous->m_next = m_next;
    m_next->m_previous = m_previous;
    m_next = this;
    m_previous = this;
}

void enEntityLink::insertBefore(enEntityLink& position)
{
    if (&position == this)
        return;
    // Must precede the reads below: if this node already stands before position, unlinking it
    // changes position.m_previous.
    unlink();
    m_next = &position;
    m_previous = position.m_previous;
    m_previous->m_next = this;
    position.m_previous = this;
}

void enEntityLink::insertAfter(enEntityLink& position)
{
    if (&position == this)
        return;
    unlink();
    m_previous = &position;
    m_next = position.m_next;
    m_next->m_previous = this;
    position.m_next = this;
}
