#pragma once

#include "core/text/enLog.h"
#include "core/text/enWriter.h"

#include <string>
#include <vector>

// For tests: the log's sink while it lives, keeping each write apart so a
// test can check the exact pieces; the previous sink comes back after.
class enLogCapture : public enWriter
{
public:
    enLogCapture() : m_previous(enLog::swapSink(this)) {}
    ~enLogCapture() override { enLog::setSink(m_previous); }

    enLogCapture(const enLogCapture&) = delete;
    enLogCapture& operator=(const enLogCapture&) = delete;

    void clear() override { writes.clear(); }
    void write(const char* text) override { writes.emplace_back(text); }

    std::string text() const
    {
        std::string joined;
        for (const std::string& piece : writes)
            joined += piece;
        return joined;
    }

    std::vector<std::string> writes;

private:
    enWriter* m_previous;
};
