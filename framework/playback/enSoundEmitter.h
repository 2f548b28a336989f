#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "framework/entities/enEntityRef.h"
#include "framework/playback/enSoundManager.h"

#include <cstdint>

// A positional scene sound: the owner sets what and how it plays, the hub
// follows the attached entity, the platform sound manager makes its buffer
// and applies changed values. Registered with the hub from construction to
// unregister() or destruction. Callers write the public fields directly and
// set changed after a change.
class enSoundEmitter
{
public:
    static constexpr float kDefaultNearDistance = 8000.0f;
    static constexpr float kDefaultFarDistance = 9000.0f;

    explicit enSoundEmitter(enName sound);
    ~enSoundEmitter();

    enSoundEmitter(const enSoundEmitter&) = delete;
    enSoundEmitter& operator=(const enSoundEmitter&) = delete;

    // Gives the record up before its owner frees it; twice is once.
    void unregister();
    enSoundHandle getHandle() const { return m_handle; }

    enName soundName;
    bool changed = true;            // the sound manager applies the values, then clears it
    std::uint32_t creationWord = 0; // handed over when the buffer is made
    bool started = false;           // the sound manager's: a buffer was attempted
    bool failed = false;            // the sound manager's: making the buffer failed
    bool play = false;              // cleared by the sound manager when a one-time sound ends
    bool loop = true;
    float volume = 1.0f;                         // [0, 1]
    float pitch = 1.0f;                          // multiplies the sample's own frequency
    float nearDistance = kDefaultNearDistance;   // full volume at or within
    float farDistance = kDefaultFarDistance;     // silent beyond
    enEntityRef attached;                        // followed by the hub each step
    geF3v position;                              // world

private:
    enSoundHandle m_handle;
};
