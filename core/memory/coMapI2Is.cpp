/*
 * Keeps a fixed table of lists that stay null until their first value, so reading and dumping must
 * both tell an absent list from a filled one. init has to run before add can store anything.
 */
#include "core/memory/coMapI2Is.h"

#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"

void coMapI2Is::init(int n)
{
    // resize alone would keep lists from an earlier init, so clearing first makes a second init
    // start empty.
    m_buckets.clear();
    m_buckets.resize(n > 0 ? static_cast<size_t>(n) : 0);
}

void coMapI2Is::add(int bucket, int32_t value)
{
    if (bucket < 0 || bucket >= bucketCount())
        return;
    auto& list = m_buckets[static_cast<size_t>(bucket)];
    if (!list)
        list = std::make_unique<std::vector<int32_t>>();
    list->push_back(value);
}

int32_t coMapI2Is::get(int bucket, int position) const
{
    if (bucket < 0 || bucket >= bucketCount())
        return kMissing;
    const auto& list = m_buckets[static_cast<size_t>(bucket)];
    if (!list || position < 0 || static_cast<size_t>(position) >= list->size())
        return kMissing;
    return (*list)[static_cast<size_t>(position)];
}

void coMapI2Is::clear()
{
    for (auto& list : m_buckets)
        list.reset();
}

void coMapI2Is::dump() const
{
    logPrintf("coMapI2Is:\n");
    const enLogBlock block;
    for (int bucket = 0; bucket < bucketCount(); ++bucket)
    {
        logPrintf("[%4d] ", bucket);
        if (const auto& list = m_buckets[static_cast<size_t>(bucket)])
        {
            for (int32_t value : *list)
            {
                // get still reaches what lies behind the marker: after 7, -1, 9, position 2 gives
                // 9 though the line stops at 7.
                if (value == kMissing)
                    break;
                logPrintf("%d ", value);
            }
        }
        logPrintf("\n");
    }
}
