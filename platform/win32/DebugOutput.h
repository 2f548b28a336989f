// The system debugger's output, where the game sends its log before the debug
// window opens and when there is none. Here it is standard error, written as it
// comes; a recorder installed by a test keeps the texts instead. Safe from any
// thread; each text is written whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

void outputDebugString(std::string_view text);

// Installed while it lives (one at a time; a newer one hides the older until it dies).
class DebugOutputRecorder {
public:
    DebugOutputRecorder();
    ~DebugOutputRecorder();
    DebugOutputRecorder(const DebugOutputRecorder&) = delete;
    DebugOutputRecorder& operator=(const DebugOutputRecorder&) = delete;

    const std::vector<std::string>& texts() const { return texts_; }
    std::string joined() const;

private:
    friend void outputDebugString(std::string_view text);

    DebugOutputRecorder* previous_;
    std::vector<std::string> texts_;
};

}  // namespace win32
