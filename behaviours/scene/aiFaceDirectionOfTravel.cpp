/*
 * Derives a heading from two successive positions; the first update only records one, having
 * nothing to compare it with.
 */
#include "behaviours/scene/aiFaceDirectionOfTravel.h"

#include "framework/entities/enEntity.h"

void aiFaceDirectionOfTravel::update(enEntity& entity)
{
    geF44m& transform = entity.get3d().transform;
    const geF3v position = transform.position();
    if (!m_started)
    {
        m_started = true;
        m_lastPosition = position;
        return;
    }
    // Without movement there is no direction to normalise, so the old heading stays.
    const geF3v moved = position - m_lastPosition;
    if (moved.length() == 0.0f)
        return;
    transform.setRow(2, normalised(moved));
    transform.m[2][3] = 0.0f;
    m_lastPosition = position;
}
