/*
 * Gives equal texts the same id. Both getId forms measure and hash the text and pass it to intern,
 * which returns the id of a known record or builds a new one in the pool and enters it in both
 * tables, id to text and text to id.
 */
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
    // With a 24-byte Record aligned to 8, "Null" needs 24 + 4 + 1 = 29 bytes, rounded up to 32.
    const std::size_t size = sizeof(Record) + textLength + 1;
    return (size + alignof(Record) - 1) / alignof(Record) * alignof(Record);
}
}

enNameManager& enNameManager::instance()
{
    // Never deleted, so destructors that run at program exit can still use it.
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
    std::size_t length = 0;
    const std::uint32_t hash = enNameMapS2I::hashAndMeasure(text, length);
    return intern(text, length, hash);
}

std::int32_t enNameManager::getId(const char* text, std::size_t length)
{
    if (text == nullptr)
        return 0;
    // Cutting at the first zero byte makes both getId forms agree on the id of a text.
    if (const void* zero = std::memchr(text, '\0', length))
        length = static_cast<std::size_t>(static_cast<const char*>(zero) - text);
    return intern(text, length, enNameMapS2I::hash(text, length));
}

std::int32_t enNameManager::intern(const char* text, std::size_t length, std::uint32_t hash)
{
    if (const Record* known = m_textToRecord.find(text, length, hash))
        return known->id;

    void* piece = m_records.alloc(recordSize(length));
    if (piece == nullptr)
        return 0;

    Record* record = new (piece) Record;
    std::memcpy(record->getText(), text, length);
    record->getText()[length] = '\0';
    record->hash = hash;
    record->length = static_cast<std::uint32_t>(length);
    record->id = m_idToText.add(record->getText());
    // Must come after hash and length are set: link files the record by its hash, and find
    // compares both.
    m_textToRecord.link(record);
    return record->id;
}

void enNameManager::dump() const
{
    logPrintf("enNameManager:\n");
    m_idToText.dump();
    m_textToRecord.dump();
}
