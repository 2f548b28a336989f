/*
 * Hashes texts and files each record twice: in a chain by its byte-wise hash, and in an index slot
 * by its word-wise one. link() fills both and doubles the index when it gets crowded; lookups use
 * the index alone, and dump() walks the chains. A text must yield the same tag and key in link()
 * as in a later probe, or it would not be found.
 */
#include "core/text/enNameMapS2I.h"

#include "core/text/enLog.h"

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
    // With h = 0x01234567 and 'A' (0x41) this gives 0x123456B1; g is 0x10000000, folded in as
    // 0x10, and the result is 0x023456A1. The top nibble is clear after each step, so the next
    // shift loses no bits.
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

void enNameMapS2I::probeLong(const char* text, std::size_t length, Probe& probe)
{
    using namespace enTextWords;
    // A text cut here must get the probe it would have had without the zero byte, or it would be
    // interned twice. Hence a short remainder goes back to probeOf(), which now finds no zero and
    // does not return here.
    if (const void* zero = std::memchr(text, '\0', length))
    {
        // Rare: the text stops at its zero byte.
        length = static_cast<std::size_t>(static_cast<const char*>(zero) - text);
        if (length <= kWordsLength)
            return probeOf(text, length, probe);
    }
    // Sixteen bytes a round; the last round takes the last sixteen bytes,
    // overlapping the round before when the length is not a multiple.
    std::uint64_t h = length;
    // The strict comparison leaves at least one byte for the last round. For 40 bytes the loop
    // reads 0 to 15 and 16 to 31, and the last round reads 24 to 39.
    std::size_t done = 0;
    for (; done + 2 * kWord < length; done += 2 * kWord)
        h = mix(loadWord(text + done) ^ kSeedFirst ^ h, loadWord(text + done + kWord) ^ kSeedLast);
    h = mix(loadWord(text + length - 2 * kWord) ^ kSeedFirst ^ h, loadWord(text + length - kWord) ^ kSeedLast ^ length);
    probe.text = text;
    probe.length = static_cast<std::uint32_t>(length);
    probe.tag = tagOf(static_cast<std::uint32_t>(h), length);
    probe.key = 0;
}

// Called by find() for texts too long to live in their slot, so the key is a record address. A
// free slot does not get this far: its key 0 equals such a probe's key, and find() returns its
// kAbsent id first.
bool enNameMapS2I::holdsText(const Slot& slot, const Probe& probe)
{
    using namespace enTextWords;
    const auto* record = reinterpret_cast<const Record*>(static_cast<std::uintptr_t>(slot.key));
    const std::size_t length = probe.length;
    // Equal tags do not settle this, since lengths from 255 up share one tag value.
    if (record->length != length)
        return false;
    const char* const kept = record->getText();
    if (length > 4 * kWord)
        return std::memcmp(kept, probe.text, length) == 0;
    // Longer than a word: two or four overlapping words cover it without a
    // call.
    const auto differs = [&](std::size_t at) { return loadWord(kept + at) ^ loadWord(probe.text + at); };
    // For 11 bytes the words start at 0 and 3; for 20 bytes, below, at 0, 8, 4 and 12.
    if (length <= 2 * kWord)
        return (differs(0) | differs(length - kWord)) == 0;
    return (differs(0) | differs(kWord) | differs(length - 2 * kWord) | differs(length - kWord)) == 0;
}

std::int32_t enNameMapS2I::find(const char* text, std::size_t length, std::uint32_t indexHash) const
{
    Probe probe;
    probeOf(text, length, probe);
    // Just the tag is replaced; length and key still come from the text, so a match under a shared
    // hash is still decided by the text itself.
    probe.tag = tagOf(indexHash, probe.length);
    return find(probe);
}

void enNameMapS2I::link(Record* record)
{
    const std::uint32_t bucket = bucketOf(record->hash);
    record->next = m_chains[bucket];
    m_chains[bucket] = record;

    // Grows once more than three quarters would be in use: with 8,192 slots, the 6,145th record
    // doubles them to 16,384. The free slots left over are what ends the search loops in find()
    // and addToIndex().
    if ((m_indexed + 1) * 4 > m_index.size() * 3)
    {
        std::vector<Slot> old(m_index.size() * 2);
        old.swap(m_index);
        // The view and mask must follow the new storage before anything is put back, because
        // addToIndex() places slots by the mask.
        m_slots = m_index.data();
        m_mask = m_index.size() - 1;
        for (const Slot& kept : old)
        {
            if (kept.id != kAbsent)
                addToIndex(kept);
        }
    }
    Slot slot;
    slot.tag = tagOf(record->indexHash, record->length);
    slot.id = record->id;
    if (record->length <= kSlotTextLength)
    {
        // The key is made by the same function as a lookup's, so that find() can match a short
        // text by comparing the two words.
        Probe probe;
        probeOf(record->getText(), record->length, probe);
        slot.key = probe.key;
    }
    else
        slot.key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record));
    addToIndex(slot);
    ++m_indexed;
}

void enNameMapS2I::addToIndex(const Slot& slot)
{
    // Takes the next free slot, wrapping at the end; the mask works because the size stays a power
    // of two. Duplicates are not looked for, so the caller must know the text is new.
    std::size_t at = slot.tag & m_mask;
    while (m_index[at].id != kAbsent)
        at = (at + 1) & m_mask;
    m_index[at] = slot;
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
        // link() inserts at the front, so each chain prints its newest name first.
        for (const Record* record = head; record != nullptr; record = record->next)
            logPrintf("[%s] ", record->getText());
        logPrintf("\n");
    }
}
