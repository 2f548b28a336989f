/*
 * Hands each text to stderr at once, holding nothing that clear could forget.
 */
#include "core/text/enStderrWriter.h"

#include <cstdio>

void enStderrWriter::clear()
{
}

void enStderrWriter::write(const char* text)
{
    std::fputs(text, stderr);
}
