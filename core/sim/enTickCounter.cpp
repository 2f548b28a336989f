/*
 * Counts fixed steps and turns counts into text. A counter links itself into a list when
 * constructed and unlinks when destroyed, so the list's tick reaches it for as long as it lives.
 */
#include "core/sim/enTickCounter.h"

#include "core/sim/enTickCounterList.h"

namespace
{
constexpr std::int32_t kTicksPerMinute = 60 * enTickCounter::kTicksPerSecond;
constexpr std::int32_t kTicksPerHour = 60 * kTicksPerMinute;

// Computed in single precision and truncated: 29 ticks show 96 hundredths,
// not 97, and 30 ticks round up to exactly 100.
constexpr float kHundredthsPerTick = 3.3333333f;
}

enTickCounter::enTickCounter() : enTickCounter(enTickCounterList::instance()) {}

// Takes the list as an argument because the list's own clocks are built while instance() is still
// making it; calling instance() there would re-enter its initialisation.
enTickCounter::enTickCounter(enTickCounterList& list) : m_list(&list)
{
    list.link(this);
}

enTickCounter::~enTickCounter()
{
    m_list->unlink(this);
}

void enTickCounter::reset()
{
    enabled = true;
    m_count = 0;
}

void enTickCounter::tick()
{
    if (enabled)
        ++m_count;
}

enString enTickCounter::formatTime(std::int32_t count)
{
    enString text;
    // 4000 ticks give "00:02:13:10".
    text.appendFormat("%02d:%02d:%02d:%02d",
        count / kTicksPerHour % 60,
        count / kTicksPerMinute % 60,
        count / kTicksPerSecond % 60,
        count % kTicksPerSecond);
    return text;
}

enString enTickCounter::formatRaceTime(std::int32_t count)
{
    if (count < 0)
        return enString("--:--:--");

    // 4000 ticks are 13333 whole hundredths, so the text is "02:13:33".
    const float hundredths = static_cast<float>(count) * kHundredthsPerTick;
    // 64 bits: the hundredths of a large count do not fit 32.
    const auto truncated = static_cast<std::int64_t>(hundredths);
    enString text;
    text.appendFormat("%02d:%02d:%02d",
        count / kTicksPerMinute % 60,
        count / kTicksPerSecond % 60,
        static_cast<int>(truncated % 100));
    return text;
}
