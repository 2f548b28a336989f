#include "core/text/enLog.h"

#include "core/text/enWriter.h"

#include <cstdio>

namespace
{
constexpr int kFormatBufferSize = enLog::kMaxTextLength + 1;
constexpr const char* kIndentStep = "  ";
}

void enLog::setSink(enWriter* sink)
{
    s_sink = sink;
    s_atLineStart = true;
    indent = 0;
}

enWriter* enLog::swapSink(enWriter* sink)
{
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
    enLog::writeLines(buffer);
}

void logPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logPrintfV(format, args);
    va_end(args);
}
