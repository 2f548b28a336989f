#pragma once

#include "framework/app/wsTimeSmoother.h"
#include "framework/app/wsTimer.h"

#include <cstdint>
#include <functional>

// The fixed-step timing of the main loop: real time, smoothed over the last
// eight frames, decides how many steps of 1/30 s are due on each pass; every
// pass draws one frame, placed between the last two steps by an
// interpolation factor. A backlog of 1/6 s or more is dropped rather than
// made up. What a step and a frame do belongs to the client. Never waits,
// unless told to draw at most so many frames a step (the tests of the real
// program, which judge by steps and pictures: a frame every pass kept a core
// busy drawing); main thread only.
class wsMainLoop
{
public:
    static constexpr int kSmootherCapacity = 8;
    static constexpr float kStepSeconds = 0.033333335f; // 1/30 s, as the step times are counted
    static constexpr float kBacklogLimit = 0.16666667f; // s: a lead this large is dropped

    // What one pass asks of the program.
    class Client
    {
    public:
        virtual ~Client() = default;
        // "Game/Quit" or the quit message.
        virtual bool quitRequested() = 0;
        // The game clock: one more after each step, 0 after a world reset.
        virtual std::int32_t stepCount() = 0;
        virtual void step() = 0;
        // Steps still to run without drawing after a scene load.
        virtual std::int32_t noDrawCount() = 0;
        virtual void setNoDrawCount(std::int32_t count) = 0;
        virtual bool isPaused() = 0;
        // factor in [0, 1]
        virtual void drawFrame(float factor) = 0;
    };

    // The timer starts now.
    wsMainLoop();

    // The step time of a count: count x 1/30 s in single precision.
    static float stepTime(std::int32_t count) { return static_cast<float>(count) * kStepSeconds; }

    // At most this many frames after each step (0: one every pass); once
    // they are drawn, a pass waits through wait (seconds, a real sleep when
    // none is given) toward the next step's time instead of drawing.
    void setMostFramesPerStep(int frames, std::function<void(float)> wait = {});
    // Game time runs this many times real time (the tests of the real program
    // run its real-time scenes faster; 1 otherwise): the same steps come
    // sooner, as fast as the machine allows. A rate below 1 or not a number
    // leaves real time.
    void setClockRate(float rate);

    // Ready for the first pass: no frame drawn yet, drawing allowed.
    void begin();
    // One pass: due steps, then one frame. False, doing nothing, when the
    // client asks to quit.
    bool pass(Client& client);

    float getLastFactor() const { return m_lastFactor; }
    const wsTimeSmoother& getSmoother() const { return m_smoother; }
    wsTimer& getTimer() { return m_timer; }

private:
    void runDueSteps(Client& client);
    float interpolationFactor(std::int32_t count) const;
    float gameTime() const { return m_timer.elapsed() * m_clockRate; }
    void setGameTime(float seconds) { m_timer.setElapsed(seconds / m_clockRate); }

    wsTimeSmoother m_smoother{kSmootherCapacity};
    wsTimer m_timer;
    int m_drawsSinceStep = 0;
    int m_mostFramesPerStep = 0; // 0: no limit
    std::function<void(float)> m_wait;
    float m_clockRate = 1.0f;
    std::int32_t m_noDraw = 0; // the client's no-draw count as the last step found it
    float m_lastFactor = 0.0f; // of the last frame drawn while the game ran
};
