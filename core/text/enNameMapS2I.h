#pragma once

#include "core/text/enTextWords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The text-to-id half of the name table: 4,001 hash chains of name records,
// never resized, which the dump shows. Lookups go through an open-addressing
// index over the same records (grown at half full), so a big table costs one
// probe or two instead of a long chain walk. A slot keeps the index hash,
// length and id and, for a short text, the text itself, so a miss compares no
// text and a hit on a short name reads no record at all. The index hash is
// read a word at a time, so a lookup never computes the chains' hash, which
// takes a byte at a time; only a new name needs it. The records live in the pool.
class enNameMapS2I
{
public:
    static constexpr std::uint32_t kBucketCount = 4001;

    enNameMapS2I() = default;
    // The index view points into the map's own storage.
    enNameMapS2I(const enNameMapS2I&) = delete;
    enNameMapS2I& operator=(const enNameMapS2I&) = delete;

    // A name record: its text, with the zero byte, follows it in the same piece.
    struct Record
    {
        Record* next = nullptr; // in the same chain
        std::int32_t id = 0;
        std::uint32_t hash = 0;   // the full hash of the text
        std::uint32_t length = 0; // bytes of the text, without its zero
        std::uint32_t indexHash = 0; // its probe's hash

        char* getText() { return reinterpret_cast<char*>(this + 1); }
        const char* getText() const { return reinterpret_cast<const char*>(this + 1); }
        // The record whose getText() this is.
        static const Record& ofText(const char* text) { return *(reinterpret_cast<const Record*>(text) - 1); }
    };

    // The PJW hash of System V symbol tables, but over signed characters:
    // bytes 128 to 255 count as -128 to -1.
    static std::uint32_t hash(const char* text);
    // The same over length bytes (zero bytes included).
    static std::uint32_t hash(const char* text, std::size_t length);
    // The hash of a zero-terminated text, and its length, in one pass.
    static std::uint32_t hashAndMeasure(const char* text, std::size_t& length);
    static std::uint32_t getBucket(const char* text) { return hash(text) % kBucketCount; }
    static std::uint32_t bucketOf(std::uint32_t fullHash) { return fullHash % kBucketCount; }

    // What a lookup needs of a text, worked out once: the index hash and
    // length as one word, as a slot keeps them, and a short text's word.
    struct Probe
    {
        const char* text;
        std::uint32_t length;
        std::uint32_t tag; // see tagOf
        std::uint64_t key; // a text of up to kSlotTextLength bytes; else 0

        std::uint32_t hash() const { return tag & kHashMask; }
    };
    // The probe of the text of at most length bytes that ends before its
    // first zero byte (the text is cut there). Filled in place: a probe
    // handed back through memory would be stored a field at a time and read
    // back whole, which stalls. Inlined: a lookup is a few dozen
    // instructions, and a call would add a good part of that.
    [[gnu::always_inline]] static void probeOf(const char* text, std::size_t length, Probe& probe)
    {
        using namespace enTextWords;
        if (length <= kWordsLength) [[likely]]
        {
            std::uint64_t low = 0;
            std::uint64_t high = 0;
            if (length > kWord)
            {
                low = loadWord(text);
                // The last word, shifted down past the bytes the first holds.
                high = loadWord(text + length - kWord) >> 8 * (kWordsLength - length);
            }
            else
                low = loadUpTo(text, length);
            // Only the text's own bytes are looked at: the rest are zero.
            if ((zeroBytes(low | ~kLowMasks[length]) | zeroBytes(high | ~kHighMasks[length])) == 0) [[likely]]
                return probeShort(text, length, low, high, probe);
        }
        probeLong(text, length, probe);
    }
    // The same for a text that lies in memory readable up to readableEnd:
    // a short one is then read as two whole words, without a branch on its
    // length. With kZeroFree the caller knows that the text holds no zero
    // byte.
    template <bool kZeroFree = false>
    [[gnu::always_inline]] static void probeOf(const char* text, std::size_t length, const char* readableEnd,
                                               Probe& probe)
    {
        using namespace enTextWords;
        // As integers: a null end leaves no room.
        const std::intptr_t room = reinterpret_cast<std::intptr_t>(readableEnd) - reinterpret_cast<std::intptr_t>(text);
        if (length <= kWordsLength && text != nullptr && room >= static_cast<std::intptr_t>(kWordsLength)) [[likely]]
        {
            const std::uint64_t low = loadWord(text);
            const std::uint64_t high = loadWord(text + kWord);
            // Marks below a word's first zero byte are exact, so the text's
            // own bytes show whether it holds one.
            const std::uint64_t lowMask = kLowMasks[length];
            const std::uint64_t highMask = kHighMasks[length];
            if (kZeroFree || ((zeroBytes(low) & lowMask) | (zeroBytes(high) & highMask)) == 0) [[likely]]
                return probeShort(text, length, low & lowMask, high & highMask, probe);
        }
        probeOf(text, length, probe);
    }

    static constexpr std::int32_t kAbsent = -1;
    // The id of the record whose text is the probe's, or kAbsent.
    [[gnu::always_inline]] std::int32_t find(const Probe& probe) const
    {
        for (std::size_t slot = probe.tag & m_mask;; slot = (slot + 1) & m_mask)
        {
            const Slot& at = m_slots[slot];
            // Equal tags mean the same length, or both past the tag's. A
            // free slot that matches (the empty text's tag can be 0) is a
            // miss all the same, and a longer text's probe never matches
            // its slot's key, which is a record.
            if (at.tag == probe.tag)
            {
                if (at.key == probe.key)
                    return at.id;
                if (probe.length > kSlotTextLength && holdsText(at, probe))
                    return at.id;
            }
            if (at.id == kAbsent)
                return kAbsent;
        }
    }
    // The same for those length bytes looked up under the given index hash.
    std::int32_t find(const char* text, std::size_t length, std::uint32_t indexHash) const;

    // Starts reading the index where find would look for the probe.
    void prefetch(const Probe& probe) const { __builtin_prefetch(&m_slots[probe.tag & m_mask]); }

    // Puts the record (hash, index hash and length set) at the front of its
    // bucket's chain.
    void link(Record* record);

    void dump() const;

private:
    static constexpr std::size_t kInitialIndexSize = 8192; // a power of two
    static constexpr std::size_t kSlotTextLength = 8; // texts up to this long live in their slot
    static constexpr std::size_t kWordsLength = 16; // texts up to this long are hashed as two words
    static constexpr std::uint32_t kHashMask = 0xFFFFFF; // the tag's hash bits
    static constexpr std::uint32_t kLengthShift = 24;
    static constexpr std::uint32_t kTagLengths = 0xFF; // longer lengths share the last
    static constexpr std::uint64_t kSeedFirst = 0xA0761D6478BD642Full;
    static constexpr std::uint64_t kSeedLast = 0xE7037ED1A0B428DBull;

    // A text of at most kWordsLength bytes is read as two words, the bytes
    // past its end zero; with the length they tell apart every such text.
    static constexpr std::array<std::uint64_t, kWordsLength + 1> kLowMasks = [] {
        std::array<std::uint64_t, kWordsLength + 1> masks{};
        for (std::size_t length = 0; length <= kWordsLength; ++length)
            masks[length] = enTextWords::lowBytesMask(length);
        return masks;
    }();
    static constexpr std::array<std::uint64_t, kWordsLength + 1> kHighMasks = [] {
        std::array<std::uint64_t, kWordsLength + 1> masks{};
        for (std::size_t length = enTextWords::kWord; length <= kWordsLength; ++length)
            masks[length] = enTextWords::lowBytesMask(length - enTextWords::kWord);
        return masks;
    }();

    [[gnu::always_inline]] static void probeShort(const char* text, std::size_t length, std::uint64_t low,
                                                  std::uint64_t high, Probe& probe)
    {
        probe.text = text;
        probe.length = static_cast<std::uint32_t>(length);
        probe.tag = tagOf(static_cast<std::uint32_t>(mix(low ^ kSeedFirst, high ^ kSeedLast ^ length)),
                          static_cast<std::uint32_t>(length));
        probe.key = length <= kSlotTextLength ? low : 0;
    }

    // The two halves of the full product folded together: every bit of
    // either word reaches every bit of the result.
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b)
    {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    }

    // 16 bytes, aligned, so that four share a cache line. A free slot is
    // all zero but its id.
    struct alignas(16) Slot
    {
        std::uint32_t tag = 0; // see tagOf
        std::int32_t id = kAbsent; // kAbsent: free
        std::uint64_t key = 0; // the text's word, or its record
    };
    static_assert(sizeof(Slot) == 16);

    // The index hash's low bits and the length, compared in one go; the
    // index is found from it too.
    static std::uint32_t tagOf(std::uint32_t hash, std::size_t length)
    {
        const auto lengthBits = static_cast<std::uint32_t>(length < kTagLengths ? length : kTagLengths);
        return (hash & kHashMask) | lengthBits << kLengthShift;
    }
    // Texts longer than kWordsLength, and texts with a zero byte.
    static void probeLong(const char* text, std::size_t length, Probe& probe);
    static bool holdsText(const Slot& slot, const Probe& probe);

    void addToIndex(const Slot& slot);

    std::array<Record*, kBucketCount> m_chains{};
    std::vector<Slot> m_index = std::vector<Slot>(kInitialIndexSize);
    const Slot* m_slots = m_index.data();
    std::size_t m_mask = m_index.size() - 1;
    std::size_t m_indexed = 0;
};
