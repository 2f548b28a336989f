#pragma once

#include "core/text/enNameMapI2S.h"
#include "core/text/enNameMapS2I.h"
#include "core/memory/meBuckets.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The process-wide name table: interns each text once and hands out dense
// ids in order of first interning, id 0 being "Null". Records are never
// freed or moved, so a name's text pointer lives for the whole run.
// Interning costs one hash and a chain walk; no lock, main thread only.
class enNameManager
{
public:
    // Made on first use (static objects make names before main) and never
    // destroyed, so names stay valid during static destruction too.
    static enNameManager& instance();

    // A table of its own, "Null" already at id 0. The game uses instance().
    enNameManager();

    enNameManager(const enNameManager&) = delete;
    enNameManager& operator=(const enNameManager&) = delete;

    // The id of the text, interning it when new. Null text: 0. A text too
    // long for a pool bucket (about 400 kB) cannot be interned and gives 0.
    std::int32_t getId(const char* text);
    // The same for a text of length bytes that need not end in a zero; a
    // zero byte inside ends the text there, as it would a C string.
    std::int32_t getId(const char* text, std::size_t length);
    // The ids of count texts, interned in order as getId would one by one,
    // but with their lookups' memory reads started together, so a big table
    // waits for memory once per batch instead of once per text. Texts that
    // lie in one buffer readable up to readableEnd are read a word at a time
    // there; null when they do not. zeroFree: the caller knows that no text
    // holds a zero byte, so none is looked for.
    void getIds(const std::string_view* texts, std::size_t count, std::int32_t* ids,
                const char* readableEnd = nullptr, bool zeroFree = false);

    // Null for an id outside the table.
    const char* getText(std::int32_t id) const { return m_idToText.getText(id); }
    // The text with its length, which its record keeps; empty with a null
    // data() for an id outside the table.
    std::string_view getView(std::int32_t id) const
    {
        const char* const text = getText(id);
        if (text == nullptr)
            return {};
        return {text, enNameMapS2I::Record::ofText(text).length};
    }
    std::int32_t getCount() const { return m_idToText.getCount(); }

    void dump() const;

private:
    template <bool kZeroFree>
    void internAll(const std::string_view* texts, std::size_t count, std::int32_t* ids, const char* readableEnd);
    std::int32_t intern(const enNameMapS2I::Probe& probe)
    {
        const std::int32_t known = m_textToRecord.find(probe);
        return known != enNameMapS2I::kAbsent ? known : add(probe);
    }
    // A new name's record, linked; its id.
    std::int32_t add(const enNameMapS2I::Probe& probe);

    meBuckets m_records;
    enNameMapI2S m_idToText;
    enNameMapS2I m_textToRecord;
};
