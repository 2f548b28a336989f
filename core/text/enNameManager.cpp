#include "core/text/enNameManager.h"

#include "core/text/enLog.h"

#include <cstring>
#include <new>

namespace
{
using Record = enNameMapS2I::Record;

constexpr const char* kNullText = "Null";

// Rounded up so that the next record in the pool stays aligned.
constexpr std::size_t recordSize(std::size_t textLength)
{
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
    getId(kNullText);
}

std::int32_t enNameManager::getId(const char* text)
{
    if (text == nullptr)
        return 0;
    std::size_t length = std::strlen(text);
    const std::uint32_t indexHash = enNameMapS2I::indexHashOf(text, length);
    return intern(text, length, indexHash);
}

std::int32_t enNameManager::getId(const char* text, std::size_t length)
{
    if (text == nullptr)
        return 0;
    const std::uint32_t indexHash = enNameMapS2I::indexHashOf(text, length);
    return intern(text, length, indexHash);
}

void enNameManager::getIds(const std::string_view* texts, std::size_t count, std::int32_t* ids)
{
    constexpr std::size_t kBatch = 16;
    std::uint32_t hashes[kBatch];
    std::size_t lengths[kBatch];
    for (std::size_t first = 0; first < count; first += kBatch)
    {
        const std::size_t batch = count - first < kBatch ? count - first : kBatch;
        for (std::size_t i = 0; i < batch; ++i)
        {
            lengths[i] = texts[first + i].size();
            hashes[i] = enNameMapS2I::indexHashOf(texts[first + i].data(), lengths[i]);
            m_textToRecord.prefetch(hashes[i]);
        }
        for (std::size_t i = 0; i < batch; ++i)
            ids[first + i] = texts[first + i].data() == nullptr ? 0 : intern(texts[first + i].data(), lengths[i], hashes[i]);
    }
}

std::int32_t enNameManager::intern(const char* text, std::size_t length, std::uint32_t indexHash)
{
    if (const std::int32_t known = m_textToRecord.find(text, length, indexHash); known != enNameMapS2I::kAbsent)
        return known;

    void* piece = m_records.alloc(recordSize(length));
    if (piece == nullptr)
        return 0;

    Record* record = new (piece) Record;
    std::memcpy(record->getText(), text, length);
    record->getText()[length] = '\0';
    record->hash = enNameMapS2I::hash(text, length);
    record->indexHash = indexHash;
    record->length = static_cast<std::uint32_t>(length);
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
