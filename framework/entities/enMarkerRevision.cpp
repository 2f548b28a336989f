#include "framework/entities/enMarkerRevision.h"

#include <atomic>

std::uint64_t enMarkerRevision::next()
{
    // Shared by the lists of every thread; 0 is never handed out.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
