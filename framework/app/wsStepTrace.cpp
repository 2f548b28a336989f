#include "framework/app/wsStepTrace.h"

#include <cinttypes>
#include <cstdlib>

wsStepTrace::wsStepTrace() : wsStepTrace(std::getenv(kVariable))
{
}

wsStepTrace::wsStepTrace(const char* path)
{
    if (path && *path)
        m_file = std::fopen(path, "w");
}

wsStepTrace::~wsStepTrace()
{
    if (m_file)
        std::fclose(m_file);
}

void wsStepTrace::stepped()
{
    ++m_count;
    if (!m_file)
        return;
    // The count only grows, so its text never gets shorter: writing it over
    // the last one from the start leaves no digit of the old one behind.
    std::rewind(m_file);
    std::fprintf(m_file, "%" PRId64 "\n", m_count);
    std::fflush(m_file);
}
