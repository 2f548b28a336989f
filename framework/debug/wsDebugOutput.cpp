/*
 * Stands in for the debug window: opening succeeds with a notice, and text goes to the debugger
 * output while open.
 */
#include "framework/debug/wsDebugOutput.h"

#include "platform/win32/DebugOutput.h"

bool wsDebugOutput::open(wsWindow*, std::uint32_t, bool)
{
    m_absent.report("wsDebugWindow: absent - the log goes to the debugger output\n");
    m_open = true;
    return true;
}

void wsDebugOutput::write(const char* text)
{
    if (m_open)
        win32::outputDebugString(text);
}
