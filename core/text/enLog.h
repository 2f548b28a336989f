#pragma once

#include <cstdarg>

class enWriter;

// The one debug log. logPrintf formats a text of at most 4,095 characters
// (longer ones are cut), splits it at line feeds and writes it to the current
// sink in pieces: indentation, line, line end. No sink drops the text unformatted.
// No lock and no allocation per call; main thread only.
class enLog
{
public:
    static constexpr int kMaxTextLength = 4095;

    // Both make the sink current (null allowed), start a new line and reset
    // the indent level to 0; swapSink returns the sink it replaces.
    static void setSink(enWriter* sink);
    static enWriter* swapSink(enWriter* sink);
    static enWriter* getSink();

    // Nesting level, changed directly by callers around nested blocks: each
    // level puts two blanks at the start of every line. 0 or below: none.
    static inline constinit int indent = 0;

    // Line end "\r\n" when set, "\n" otherwise. Only the XML writer sets it,
    // and it restores the value it found.
    static inline constinit bool crlf = false;

private:
    friend void logPrintfV(const char* format, va_list args);

    static void writeLines(char* text);

    static inline constinit enWriter* s_sink = nullptr;
    static inline constinit bool s_atLineStart = true;
};

void logPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logPrintfV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
