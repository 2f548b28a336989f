/*
 * Writes each log text twice, skipping the second target when its pointer is null.
 */
#include "framework/debug/wsLogForwarder.h"

#include "platform/win32/DebugOutput.h"

void wsLogForwarder::write(const char* text)
{
    win32::outputDebugString(text);
    if (m_debugWindow != nullptr)
        m_debugWindow->write(text);
}
