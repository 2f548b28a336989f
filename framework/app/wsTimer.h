// Seconds since a start point, from the high-resolution counter: the main loop's
// real time, the renderer's clock, frame pacing. Its frequency is read once,
// when the timer is made. No lock: each timer belongs to one thread.
#pragma once

#include <cstdint>

class wsTimer {
public:
    wsTimer();

    float elapsed() const;  // s
    // Moves the start point so that the timer reads the given time now.
    void setElapsed(float seconds);

private:
    std::int64_t start_;  // counter value that counts as time 0
    float frequency_;  // counts per second
};
