// The sound device on the host's audio output, through SDL2. The buffers and
// their mixing are the headless mixer's; only the clock differs: the output
// device's callback pulls mixed frames (44100 Hz, 16-bit stereo, converted by
// SDL to what the device takes), so play cursors, ends of buffers and stream
// notifications follow what the device has consumed. No audio driver or
// device is a device-creation failure: the game then runs silently. The output
// stays open while a device made here lives.
#pragma once

#include "platform/dsound/dsBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sdl {

class SdlAudio final : public dsBackend {
public:
    // Frames the output pulls at a time, about 23 ms; the driver writes whole buffers of it.
    static constexpr std::uint16_t kPullFrames = 1024;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Makes this the sound backend, and has SDL ask the host when a sound
    // stream's worker raises its priority; uninstall() (and the destructor)
    // give the headless ones back.
    void install();
    void uninstall();

    dsResult createDevice(std::unique_ptr<dsDevice>& device) override;

    // Whether an output device is open now.
    bool outputOpen() const { return !output_.expired(); }
    // Why the last device could not be made; empty after a success.
    const std::string& whyNot() const { return whyNot_; }

    // Keeps the output's callback out between lock() and unlock(), so that a
    // caller can change several buffers at one point of the clock.
    void lock();
    void unlock();

    struct Output;

private:
    std::weak_ptr<Output> output_;
    std::string whyNot_;
    bool installed_ = false;
};

}  // namespace sdl
