#pragma once
// Fills physics' surface table (gaSurfaceTypes) from the game file's surface
// list: the ten "$surfacetype(...)" names the race code compares wheels with,
// looked up once per run, the first time a surface list is there. Ten text
// searches the first time, nothing after. Main thread only.

#include <cstdint>

class gaSurfaceTypeLookup
{
public:
    // Looks the names up unless that was done; false while no surface list
    // exists (the table stays as it was and the next call tries again).
    static bool ensure();
    static bool isDone() { return s_done; }
    // For tests: the table back to none, and the next ensure looks again.
    static void forget();

private:
    static inline bool s_done = false;
};
