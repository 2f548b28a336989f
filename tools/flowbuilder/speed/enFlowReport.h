#pragma once

#include "core/text/enLog.h"

#include <cstdarg>
#include <cstdio>

// Where a build's error and progress lines go: the Simple build and the
// no-draw finder print them on the standard output, the Race and Rally
// builds write them to the log.
enum class enFlowReport
{
    log,
    standardOutput,
};

inline void flowReport(enFlowReport to, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void flowReport(enFlowReport to, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (to == enFlowReport::log)
        logPrintfV(format, args);
    else
        std::vprintf(format, args);
    va_end(args);
}
