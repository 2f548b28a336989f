#pragma once

#include "framework/control/enController.h"

#include <array>

// The in-race game keys: eleven command bytes. The handler writes the first
// two each step (Escape pressed, F8 pressed); the game-keys behaviour owns
// the meaning of the rest.
class enController_Game : public enController
{
public:
    static constexpr int kCommandCount = 11;
    static constexpr int kEscapePressed = 0;
    static constexpr int kF8Pressed = 1;

    explicit enController_Game(int index) : enController(index, kGameKeys) {}

    std::array<bool, kCommandCount> commands{};
};
