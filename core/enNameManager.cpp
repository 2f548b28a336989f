#include "core/enNameManager.h"

#include "core/enLog.h"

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

    const std::uint32_t bucket = enNameMapS2I::getBucket(text);
    if (const Record* known = m_textToRecord.find(text, bucket))
        return known->id;

    const std::size_t length = std::strlen(text);
    void* piece = m_records.alloc(recordSize(length));
    if (piece == nullptr)
        return 0;

    Record* record = new (piece) Record;
    std::memcpy(record->getText(), text, length + 1);
    record->id = m_idToText.add(record->getText());
    m_textToRecord.link(record, bucket);
    return record->id;
}

void enNameManager::dump() const
{
    logPrintf("enNameManager:\n");
    m_idToText.dump();
    m_textToRecord.dump();
}
