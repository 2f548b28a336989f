#pragma once

// The marcher's state of one cell of the grid.
struct enFlowMarchCell
{
    static constexpr double kFarTime = 10000000000.0; // what a cell the front never reached holds
    static constexpr double kUnsetSpeed = 0.00001;

    enum State : int
    {
        accepted = -1, // its time is final
        trial = 0,     // in the band with a tentative time
        far = 1,       // not reached yet
    };

    double time = kFarTime;     // T: arrival time at the goal, in world units / speed
    double speed = kUnsetSpeed; // F: the speed grid's factor, read when first reached
    int state = far;
    int i = 0;
    int j = 0;

    // Far becomes trial, trial becomes accepted; accepted stays.
    void advance()
    {
        if (state > accepted)
            --state;
    }
};
