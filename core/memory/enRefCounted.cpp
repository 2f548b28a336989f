#include "core/memory/enRefCounted.h"

#include "core/text/enLog.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr const char* kStillHeld = "enRefCounted: Fatal - object %p destroyed while it has %d holders\n";
}

enRefCounted::~enRefCounted()
{
    if (count == 0)
        return;
    // The log may have no sink yet (or any more), so standard error too.
    logPrintf(kStillHeld, static_cast<void*>(this), count);
    std::fprintf(stderr, kStillHeld, static_cast<void*>(this), count);
    std::abort();
}
