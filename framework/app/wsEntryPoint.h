#pragma once

class wsApplication;

// The program's entry: the arguments go to the argument list, the one
// application runs its set-up, then its main loop and shut-down, and every
// worker thread still running is stopped and joined before the program
// returns. A set-up that fails is reported to the system as a failure.
class wsEntryPoint
{
public:
    static constexpr int kExitRan = 0;
    static constexpr int kExitStartFailed = 1;
    static constexpr int kExitLoadFailed = 2; // a file the game needs could not be loaded

    // argv as the host gives it, the program's own name first.
    static int run(int argc, const char* const* argv);
    // The application's part of run, after the arguments are stored.
    static int runApplication(wsApplication& application);
};
