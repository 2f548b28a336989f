#pragma once

#include "core/text/enWriter.h"

// The log's first sink, from set-up's start until the debug window opens:
// each text goes to the system debugger output and then to the debug window,
// which drops it while it has no window. Owns nothing.
class wsLogForwarder : public enWriter
{
public:
    explicit wsLogForwarder(enWriter* debugWindow) : m_debugWindow(debugWindow) {}

    void clear() override {}
    void write(const char* text) override;

private:
    enWriter* m_debugWindow; // may be null
};
