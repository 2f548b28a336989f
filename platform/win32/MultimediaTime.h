// Milliseconds of the system's multimedia timer: a 32-bit count that wraps
// after about 49 days. Read from the performance counter, so a test clock
// installed there moves it too.
#pragma once

#include <cstdint>

namespace win32 {

std::uint32_t timeGetTime();

}  // namespace win32
