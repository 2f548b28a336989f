// How long a test waits, at most, for what another thread, process or server
// brings (see win32::testing::patience): the seconds given times
// KORLAN_TIMEOUT_SCALE. Only a wait that nothing else ends uses it; a verdict
// never does.
#pragma once

#include "platform/win32/tests/TestPatience.h"

#include <chrono>

inline std::chrono::seconds enTestPatience(int seconds)
{
    return win32::testing::patience(seconds);
}
