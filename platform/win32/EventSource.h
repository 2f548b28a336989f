// Where input from outside the program comes in: a real display's event queue,
// read on the one thread that installed the source. On that thread peekMessage
// and getMessage call pump() before they look at the queue, without the window
// system's lock, so it may post messages and call any window function. When
// getMessage finds nothing it calls wait(), which returns once an outside event
// is pending or wake() was called. wake() may come from any thread, with the
// window system's lock held: it must only signal. A source types its own
// characters, so translateMessage posts none on its thread.
#pragma once

namespace win32 {

class EventSource {
public:
    virtual ~EventSource() = default;

    // Turns every pending outside event into messages; never waits.
    virtual void pump() = 0;
    // Waits for an outside event or a wake; may handle the event it waited for.
    virtual void wait() = 0;
    // Something was posted to the source's thread, or one of its windows needs painting.
    virtual void wake() = 0;
};

// Makes the source the calling thread's (nullptr removes it) and returns the
// one it replaces. One thread at a time has a source; install and remove it on
// that thread, and keep it alive while it is installed.
EventSource* setEventSource(EventSource* source);

}  // namespace win32
