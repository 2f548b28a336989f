#pragma once
// Result codes of the graphics interface: 0 is success, negative words are
// failures. Only the codes that our renderer tests for or reports are named;
// a backend may return any other negative word, which callers treat as failure.
#include <cstdint>

using d3dResult = std::int32_t;

namespace d3dError
{
constexpr d3dResult Ok = 0;
constexpr d3dResult Generic = static_cast<d3dResult>(0x80004005u);
constexpr d3dResult OutOfMemory = static_cast<d3dResult>(0x8007000Eu);
constexpr d3dResult OutOfVideoMemory = static_cast<d3dResult>(0x8876017Cu);
constexpr d3dResult UnsupportedColourOperation = static_cast<d3dResult>(0x88760819u);
constexpr d3dResult TooManyOperations = static_cast<d3dResult>(0x8876081Du);
constexpr d3dResult NotFound = static_cast<d3dResult>(0x88760866u);
constexpr d3dResult DeviceLost = static_cast<d3dResult>(0x88760868u);
constexpr d3dResult DeviceNotReset = static_cast<d3dResult>(0x88760869u);
constexpr d3dResult NotAvailable = static_cast<d3dResult>(0x8876086Au);
constexpr d3dResult InvalidCall = static_cast<d3dResult>(0x8876086Cu);
} // namespace d3dError

constexpr bool d3dFailed(d3dResult result)
{
    return result < 0;
}
