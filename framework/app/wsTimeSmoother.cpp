/*
 * Keeps a sliding window of frame durations and advances a smoothed clock by their mean. Each
 * duration is the difference from the previous reading, so a jump of the loop's timer needs set,
 * or it would enter the window as one huge frame.
 */
#include "framework/app/wsTimeSmoother.h"

#include "core/text/enLog.h"
#include "core/sim/enRandom.h"

#include <algorithm>

namespace
{

constexpr int kSelfTestRounds = 50;
constexpr float kSelfTestShortest = 0.1f; // s
constexpr float kSelfTestLongest = 0.4f;  // s

} // namespace

// At least one sample must fit: with capacity 0, add would write to the back of an empty vector.
wsTimeSmoother::wsTimeSmoother(int capacity) : m_capacity(std::max(capacity, 1))
{
    m_samples.reserve(static_cast<std::size_t>(m_capacity));
}

void wsTimeSmoother::add(float realTime)
{
    const float duration = realTime - m_lastTime;
    if (static_cast<int>(m_samples.size()) < m_capacity)
    {
        m_samples.push_back(duration);
    }
    else
    {
        std::move(m_samples.begin() + 1, m_samples.end(), m_samples.begin());
        m_samples.back() = duration;
    }
    float sum = 0.0f;
    for (float sample : m_samples)
        sum += sample;
    // After set(0), readings 0.1 and 0.4 give durations 0.1 and 0.3: the means 0.1 and 0.2 bring
    // the smoothed time to 0.3.
    const float mean = sum / static_cast<float>(m_samples.size());
    m_lastTime = realTime;
    m_smoothedTime += mean;
}

void wsTimeSmoother::reset()
{
    set(0.0f);
}

void wsTimeSmoother::set(float time)
{
    m_samples.clear();
    m_lastTime = time;
    m_smoothedTime = time;
}

void wsTimeSmoother::selfTest()
{
    wsTimeSmoother smoother(kSelfTestCapacity);
    enRandom random;
    for (int round = 0; round < kSelfTestRounds; ++round)
    {
        logPrintf("RealTime %f SmoothTime %f Delta %f\n", smoother.m_lastTime, smoother.m_smoothedTime,
                  smoother.m_lastTime - smoother.m_smoothedTime);
        smoother.add(smoother.m_lastTime + random.getFloatRange(kSelfTestShortest, kSelfTestLongest));
    }
}
