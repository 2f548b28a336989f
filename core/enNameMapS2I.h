#pragma once

#include <array>
#include <cstdint>

// The text-to-id half of the name table: 4,001 hash chains of name records,
// never resized. A lookup costs one hash and a short chain walk; the records
// live in the pool and are only linked here.
class enNameMapS2I
{
public:
    static constexpr std::uint32_t kBucketCount = 4001;

    // A name record: its text, with the zero byte, follows it in the same piece.
    struct Record
    {
        Record* next = nullptr; // in the same chain
        std::int32_t id = 0;

        char* getText() { return reinterpret_cast<char*>(this + 1); }
        const char* getText() const { return reinterpret_cast<const char*>(this + 1); }
    };

    // The PJW hash of System V symbol tables, but over signed characters:
    // bytes 128 to 255 count as -128 to -1.
    static std::uint32_t hash(const char* text);
    static std::uint32_t getBucket(const char* text) { return hash(text) % kBucketCount; }

    // The record in that bucket whose text equals the text byte for byte, or null.
    const Record* find(const char* text, std::uint32_t bucket) const;

    // Puts the record at the front of the bucket's chain.
    void link(Record* record, std::uint32_t bucket);

    void dump() const;

private:
    std::array<Record*, kBucketCount> m_chains{};
};
