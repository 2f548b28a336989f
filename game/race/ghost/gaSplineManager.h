#pragma once

#include <cstdint>
#include <vector>

// The race's recorded car runs and the ghost raced against. For now it only
// keeps the list of cars being recorded (each recorder adds its car) and
// reads no ghost file, so no ghost ever races; ghost files and their
// playback come with the ghost recordings. Made on first use, never
// destroyed. Main thread only.
class gaSplineManager
{
public:
    struct Recording
    {
        std::int32_t car = 0;
        std::int32_t gridSlot = 0;
    };

    static gaSplineManager& instance();

    // A recorder for the car on that grid slot begins.
    void addRecording(std::int32_t car, std::int32_t gridSlot);
    const std::vector<Recording>& recordings() const { return m_recordings; }

    // Empties both lists, then loads the race's ghost: none for now.
    void loadGhost();
    // The race ended: what was recorded is done with.
    void finishRace();
    // Empties both lists.
    void clearAll();

private:
    gaSplineManager() = default;

    std::vector<Recording> m_recordings;
};
