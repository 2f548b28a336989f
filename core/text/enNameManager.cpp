/*
 * Interns texts: each is turned into a probe, looked up in the index, and given to add() when
 * absent. add() copies the text into a pool record, takes the next id for it and links the record
 * for later lookups. The text pointers handed out point into those records.
 */
#include "core/text/enNameManager.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
using Record = enNameMapS2I::Record;

constexpr const char* kNullText = "Null";

// Rounded up so that the next record in the pool stays aligned.
constexpr std::size_t recordSize(std::size_t textLength)
{
    // Where a Record takes 24 bytes and is aligned to 8, a 5-character text needs 24 + 5 + 1 = 30,
    // rounded up to 32.
    const std::size_t size = sizeof(Record) + textLength + 1;
    return (size + alignof(Record) - 1) / alignof(Record) * alignof(Record);
}
}

enNameManager& enNameManager::instance()
{
    static enNameManager* const manager = new enNameManager;
    return *manager;
}

enNameManager::enNameManager()
{
    // Must be the first text interned, because 0 is also returned for null texts and failed
    // allocations and has to mean this name.
    getId(kNullText);
}

std::int32_t enNameManager::getId(const char* text)
{
    if (text == nullptr)
        return 0;
    enNameMapS2I::Probe probe;
    enNameMapS2I::probeOf(text, std::strlen(text), probe);
    return intern(probe);
}

std::int32_t enNameManager::getId(const char* text, std::size_t length)
{
    if (text == nullptr)
        return 0;
    enNameMapS2I::Probe probe;
    enNameMapS2I::probeOf(text, length, probe);
    return intern(probe);
}

void enNameManager::getIds(const std::string_view* texts, std::size_t count, std::int32_t* ids,
                           const char* readableEnd, bool zeroFree)
{
    if (zeroFree)
        internAll<true>(texts, count, ids, readableEnd);
    else
        internAll<false>(texts, count, ids, readableEnd);
}

template <bool kZeroFree>
void enNameManager::internAll(const std::string_view* texts, std::size_t count, std::int32_t* ids,
                              const char* readableEnd)
{
    // A batch's index memory is all asked for before the first lookup. In
    // a document most texts repeat and hit cached slots; a batch this large
    // still holds several new ones, whose misses then overlap.
    constexpr std::size_t kBatch = 64;
    enNameMapS2I::Probe probes[kBatch];
    for (std::size_t first = 0; first < count; first += kBatch)
    {
        // 150 texts make batches of 64, 64 and 22.
        const std::size_t batch = std::min(kBatch, count - first);
        for (std::size_t i = 0; i < batch; ++i)
        {
            enNameMapS2I::probeOf<kZeroFree>(texts[first + i].data(), texts[first + i].size(), readableEnd, probes[i]);
            m_textToRecord.prefetch(probes[i]);
        }
        // Lookups wait until this pass and run in order, so a text repeated within the batch finds
        // the record its first occurrence added. If an insertion makes the index grow and move,
        // the remaining prefetches are merely wasted.
        for (std::size_t i = 0; i < batch; ++i)
            ids[first + i] = texts[first + i].data() == nullptr ? 0 : intern(probes[i]);
    }
}

std::int32_t enNameManager::add(const enNameMapS2I::Probe& probe)
{
    const std::size_t length = probe.length;
    void* piece = m_records.alloc(recordSize(length));
    if (piece == nullptr)
        return 0;

    Record* record = new (piece) Record;
    std::memcpy(record->getText(), probe.text, length);
    record->getText()[length] = '\0';
    record->hash = enNameMapS2I::hash(probe.text, length);
    record->indexHash = probe.hash();
    record->length = static_cast<std::uint32_t>(length);
    // The id table gets the record's own copy, as the caller's text may not last. Text, hashes,
    // length and id must all be set before link(), which builds the index slot from them.
    record->id = m_idToText.add(record->getText());
    m_textToRecord.link(record);
    return record->id;
}

void enNameManager::dump() const
{
    logPrintf("enNameManager:\n");
    m_idToText.dump();
    m_textToRecord.dump();
}
