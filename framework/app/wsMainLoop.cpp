/*
 * Runs fixed game steps against a smoothed real-time clock and draws between them. Each pass adds
 * the game time to the smoother, runs the steps that have come due and then either waits or draws
 * one frame, placed between the last two steps by interpolationFactor. The client's step count is
 * the measure of how far the game has come.
 */
#include "framework/app/wsMainLoop.h"

#include "core/text/enLog.h"
#include "platform/win32/Thread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{

constexpr int kDrawsBeforeYielding = 2; // frames drawn since the last step before the draw runs below normal
constexpr float kShortestWait = 0.001f; // s: a wait toward a step that is due already

} // namespace

wsMainLoop::wsMainLoop() = default;

// A negative limit becomes 0, which turns waiting off. Without a wait function the thread sleeps;
// a caller can pass its own to avoid real waiting.
void wsMainLoop::setMostFramesPerStep(int frames, std::function<void(float)> wait)
{
    m_mostFramesPerStep = std::max(frames, 0);
    m_wait = wait ? std::move(wait)
                  : [](float seconds) { std::this_thread::sleep_for(std::chrono::duration<float>(seconds)); };
}

void wsMainLoop::setClockRate(float rate)
{
    // Rates below 1, infinity and NaN, which fails the comparison, all become 1, so the division
    // in pass is never by 0.
    m_clockRate = rate >= 1.0f && std::isfinite(rate) ? rate : 1.0f;
}

void wsMainLoop::begin()
{
    m_drawsSinceStep = 0;
    m_noDraw = 0;
}

bool wsMainLoop::pass(Client& client)
{
    if (client.quitRequested())
        return false;

    m_smoother.add(gameTime());
    const float stepTimeNow = stepTime(client.stepCount());
    // After a long stall the clock is set back to the next step's time, so the game drops the lost
    // time instead of running a burst of steps.
    if (m_smoother.getSmoothedTime() - stepTimeNow >= kBacklogLimit)
    {
        m_smoother.set(stepTimeNow);
        setGameTime(stepTimeNow);
    }

    runDueSteps(client);
    if (m_mostFramesPerStep > 0 && m_drawsSinceStep >= m_mostFramesPerStep)
    {
        const float toNextStep = stepTime(client.stepCount()) - m_smoother.getSmoothedTime();
        // The gap is in game time, so it is divided by the rate: at rate 4, 0.02 s of game time is
        // 0.005 s of waiting. The upper bound keeps one wait from exceeding a step.
        m_wait(std::clamp(toNextStep / m_clockRate, kShortestWait, kStepSeconds));
        return true;
    }

    float factor = interpolationFactor(client.stepCount());
    const bool yield = m_drawsSinceStep >= kDrawsBeforeYielding;
    if (yield)
        win32::setCurrentThreadPriority(win32::ThreadPriority::BelowNormal);
    if (client.isPaused())
        factor = m_lastFactor;
    else
        m_lastFactor = factor;
    if (m_noDraw == 0)
    {
        client.drawFrame(factor);
        ++m_drawsSinceStep;
    }
    if (yield)
        win32::setCurrentThreadPriority(win32::ThreadPriority::Normal);
    return true;
}

void wsMainLoop::runDueSteps(Client& client)
{
    while (m_smoother.getSmoothedTime() >= stepTime(client.stepCount()))
    {
        m_drawsSinceStep = 0;
        const std::int32_t count = client.stepCount();
        // Time that passed before the first step, such as loading, is thrown away here, so it does
        // not count as steps owed.
        if (count == 0)
        {
            m_smoother.reset();
            setGameTime(0.0f);
            logPrintf("Resetting real-time\n");
        }
        client.step();
        // The old value decides about this step's frames and the lower one is stored: a count of 2
        // leaves two steps undrawn, and the third is drawn.
        m_noDraw = client.noDrawCount();
        if (m_noDraw != 0)
            client.setNoDrawCount(m_noDraw - 1);
        // A step that leaves the clock where it was (a disabled game clock)
        // would be due again at once, for ever: the next pass goes on.
        if (client.stepCount() == count)
            break;
    }
}

// A clock a quarter of the way from the older step to the newer gives 0.25. The result is held to
// 0 to 1, so a frame never runs ahead of the newest step.
float wsMainLoop::interpolationFactor(std::int32_t count) const
{
    const float newer = stepTime(count);
    const float older = newer - kStepSeconds;
    const float factor = (m_smoother.getSmoothedTime() - older) / (newer - older);
    if (factor > 1.0f)
        return 1.0f;
    if (!(factor >= 0.0f)) // below 0, or not a number
        return 0.0f;
    return factor;
}
