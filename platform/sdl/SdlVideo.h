// SDL's video, for our windows on a real display: started by the program (or
// a test) on the thread that will pump the windows, before any SdlDisplay, and
// stopped after the last one. SDL's own signal handlers stay out (the program
// has its own), and its drivers without a screen (dummy, offscreen) count as
// no display at all, so the headless display stays.
#pragma once

#include <string>

namespace sdl {

class SdlVideo {
public:
    SdlVideo() = default;
    ~SdlVideo() { stop(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // False, with the reason in whyNot(), when there is no display to show windows on.
    bool start();
    void stop();
    bool started() const { return started_; }
    const std::string& whyNot() const { return whyNot_; }

private:
    bool started_ = false;
    std::string whyNot_;
};

}  // namespace sdl
