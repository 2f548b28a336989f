#pragma once
// The input interface object: enumerates game controllers and opens
// devices. Destroying it releases it.
#include "platform/dinput/diDevice.h"

#include <functional>
#include <memory>

class diInput
{
public:
    static constexpr std::uint32_t kSystemKeyboard = 0xFFFFFFFFu;

    virtual ~diInput() = default;

    // Calls the visitor with each attached game controller in order while
    // it answers true.
    virtual diResult enumGameControllers(const std::function<bool(const diDeviceInstance&)>& visit) = 0;
    // kSystemKeyboard opens the keyboard; otherwise an enumerated instance id.
    virtual diResult createDevice(std::uint32_t instanceId, std::unique_ptr<diDevice>& device) = 0;
};
