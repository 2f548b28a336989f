#pragma once

#include "core/text/enName.h"

// Where one animation of a model stands: its time within a range, its
// speed and direction, whether it wraps or stops at the range ends, and
// the progress of a cross-fade. Plain value, stepped once per game tick.
class enAnimChannel
{
public:
    float time = 0.0f;         // playback position
    bool clamp = false;        // stop at the range ends; clear: wrap
    float start = 0.0f;        // lower end of the range
    float end = 1.0f;          // upper end of the range
    enName animationName;      // which animation of the model; none by default
    float previousTime = 0.0f; // time before the last step
    float previousSpeed = 0.0f;
    float speed = 0.0f;         // range units per second; negative runs backwards
    float blendTimer = 0.0f;    // s since a cross-fade began
    float blendDuration = 0.0f; // s; 0 when no cross-fade runs

    void reset() { *this = enAnimChannel(); }
    // One step of 1/30 s. A wrap moves the time by the overshoot once, so an
    // overshoot beyond the whole range stays outside until later steps.
    void step();
};
