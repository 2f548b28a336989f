#pragma once

#include "core/sim/enTickCounter.h"

// Every tick counter, in order of construction, led by the list's own game
// clock (placed fixed steps, set back only by the world reset) and scene
// clock (set back by every scene reset). tick walks the list once per step.
// Main thread only.
class enTickCounterList
{
public:
    // Made on first use with both clocks enabled at 0; never destroyed, so
    // counters may leave it during program exit.
    static enTickCounterList& instance();

    enTickCounter& getGameClock() { return m_gameClock; }
    enTickCounter& getSceneClock() { return m_sceneClock; }

    // Ticks every registered counter in list order.
    void tick();
    // Resets the game clock and the scene clock.
    void resetAll();

private:
    friend class enTickCounter;

    enTickCounterList();

    void link(enTickCounter* counter);
    void unlink(enTickCounter* counter);

    // The two links come first: the clocks join the list as they are made.
    enTickCounter* m_head = nullptr;
    enTickCounter* m_tail = nullptr;
    enTickCounter m_gameClock;
    enTickCounter m_sceneClock;
};
