/*
 * Logs one line per object, percent signs printed as written.
 */
#include "framework/app/wsAbsentNotice.h"

#include "core/text/enLog.h"

void wsAbsentNotice::report(const char* line)
{
    if (m_reported)
        return;
    m_reported = true;
    logPrintf("%s", line);
}
