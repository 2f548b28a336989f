/*
 * Empties a behaviour slot, or refills it with a clone of another slot's parameters.
 */
#include "framework/scene/enEggAISlot.h"

void enEggAISlot::clear()
{
    m_params.reset();
    name = enName();
}

void enEggAISlot::assign(const enEggAISlot& other)
{
    if (&other == this)
        return;
    clear();
    name = other.name;
    if (other.m_params)
        m_params = other.m_params->clone();
}
