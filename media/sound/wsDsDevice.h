#pragma once

#include "core/text/enName.h"

class wsDsSampleStore;

// Plays one-shots by name from the sample store: once, from the start, at
// the given volume and frequency. No state of its own.
class wsDsDevice
{
public:
    explicit wsDsDevice(wsDsSampleStore& store) : m_store(store) {}

    // volume in [0, 1]; frequency in frames per second, 0 for the recorded rate.
    void play(enName sound, float volume, float frequency);

private:
    wsDsSampleStore& m_store;
};
