/*
 * Hashes texts and finds their records. Each record is entered twice by link: in a chain, which
 * dump prints, and in m_index, which find probes from the slot its hash selects up to the first
 * free one. Records are not removed, so a free slot proves that the text is unknown.
 */
#include "core/enNameMapS2I.h"

#include "core/enLog.h"

#include <cstring>

namespace
{
constexpr std::uint32_t kTopNibble = 0xF0000000u;
}

namespace
{
inline std::uint32_t hashStep(std::uint32_t h, char c)
{
    // Sign-extended whatever the signedness of char on this platform.
    const auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    // The top nibble is 0 after each step, so the shift loses no bits. If this sum is 0x10000041,
    // g is 0x10000000, g >> 24 is 0x10, and the step returns 0x51.
    h = (h << 4) + value;
    const std::uint32_t g = h & kTopNibble;
    // The same as folding g in and clearing it when g is 0: no branch.
    return (h ^ (g >> 24)) & ~g;
}
}

std::uint32_t enNameMapS2I::hash(const char* text)
{
    std::size_t length = 0;
    return hashAndMeasure(text, length);
}

std::uint32_t enNameMapS2I::hash(const char* text, std::size_t length)
{
    std::uint32_t h = 0;
    for (std::size_t i = 0; i < length; ++i)
        h = hashStep(h, text[i]);
    return h;
}

std::uint32_t enNameMapS2I::hashAndMeasure(const char* text, std::size_t& length)
{
    std::uint32_t h = 0;
    const char* c = text;
    for (; *c != '\0'; ++c)
        h = hashStep(h, *c);
    length = static_cast<std::size_t>(c - text);
    return h;
}

const enNameMapS2I::Record* enNameMapS2I::find(const char* text, std::size_t length, std::uint32_t fullHash) const
{
    // The mask works as a modulo because the index size starts as a power of two and only doubles.
    // The search ends because at least half of the slots are free.
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = slotOf(fullHash, mask);; slot = (slot + 1) & mask)
    {
        const Slot& at = m_index[slot];
        if (at.record == nullptr)
            return nullptr;
        if (at.hash == fullHash && at.record->length == length &&
            std::memcmp(at.record->getText(), text, length) == 0)
            return at.record;
    }
}

// Does not look for an equal text, so the caller must have tried find first, as
// enNameManager::intern does.
void enNameMapS2I::link(Record* record)
{
    const std::uint32_t bucket = bucketOf(record->hash);
    record->next = m_chains[bucket];
    m_chains[bucket] = record;

    // With 8192 slots, the 4096th record still fits (4096 * 2 = 8192), while the 4097th gives 8194
    // and doubles the index.
    if ((m_indexed + 1) * 2 > m_index.size())
    {
        std::vector<Slot> old(m_index.size() * 2);
        old.swap(m_index);
        // A record's slot depends on the mask, so the old entries must be placed anew and cannot
        // be copied across.
        for (const Slot& kept : old)
        {
            if (kept.record != nullptr)
                addToIndex(kept.record);
        }
    }
    addToIndex(record);
    ++m_indexed;
}

void enNameMapS2I::addToIndex(const Record* record)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t slot = slotOf(record->hash, mask);
    while (m_index[slot].record != nullptr)
        slot = (slot + 1) & mask;
    m_index[slot] = {record->hash, record};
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
