#pragma once
// Lets a script that runs the real program wait by the game's own clock:
// when the environment names a file in KORLAN_STEP_TRACE, the file holds the
// number of steps run since the program started, rewritten after every step
// (a scene load does not set it back). Without the variable it writes
// nothing. One short write a step; main thread only.
#include <cstdint>
#include <cstdio>

class wsStepTrace
{
public:
    static constexpr const char* kVariable = "KORLAN_STEP_TRACE";

    // The file the variable names, or none.
    wsStepTrace();
    // The file at path (emptied now), or none for a null or empty path.
    explicit wsStepTrace(const char* path);
    ~wsStepTrace();
    wsStepTrace(const wsStepTrace&) = delete;
    wsStepTrace& operator=(const wsStepTrace&) = delete;

    // One more step run.
    void stepped();
    std::int64_t getCount() const { return m_count; }

private:
    std::FILE* m_file = nullptr;
    std::int64_t m_count = 0;
};
