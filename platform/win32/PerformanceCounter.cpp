/*
 * Sends each counter read through one atomic pointer to the current clock, which starts as the
 * host's monotonic clock and can be exchanged while other threads read.
 */
#include "platform/win32/PerformanceCounter.h"

#include <time.h>

namespace win32 {

namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;

class MonotonicClock final : public PerformanceClock {
public:
    std::int64_t count() const override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::int64_t>(now.tv_sec) * nanosecondsPerSecond + now.tv_nsec;
    }
    std::int64_t frequency() const override { return nanosecondsPerSecond; }
};

MonotonicClock monotonicClock;
std::atomic<PerformanceClock*> currentClock{&monotonicClock};

}  // namespace

std::int64_t performanceCount()
{
    return currentClock.load()->count();
}

std::int64_t performanceFrequency()
{
    return currentClock.load()->frequency();
}

PerformanceClock* setPerformanceClock(PerformanceClock* clock)
{
    // Null stands for the built-in clock both coming in and going out, so passing the returned
    // value back later restores what was current before.
    PerformanceClock* previous = currentClock.exchange(clock ? clock : &monotonicClock);
    return previous == &monotonicClock ? nullptr : previous;
}

}  // namespace win32
