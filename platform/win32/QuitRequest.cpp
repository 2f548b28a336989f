#include "platform/win32/QuitRequest.h"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace win32 {

namespace {

// Written from a signal handler: only a lock-free atomic is safe there.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onQuitSignal(int)
{
    requested.store(true);
}

}  // namespace

bool installQuitRequestHandler()
{
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second request takes the system's default: the process ends
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

bool quitRequested()
{
    return requested.load();
}

void clearQuitRequest()
{
    requested.store(false);
}

}  // namespace win32
