/*
 * Logs a notice at most once per object, then stays silent.
 */
#include "framework/wsAbsentNotice.h"

#include "core/enLog.h"

void wsAbsentNotice::report(const char* line)
{
    if (m_reported)
        return;
    m_reported = true;
    logPrintf("%s", line);
}
