#include "core/text/enNameMapS2I.h"

#include "core/text/enLog.h"

#include <bit>
#include <cstring>

namespace
{
constexpr std::uint32_t kTopNibble = 0xF0000000u;
constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::size_t kWord = sizeof(std::uint64_t);

// Little-endian, whatever the host: byte i of the text is byte i of the word.
inline std::uint64_t loadWord(const char* text)
{
    std::uint64_t word = 0;
    std::memcpy(&word, text, kWord);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

inline std::uint64_t loadHalf(const char* text)
{
    std::uint32_t half = 0;
    std::memcpy(&half, text, sizeof half);
    if constexpr (std::endian::native == std::endian::big)
        half = __builtin_bswap32(half);
    return half;
}

// The last count (1 to 7) bytes as one word, read without passing the text's
// end: two overlapping halves, or three bytes. The bytes not filled are 0xFF,
// so that only the text's own zero bytes show as zeros.
inline std::uint64_t loadTail(const char* text, std::size_t count)
{
    if (count >= 4)
        return loadHalf(text) | (loadHalf(text + count - 4) << 32);
    const auto byte = [text](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])); };
    return byte(0) | (byte(count / 2) << 8) | (byte(count - 1) << 16) | 0xFFFFFFFFFF000000ull;
}

// Marks the lowest zero byte of the word exactly (higher marks may be false).
inline std::uint64_t zeroBytes(std::uint64_t word) { return (word - kLowBits) & ~word & kHighBits; }

inline std::uint64_t mixWord(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * kMix;
    return h ^ (h >> 29);
}
}

namespace
{
inline std::uint32_t hashStep(std::uint32_t h, char c)
{
    // Sign-extended whatever the signedness of char on this platform.
    const auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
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

std::uint32_t enNameMapS2I::indexHashOf(const char* text, std::size_t& length)
{
    std::uint64_t h = 0;
    std::size_t done = 0;
    for (; done + kWord <= length; done += kWord)
    {
        const std::uint64_t word = loadWord(text + done);
        if (zeroBytes(word) != 0)
            break;
        h = mixWord(h, word);
    }
    if (done < length)
    {
        const bool stoppedEarly = done + kWord <= length;
        const std::uint64_t word = stoppedEarly ? 0 : loadTail(text + done, length - done);
        if (stoppedEarly || zeroBytes(word) != 0)
        {
            // Rare: the text stops at a zero byte; hash it again as the shorter text.
            length = static_cast<std::size_t>(static_cast<const char*>(std::memchr(text, '\0', length)) - text);
            return indexHashOf(text, length);
        }
        h = mixWord(h, word);
    }
    h = mixWord(h, length);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Inlined into every lookup: it is a handful of loads.
[[gnu::always_inline]] inline enNameMapS2I::Key enNameMapS2I::keyOf(const char* text, std::size_t length)
{
    if (length > kWord)
        return {{loadWord(text), loadWord(text + length - kWord)}};
    if (length == kWord)
        return {{loadWord(text), 0}};
    if (length != 0)
        return {{loadTail(text, length), 0}};
    return {{0, 0}};
}

std::int32_t enNameMapS2I::find(const char* text, std::size_t length, std::uint32_t indexHash) const
{
    const bool inlined = length <= kInlineLength;
    const Key key = inlined ? keyOf(text, length) : Key{{0, 0}};
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t slot = slotOf(indexHash, mask);; slot = (slot + 1) & mask)
    {
        const Slot& at = m_index[slot];
        if (at.id == kAbsent)
            return kAbsent;
        if (at.hash != indexHash || at.length != length)
            continue;
        if (inlined)
        {
            if (at.key[0] == key.words[0] && at.key[1] == key.words[1])
                return at.id;
            continue;
        }
        const auto* record = reinterpret_cast<const Record*>(static_cast<std::uintptr_t>(at.key[0]));
        if (std::memcmp(record->getText(), text, length) == 0)
            return at.id;
    }
}

void enNameMapS2I::link(Record* record)
{
    const std::uint32_t bucket = bucketOf(record->hash);
    record->next = m_chains[bucket];
    m_chains[bucket] = record;

    if ((m_indexed + 1) * 2 > m_index.size())
    {
        std::vector<Slot> old(m_index.size() * 2);
        old.swap(m_index);
        for (const Slot& kept : old)
        {
            if (kept.id != kAbsent)
                addToIndex(kept);
        }
    }
    Slot slot;
    slot.hash = record->indexHash;
    slot.length = record->length;
    slot.id = record->id;
    if (record->length <= kInlineLength)
    {
        const Key key = keyOf(record->getText(), record->length);
        slot.key[0] = key.words[0];
        slot.key[1] = key.words[1];
    }
    else
        slot.key[0] = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record));
    addToIndex(slot);
    ++m_indexed;
}

void enNameMapS2I::addToIndex(const Slot& slot)
{
    const std::size_t mask = m_index.size() - 1;
    std::size_t at = slotOf(slot.hash, mask);
    while (m_index[at].id != kAbsent)
        at = (at + 1) & mask;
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
        for (const Record* record = head; record != nullptr; record = record->next)
            logPrintf("[%s] ", record->getText());
        logPrintf("\n");
    }
}
