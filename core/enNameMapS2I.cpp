#include "core/enNameMapS2I.h"

#include "core/enLog.h"

#include <cstring>

namespace
{
constexpr std::uint32_t kTopNibble = 0xF0000000u;
}

std::uint32_t enNameMapS2I::hash(const char* text)
{
    std::uint32_t h = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // Sign-extended whatever the signedness of char on this platform.
        const auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*c)));
        h = (h << 4) + value;
        const std::uint32_t g = h & kTopNibble;
        if (g != 0)
        {
            h ^= g >> 24;
            h &= ~g;
        }
    }
    return h;
}

const enNameMapS2I::Record* enNameMapS2I::find(const char* text, std::uint32_t bucket) const
{
    for (const Record* record = m_chains[bucket]; record != nullptr; record = record->next)
    {
        if (std::strcmp(record->getText(), text) == 0)
            return record;
    }
    return nullptr;
}

void enNameMapS2I::link(Record* record, std::uint32_t bucket)
{
    record->next = m_chains[bucket];
    m_chains[bucket] = record;
}

void enNameMapS2I::dump() const
{
    logPrintf("  enNameMapS2I:\n");
    for (std::uint32_t bucket = 0; bucket < kBucketCount; ++bucket)
    {
        const Record* const head = m_chains[bucket];
        if (head == nullptr)
            continue;
        int count = 0;
        for (const Record* record = head; record != nullptr; record = record->next)
            ++count;
        logPrintf("    [%4d] ", static_cast<int>(bucket));
        logPrintf("[%2d] ", count);
        for (const Record* record = head; record != nullptr; record = record->next)
            logPrintf("[%s] ", record->getText());
        logPrintf("\n");
    }
}
