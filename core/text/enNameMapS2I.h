#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The text-to-id half of the name table: 4,001 hash chains of name records,
// never resized, which the dump shows. Lookups go through an open-addressing
// index over the same records (grown at half full), so a big table costs one
// probe or two instead of a long chain walk; the record keeps its full hash
// and length, so a miss compares no text. A slot keeps the id and, for a
// short text, the text itself, so a hit on one reads no record at all. The index has a hash of its own,
// read a word at a time, so a lookup never computes the chains' hash, which
// takes a byte at a time; only a new name needs it. The records live in the pool.
class enNameMapS2I
{
public:
    static constexpr std::uint32_t kBucketCount = 4001;

    // A name record: its text, with the zero byte, follows it in the same piece.
    struct Record
    {
        Record* next = nullptr; // in the same chain
        std::int32_t id = 0;
        std::uint32_t hash = 0;   // the full hash of the text
        std::uint32_t length = 0; // bytes of the text, without its zero
        std::uint32_t indexHash = 0; // indexHashOf its text

        char* getText() { return reinterpret_cast<char*>(this + 1); }
        const char* getText() const { return reinterpret_cast<const char*>(this + 1); }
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

    // The index's hash of the text of at most length bytes that ends before
    // its first zero byte; length is cut to that text.
    static std::uint32_t indexHashOf(const char* text, std::size_t& length);

    static constexpr std::int32_t kAbsent = -1;
    // The id of the record whose text is those length bytes, by its index
    // hash, or kAbsent.
    std::int32_t find(const char* text, std::size_t length, std::uint32_t indexHash) const;

    // Starts reading the index where find would look for the hash.
    void prefetch(std::uint32_t indexHash) const
    {
        __builtin_prefetch(&m_index[slotOf(indexHash, m_index.size() - 1)]);
    }

    // Puts the record (hash, index hash and length set) at the front of its
    // bucket's chain.
    void link(Record* record);

    void dump() const;

private:
    static constexpr std::size_t kInitialIndexSize = 8192; // a power of two
    static constexpr std::size_t kInlineLength = 16; // texts up to this long live in their slot

    static std::size_t slotOf(std::uint32_t indexHash, std::size_t mask) { return indexHash & mask; }
    // The hash beside the id, so a probe reads no record it does not match.
    // A text of at most kInlineLength bytes is kept as two words that cover
    // it (see keyOf); a longer one's record is in the first word. Half a
    // cache line, aligned, so a probe reads one line.
    struct alignas(32) Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t length = 0;
        std::int32_t id = kAbsent; // kAbsent: free
        std::uint64_t key[2] = {0, 0};
    };
    static_assert(sizeof(Slot) == 32);

    struct Key
    {
        std::uint64_t words[2];
    };
    // Two words that, with the length, tell apart every text of at most
    // kInlineLength bytes; reads no byte past the text.
    static Key keyOf(const char* text, std::size_t length);

    void addToIndex(const Slot& slot);

    std::array<Record*, kBucketCount> m_chains{};
    std::vector<Slot> m_index = std::vector<Slot>(kInitialIndexSize);
    std::size_t m_indexed = 0;
};
