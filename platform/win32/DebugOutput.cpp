/*
 * Writes each text to standard error, or into the current recorder if there is one, under a single
 * mutex that also guards the recorder chain.
 */
#include "platform/win32/DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace win32 {

namespace {

std::mutex outputMutex;
DebugOutputRecorder* currentRecorder = nullptr;

}  // namespace

void outputDebugString(std::string_view text)
{
    std::lock_guard lock(outputMutex);
    if (currentRecorder) {
        currentRecorder->texts_.emplace_back(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

DebugOutputRecorder::DebugOutputRecorder()
{
    std::lock_guard lock(outputMutex);
    previous_ = currentRecorder;
    currentRecorder = this;
}

DebugOutputRecorder::~DebugOutputRecorder()
{
    std::lock_guard lock(outputMutex);
    // Recorders must die newest first: this puts back the one hidden at construction, whatever is
    // current now.
    currentRecorder = previous_;
}

std::string DebugOutputRecorder::joined() const
{
    std::lock_guard lock(outputMutex);
    std::string out;
    for (const std::string& text : texts_)
        out += text;
    return out;
}

}  // namespace win32
