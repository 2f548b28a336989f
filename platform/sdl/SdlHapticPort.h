// A game controller's force feedback through SDL2: its haptic device for the
// four effects where it has one, its rumble motors otherwise. Lives no longer
// than the joystick it was made for.
#pragma once

#include "platform/sdl/HapticPort.h"

struct _SDL_Joystick;
struct _SDL_Haptic;

namespace sdl {

class SdlHapticPort final : public HapticPort {
public:
    explicit SdlHapticPort(_SDL_Joystick* joystick);
    ~SdlHapticPort() override;
    SdlHapticPort(const SdlHapticPort&) = delete;
    SdlHapticPort& operator=(const SdlHapticPort&) = delete;

    bool supports(diEffectType type) const override;
    bool canRumble() const override;
    int upload(const HapticEffect& effect) override;
    bool change(int id, const HapticEffect& effect) override;
    bool run(int id) override;
    bool halt(int id) override;
    void remove(int id) override;
    bool rumble(std::uint16_t strength) override;

private:
    _SDL_Joystick* joystick_;
    _SDL_Haptic* haptic_ = nullptr;
    unsigned int features_ = 0;
};

}  // namespace sdl
