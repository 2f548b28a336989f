// How long a test waits, at most, for what another thread, process or server
// brings: the seconds given times KORLAN_TIMEOUT_SCALE (1 to 100), which CTest
// sets for every entry and a loaded machine's runs raise. Only a wait that
// nothing else ends uses it; a verdict never does.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace win32::testing {

inline std::chrono::seconds patience(int seconds)
{
    const char* scale = std::getenv("KORLAN_TIMEOUT_SCALE");
    const int factor = scale != nullptr ? std::atoi(scale) : 1;
    return std::chrono::seconds(seconds * std::clamp(factor, 1, 100));
}

}  // namespace win32::testing
