#include "core/text/enLog.h"

#include "core/text/enWriter.h"

#include <cstdio>
#include <mutex>

namespace
{
constexpr int kFormatBufferSize = enLog::kMaxTextLength + 1;
constexpr const char* kIndentStep = "  ";

// The music's starter and the network's threads log beside the main thread;
// recursive, as a sink may log.
std::recursive_mutex& logMutex()
{
    static std::recursive_mutex& mutex = *new std::recursive_mutex;
    return mutex;
}
}

void enLog::setSink(enWriter* sink)
{
    const std::lock_guard lock(logMutex());
    s_sink = sink;
    s_atLineStart = true;
    indent = 0;
}

enWriter* enLog::swapSink(enWriter* sink)
{
    const std::lock_guard lock(logMutex());
    enWriter* previous = s_sink;
    setSink(sink);
    return previous;
}

enWriter* enLog::getSink()
{
    return s_sink;
}

// Cuts the text in place at each line feed, so the sink gets zero-terminated
// pieces without a copy.
void enLog::writeLines(char* text)
{
    enWriter* const sink = s_sink;
    const int level = indent;
    const char* const lineEnd = crlf ? "\r\n" : "\n";

    char* piece = text;
    for (char* c = text; *c != '\0'; ++c)
    {
        // Before the character is looked at, so an empty line is indented too.
        if (s_atLineStart)
        {
            for (int i = 0; i < level; ++i)
                sink->write(kIndentStep);
            s_atLineStart = false;
        }
        if (*c == '\n')
        {
            *c = '\0';
            sink->write(piece);
            sink->write(lineEnd);
            s_atLineStart = true;
            piece = c + 1;
        }
    }
    if (*piece != '\0')
        sink->write(piece);
}

void logPrintfV(const char* format, va_list args)
{
    if (enLog::s_sink == nullptr)
        return;

    // On the stack rather than shared, so a sink that logs cannot overwrite
    // the text being walked. vsnprintf cuts longer texts at 4,095 characters.
    char buffer[kFormatBufferSize];
    if (std::vsnprintf(buffer, sizeof buffer, format, args) <= 0)
        return;
    const std::lock_guard lock(logMutex());
    if (enLog::s_sink != nullptr)
        enLog::writeLines(buffer);
}

void logPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logPrintfV(format, args);
    va_end(args);
}
