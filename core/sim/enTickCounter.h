#pragma once

#include "core/text/enString.h"

#include <cstdint>

class enTickCounterList;

// Game time in ticks of 1/30 s. Every counter joins the one tick-counter
// list when made and leaves it when destroyed; the main loop ticks the list
// once per fixed step. The two text forms need only a count and work on any.
// Main thread only.
class enTickCounter
{
public:
    static constexpr std::int32_t kTicksPerSecond = 30;

    enTickCounter();
    ~enTickCounter();
    enTickCounter(const enTickCounter&) = delete;
    enTickCounter& operator=(const enTickCounter&) = delete;

    // While clear, tick leaves the count.
    bool enabled = true;

    std::int32_t getCount() const { return m_count; }
    float getSeconds() const { return static_cast<float>(m_count) / kTicksPerSecond; }

    // Enabled, count 0.
    void reset();
    // Count plus 1 when enabled.
    void tick();

    // "hh:mm:ss:tt" with the ticks 0 to 29; the hours wrap at 60.
    static enString formatTime(std::int32_t count);

    // "mm:ss:hh" with hundredths; the minutes wrap at 60; a negative count
    // gives "--:--:--".
    static enString formatRaceTime(std::int32_t count);

private:
    friend class enTickCounterList;

    // The list's own two clocks join it while it is being made.
    explicit enTickCounter(enTickCounterList& list);

    enTickCounterList* m_list;
    enTickCounter* m_previous = nullptr;
    enTickCounter* m_next = nullptr;
    std::int32_t m_count = 0;
};
