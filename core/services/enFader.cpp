/*
 * Moves a volume level by one fixed step per update and tells the single listener when a fade
 * completes. The end of a fade-out is reported one update later, through stopPending. A requested
 * start is left untouched until a caller writes another state.
 */
#include "core/services/enFader.h"

#include "core/services/enFaderListener.h"

namespace
{
constexpr float kFaderStepSeconds = 1.0f / 30.0f; // 0.033333335
}

enFader& enFader::instance()
{
    // Never destroyed: listeners may leave it during program exit.
    if (!s_instance)
        s_instance = new enFader;
    return *s_instance;
}

void enFader::start()
{
    state = kStartRequested;
    level = 0.0f;
    tempo = 1.0f;
}

void enFader::fadeOut()
{
    if (fallSpeed != 0.0f)
    {
        state = kFalling;
        return;
    }
    state = kIdle;
    stopPending = true;
}

void enFader::update()
{
    // This update only reports the stop and skips the envelope. The flag is cleared before the
    // call, so a stop requested from inside stopped() is kept for the next update.
    if (stopPending)
    {
        stopPending = false;
        if (listener)
            listener->stopped();
        return;
    }
    switch (state)
    {
    case kIdle:
        level = 0.0f;
        break;
    case kRising:
        level += riseSpeed * kFaderStepSeconds;
        // At the default speed a step adds 0.01, so rising from 0 to 1 takes about 100 updates.
        // The negated test also holds for NaN, which ends the rise instead of letting it run
        // forever.
        if (!(level < ceiling))
        {
            // State and level are settled before started() runs, so a listener that changes them
            // there is not overwritten.
            state = kHeld;
            level = ceiling;
            if (listener)
                listener->started();
        }
        break;
    case kFalling:
        level -= fallSpeed * kFaderStepSeconds;
        if (level <= 0.0f)
        {
            level = 0.0f;
            state = kIdle;
            stopPending = true;
        }
        break;
    case kHeld:
        level = ceiling; // a changed ceiling takes effect at once
        break;
    default: // start requested, or a state this fader does not know
        break;
    }
}

void enFader::reset()
{
    if (!resettable)
        return;
    riseSpeed = kDefaultSpeed;
    fallSpeed = kDefaultSpeed;
    tempo = 1.0f;
    state = kIdle;
    listener = nullptr;
    loop = false;
    stopPending = false;
    level = 1.0f;
    ceiling = 1.0f;
}

void enFader::forgetListener(const enFaderListener* gone)
{
    if (s_instance && s_instance->listener == gone)
        s_instance->listener = nullptr;
}
