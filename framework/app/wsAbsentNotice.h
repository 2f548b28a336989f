#pragma once

// The one log line an absent subsystem gives: the first time it is asked
// for, not at every step. One per absent object.
class wsAbsentNotice
{
public:
    // Logs the line the first time only.
    void report(const char* line);

private:
    bool m_reported = false;
};
