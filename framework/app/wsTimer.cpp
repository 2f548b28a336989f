#include "framework/app/wsTimer.h"

#include "platform/win32/PerformanceCounter.h"

#include <cmath>

namespace {

// Beyond this a count offset no longer fits the counter's 64 bits.
constexpr float countLimit = 9.0e18f;

}  // namespace

wsTimer::wsTimer()
    : start_(win32::performanceCount()), frequency_(static_cast<float>(win32::performanceFrequency()))
{
}

float wsTimer::elapsed() const
{
    return static_cast<float>(win32::performanceCount() - start_) / frequency_;
}

void wsTimer::setElapsed(float seconds)
{
    float counts = seconds * frequency_;
    // Converting a non-finite or huge product to an integer is undefined; such a time reads as 0.
    if (!std::isfinite(counts) || std::fabs(counts) > countLimit)
        counts = 0.0f;
    start_ = win32::performanceCount() - static_cast<std::int64_t>(counts);
}
