#pragma once

#include <cstdint>

// One of the transport's two stopwatches, on the high-resolution counter:
// a start count and the counter's frequency, both read when it is made.
// Seconds come as a float, (now - start) / frequency. Game thread only.
class wsStopwatch
{
public:
    wsStopwatch();

    // The watch reads `seconds` from now.
    void restart(float seconds = 0.0f);
    float seconds() const;

private:
    std::int64_t m_start;  // counts
    float m_frequency;     // counts per second
};
