#pragma once

#include <array>

// The car actions an action map binds, in the keyboard map's order, and
// their names in broker paths. The second gear-up binding is read under
// "GearUp" as well, so both readings are one binding.
enum class wsInputAction
{
    accelerator,
    brake,
    turnLeft,
    turnRight,
    gearUp,
    gearDown,
    changeView,
    lookBack,
    reset,
    gearUp2,
    handbrake,
    pause,
    fire,
    count
};

constexpr int kInputActionCount = static_cast<int>(wsInputAction::count);

constexpr std::array<const char*, kInputActionCount> kInputActionNames = {
    "Accel", "Brake", "TurnLeft", "TurnRight", "GearUp", "GearDown", "ChangeView",
    "LookBack", "Reset", "GearUp", "Handbrake", "Pause", "Fire",
};
static_assert(kInputActionNames.size() == static_cast<std::size_t>(wsInputAction::count));

constexpr const char* inputActionName(wsInputAction action)
{
    return kInputActionNames[static_cast<std::size_t>(action)];
}
