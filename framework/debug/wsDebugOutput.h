#pragma once

#include "core/text/enWriter.h"
#include "framework/app/wsAbsentNotice.h"

#include <cstdint>

class wsWindow;

// The debug-output window as the application sees it: opened beside the main
// window, it becomes the log's sink; it is centred at set-up and closed at
// shut-down. This base is the absent window: it opens without a window and,
// while open, hands its text to the system debugger output so the log is
// not lost. The debug window overrides it.
class wsDebugOutput : public enWriter
{
public:
    // False ends start-up.
    virtual bool open(wsWindow* parent, std::uint32_t style, bool closable);
    virtual void close() { m_open = false; }
    // Centres its window on the desktop; nothing without one.
    virtual void centre() {}

    void clear() override {}
    // Ignored while closed, as a debug window without a window ignores it.
    void write(const char* text) override;

private:
    bool m_open = false;
    wsAbsentNotice m_absent;
};
