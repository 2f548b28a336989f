// The input stand-in on the host's devices, through SDL2: the keyboard as the
// window's key events leave it (fed by the display's key hook through
// ScancodeMap), and SDL2's game controllers and joysticks (SdlController),
// enumerated when the game asks. Losing the window's focus releases every key
// and makes the keyboard's next read fail, as it does a foreground pad's
// acquisition. Main thread only.
#pragma once

#include "platform/dinput/diBackend.h"
#include "platform/sdl/SdlInputState.h"

#include <memory>
#include <string>

namespace sdl {

class SdlInput final : public diBackend {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's joysticks, game controllers and haptics; false, with the
    // reason in whyNot(), when there are none to read (the keyboard still works).
    bool start();
    void stop();
    const std::string& whyNot() const { return whyNot_; }

    // Makes this the input backend; uninstall() (and the destructor) give the
    // headless one back.
    void install();
    void uninstall();

    // How controllers opened from now on reach their force feedback (SDL's
    // haptics and rumble by default).
    void setHapticOpener(HapticOpener opener) { state_->openHaptic = std::move(opener); }

    // A key of the window pressed or released (scancode: SDL_Scancode).
    void keyEvent(int scancode, bool down);
    // The window gained or lost the keyboard focus.
    void focusChanged(bool focused);

    diResult createInput(std::unique_ptr<diInput>& input) override;

private:
    std::shared_ptr<SdlInputState> state_;
    std::string whyNot_;
    bool started_ = false;
    bool hapticStarted_ = false;
    bool installed_ = false;
};

}  // namespace sdl
