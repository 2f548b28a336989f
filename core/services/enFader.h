#pragma once

#include "core/text/enName.h"

#include <cstdint>

class enFaderListener;

// The one music request: game code names a track and how loud and how fast
// it may rise and fall; the music player plays it at the fader's level. The
// fader only runs the level envelope, one step per game tick, and tells
// its listener when a fade-in is complete and a fade-out has ended. Callers
// write the public fields directly. Main thread only.
class enFader
{
public:
    enum State : std::int32_t
    {
        kIdle = 0,
        kStartRequested = 1, // the music player takes it from here
        kRising = 2,
        kFalling = 3,
        kHeld = 4, // at the ceiling
    };

    static constexpr float kDefaultSpeed = 0.3f; // level per second

    static enFader& instance();

    float riseSpeed = kDefaultSpeed; // level per second while rising
    float fallSpeed = kDefaultSpeed; // level per second while falling
    std::int32_t state = kIdle;
    bool loop = false;                   // the music player restarts the track at its end
    enName trackName;                    // file name without extension; none by default
    enName soundBankName;                // instrument bank for MIDI music, optional
    enFaderListener* listener = nullptr; // not owned
    float tempo = 1.0f;                  // playback tempo factor
    float level = 1.0f;                  // volume factor in [0, ceiling]
    float ceiling = 1.0f;                // where rising stops
    bool resettable = true;              // reset acts only while set
    bool stopPending = false;            // the next update tells the listener stopped

    // Start requested at level 0 and tempo 1.
    void start();
    // Falling, or with a fall speed of 0 idle at once with stop pending.
    void fadeOut();
    // One game step of the envelope.
    void update();
    // While resettable: speeds, tempo, state, listener, loop, stop pending,
    // level and ceiling back to their defaults; names and the flag stay.
    void reset();

    // Drops the listener when the fader names it; does not make the fader.
    static void forgetListener(const enFaderListener* gone);

private:
    enFader() = default;

    static inline enFader* s_instance = nullptr;
};
