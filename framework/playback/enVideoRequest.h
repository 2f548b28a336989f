#pragma once

#include "core/text/enName.h"

#include <cstdint>

class enVideoListener;

// The one pending-video request: a requester sets the name and the listener
// and then requests; the video player polls it every step, plays the video,
// tells the listener and clears the flag. Callers write the public fields
// directly. Main thread only.
class enVideoRequest
{
public:
    // Made on first use, never destroyed.
    static enVideoRequest& instance();

    void request() { play = 1; }
    void clear() { play = 0; }
    bool isRequested() const { return play != 0; }

    enName videoName;                    // without folder or extension
    enVideoListener* listener = nullptr; // not owned; may be none
    std::int32_t play = 0;               // 1: play

private:
    enVideoRequest() = default;
};
