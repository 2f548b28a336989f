/*
 * Blends the record's current view with a remembered old one, with a weight that rises from 0 to 1
 * over the duration. start or either setter begins a transition; each update then reads the view
 * just placed in the record, mixes it with the old one and writes the result back. The target is
 * read afresh each step, so it may move, but the placing camera has to write the record first, or
 * the blend would feed on its own output.
 */
#include "behaviours/cameras/aiCameraSmoother.h"

#include "core/graphics/enCamera.h"
#include "core/geometry/geTolerances.h"
#include "core/xml/enXmlElement.h"

aiCameraSmoother::aiCameraSmoother()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiCameraSmoother::create() const
{
    return std::make_unique<aiCameraSmoother>();
}

std::unique_ptr<enXmlElement> aiCameraSmoother::writeParams() const
{
    return std::make_unique<enXmlElement>(enName());
}

void aiCameraSmoother::start(enEntity&)
{
    if (const enCamera* record = getRecord())
    {
        m_oldPosition = record->current.row(3);
        m_oldDirection = viewDirection(record->current);
    }
    restart();
}

void aiCameraSmoother::setOldPosition(const geF3v& point)
{
    m_oldPosition = point;
    restart();
}

void aiCameraSmoother::setOldViewDirection(const geF3v& direction)
{
    m_oldDirection = direction;
    restart();
}

void aiCameraSmoother::restart()
{
    m_active = true;
    m_counter.reset();
}

// Two parabolas that meet at one half, with no slope at either end. For a duration of 60, step 15
// gives 0.125, step 30 gives 0.5 and step 45 gives 0.875.
float aiCameraSmoother::weight(std::int32_t step, float duration)
{
    const float a = static_cast<float>(step);
    const float squaredDuration = duration * duration;
    if (step < static_cast<std::int32_t>(duration / 2.0f))
        return 2.0f * a * a / squaredDuration;
    const float left = duration - a;
    return 1.0f - 2.0f * left * left / squaredDuration;
}

void aiCameraSmoother::update(enEntity&)
{
    if (editorsOpen() || !m_active)
        return;
    const std::int32_t step = m_counter.getCount();
    // A finished transition leaves the counter disabled, so the next one has to enable it here.
    if (step == 0)
        m_counter.enabled = true;
    // Tested before the record is looked up, so a transition can end even with a camera index
    // outside the set.
    if (static_cast<float>(step) >= duration)
    {
        // Idle until the owner starts a transition again.
        m_counter.reset();
        m_counter.enabled = false;
        m_active = false;
        return;
    }
    enCamera* record = getRecord();
    if (record == nullptr)
        return;

    const float w = weight(step, duration);
    const bool firstHalf = step < static_cast<std::int32_t>(duration / 2.0f);
    // Nudged off the ends so that opposite directions never cancel exactly.
    const float wd = firstHalf ? w - geEpsilon : w + geEpsilon;
    const geF3v newPosition = record->current.row(3);
    const geF3v newDirection = viewDirection(record->current);
    const geF3v position = m_oldPosition + (newPosition - m_oldPosition) * w;
    const geF3v direction = normalised(newDirection * wd + m_oldDirection * (1.0f - wd));
    record->current = cameraLookAt(position, position + direction);
}
