/*
 * Checks a requested version against a fixed range, behind one process-wide atomic switch that
 * refuses every start.
 */
#include "platform/winsock/SocketLibrary.h"

#include <atomic>

namespace winsock {

namespace {

constexpr int lowestMajor = 1;
constexpr int highestMajor = 2;
constexpr int highestMinor = 2;

std::atomic<bool> refused{false};

}  // namespace

bool startup(int major, int minor)
{
    if (refused.load())
        return false;
    if (major < lowestMajor)
        return false;
    // Under major 1 any minor passes, so 1.9 is served while 2.3 is not.
    return major < highestMajor || (major == highestMajor && minor <= highestMinor);
}

void cleanup() {}

void refuseStartup(bool refuse)
{
    refused.store(refuse);
}

}  // namespace winsock
