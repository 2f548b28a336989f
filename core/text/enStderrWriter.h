#pragma once

#include "core/text/enWriter.h"

// A log sink that writes each text to standard error as it comes, unbuffered
// by us (stderr is unbuffered), so a crash loses nothing already logged.
class enStderrWriter : public enWriter
{
public:
    void clear() override;
    void write(const char* text) override;
};
