/*
 * Keeps the live counters in a doubly linked list in the order they joined, so leaving from any
 * place needs no search, and tick walks from the head.
 */
#include "core/sim/enTickCounterList.h"

enTickCounterList& enTickCounterList::instance()
{
    // Never deleted, so a counter destroyed during program exit can still unlink itself.
    static enTickCounterList* list = new enTickCounterList;
    return *list;
}

enTickCounterList::enTickCounterList() : m_gameClock(*this), m_sceneClock(*this) {}

void enTickCounterList::tick()
{
    for (enTickCounter* counter = m_head; counter; counter = counter->m_next)
        counter->tick();
}

void enTickCounterList::resetAll()
{
    // Counters other than these two keep their counts.
    m_gameClock.reset();
    m_sceneClock.reset();
}

void enTickCounterList::link(enTickCounter* counter)
{
    counter->m_previous = m_tail;
    counter->m_next = nullptr;
    if (m_tail)
        m_tail->m_next = counter;
    else
        m_head = counter;
    m_tail = counter;
}

void enTickCounterList::unlink(enTickCounter* counter)
{
    // A missing neighbour means the counter was at that end, so the head or tail moves instead.
    if (counter->m_previous)
        counter->m_previous->m_next = counter->m_next;
    else
        m_head = counter->m_next;
    if (counter->m_next)
        counter->m_next->m_previous = counter->m_previous;
    else
        m_tail = counter->m_previous;
    counter->m_previous = counter->m_next = nullptr;
}
