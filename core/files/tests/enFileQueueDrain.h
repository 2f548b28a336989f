// Empties the one file queue between tests: every waiting job is served, the
// failed ones too, and every finished job is deleted. A failed job holds back
// the rest of its kind until the next processing, so one pass is not enough.
#pragma once

#include "core/files/enASyncFileQueue.h"

namespace fileTest
{
// A job that keeps asking for more work (a save that reloads) ends well within this.
constexpr int kMaxDrainPasses = 20;

inline void drainFileQueue()
{
    enASyncFileQueue& queue = enASyncFileQueue::instance();
    for (int pass = 0; pass < kMaxDrainPasses && (queue.nextRead() != nullptr || queue.nextWrite() != nullptr);
         ++pass)
    {
        queue.process();
        queue.deleteFinished();
    }
    queue.deleteFinished();
}
}
