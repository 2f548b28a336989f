#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The text-to-id half of the name table: 4,001 hash chains of name records,
// never resized, which the dump shows. Lookups go through an open-addressing
// index over the same records (grown at half full), so a big table costs one
// probe or two instead of a long chain walk; the record keeps its full hash
// and length, so a miss compares no text. The records live in the pool.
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

    // The record whose text is those length bytes, by its full hash, or null.
    const Record* find(const char* text, std::size_t length, std::uint32_t fullHash) const;

    // Puts the record (hash and length set) at the front of its bucket's chain.
    void link(Record* record);

    void dump() const;

private:
    static constexpr std::size_t kInitialIndexSize = 8192; // a power of two

    // Spreads the hash over the index: nearby texts have nearby hashes.
    static std::size_t slotOf(std::uint32_t fullHash, std::size_t mask)
    {
        return static_cast<std::size_t>((fullHash * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    // The hash beside the record, so a probe reads no record it does not match.
    struct Slot
    {
        std::uint32_t hash = 0;
        const Record* record = nullptr; // null: free
    };

    void addToIndex(const Record* record);

    std::array<Record*, kBucketCount> m_chains{};
    std::vector<Slot> m_index = std::vector<Slot>(kInitialIndexSize);
    std::size_t m_indexed = 0;
};
