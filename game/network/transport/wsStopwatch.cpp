/*
 * Measures seconds as the distance between the current count and a movable start count.
 */
#include "game/network/transport/wsStopwatch.h"

#include "platform/win32/PerformanceCounter.h"

#include <cmath>

wsStopwatch::wsStopwatch()
    : m_start(win32::performanceCount()), m_frequency(static_cast<float>(win32::performanceFrequency()))
{
}

void wsStopwatch::restart(float seconds)
{
    // At 10,000,000 counts per second, restart(2.5f) puts the start 25,000,000 counts back.
    m_start = win32::performanceCount() - static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * m_frequency));
}

float wsStopwatch::seconds() const
{
    return static_cast<float>(win32::performanceCount() - m_start) / m_frequency;
}
