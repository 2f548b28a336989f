/*
 * Numbers the failures that the device layer reports itself, in the same type as Direct3D results,
 * so both kinds travel through the same return values and checks. The values must stay distinct,
 * because callers compare them to pick a message.
 */
#pragma once

#include "platform/d3d8/d3dResult.h"

// The framework's own failure codes; each has its error-box text (codes 2001
// to 2011 of the player's messages, see wsDxApplication::errorText).
namespace wsDxAppError
{
constexpr d3dResult NoDirect3D = static_cast<d3dResult>(0x82000001u);
constexpr d3dResult Generic = static_cast<d3dResult>(0x82000002u);
constexpr d3dResult NoCompatibleDevices = static_cast<d3dResult>(0x82000003u);
constexpr d3dResult NoWindowableDevices = static_cast<d3dResult>(0x82000004u);
// Enumeration can also report this one as a warning beside a successful result, when the reference
// device takes over.
constexpr d3dResult NoHardwareDevice = static_cast<d3dResult>(0x82000005u);
constexpr d3dResult HardwareLacksFunctionality = static_cast<d3dResult>(0x82000006u);
constexpr d3dResult HardwareNotWindowable = static_cast<d3dResult>(0x82000007u);
constexpr d3dResult HardwareNotOnDesktop = static_cast<d3dResult>(0x82000008u);
constexpr d3dResult HardwareLacksDesktopFunctionality = static_cast<d3dResult>(0x82000009u);
constexpr d3dResult Unnamed = static_cast<d3dResult>(0x8200000Au);
constexpr d3dResult MediaNotFound = static_cast<d3dResult>(0x8200000Bu);
constexpr d3dResult ResetFailed = static_cast<d3dResult>(0x8200000Cu);
} // namespace wsDxAppError
