#pragma once

// The sink interface of the debug log and of every text writer: two
// operations, in this order. Writers own nothing of the log; the log owns
// nothing of its writer.
class enWriter
{
public:
    // Forgets what was written so far. The log never calls it; owners of a
    // sink do. Only the debug window does anything here.
    virtual void clear() = 0;

    // Adds a zero-terminated text; the text lives only during the call.
    virtual void write(const char* text) = 0;

    virtual ~enWriter();
};
