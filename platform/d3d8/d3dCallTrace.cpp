/*
 * Appends each call as a line to the file an environment variable names, flushing at every
 * Present; with no path or a failed open, nothing is written.
 */
#include "platform/d3d8/d3dCallTrace.h"

#include <cstdlib>
#include <string>

d3dCallTrace::d3dCallTrace()
{
    const char* path = std::getenv(kVariable);
    if (path && *path)
        m_file = std::fopen(path, "a");
}

d3dCallTrace::~d3dCallTrace()
{
    if (m_file)
        std::fclose(m_file);
}

void d3dCallTrace::write(const d3dCall& call)
{
    if (!m_file)
        return;
    const std::string line = call.text() + "\n";
    std::fputs(line.c_str(), m_file);
    if (call.op == d3dCallOp::Present)
        std::fflush(m_file);
}
