#pragma once

#include <vector>

// Smooths the main loop's real time: each new reading advances the smoothed
// time by the mean of the last few frame durations rather than by the last
// one, so a single slow frame spreads over the following ones. Holds at most
// its capacity of samples; each add costs O(capacity). Main thread only.
class wsTimeSmoother
{
public:
    static constexpr int kSelfTestCapacity = 4;

    // A capacity of 0 or less keeps one sample.
    explicit wsTimeSmoother(int capacity);

    // realTime: seconds on the loop's timer.
    void add(float realTime);
    // No samples; last and smoothed time 0.
    void reset();
    // No samples; last and smoothed time both the given time.
    void set(float time);

    float getLastTime() const { return m_lastTime; }         // s
    float getSmoothedTime() const { return m_smoothedTime; } // s
    int getCapacity() const { return m_capacity; }
    int getSampleCount() const { return static_cast<int>(m_samples.size()); }

    // A debug command: 50 random frame durations between 0.1 and 0.4 s into
    // a smoother of capacity 4, each reading logged before it is added.
    static void selfTest();

private:
    int m_capacity;
    std::vector<float> m_samples; // frame durations in s, oldest first
    float m_lastTime = 0.0f;
    float m_smoothedTime = 0.0f;
};
