#include "platform/win32/MultimediaTime.h"

#include "platform/win32/PerformanceCounter.h"

namespace win32 {

namespace {
constexpr std::int64_t millisecondsPerSecond = 1000;
}  // namespace

std::uint32_t timeGetTime()
{
    const std::int64_t count = performanceCount();
    const std::int64_t frequency = performanceFrequency();
    // Whole seconds and the rest apart, so a nanosecond count cannot overflow.
    const std::int64_t milliseconds =
        count / frequency * millisecondsPerSecond + count % frequency * millisecondsPerSecond / frequency;
    return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace win32
