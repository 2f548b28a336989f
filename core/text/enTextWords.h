#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Reading text eight bytes at a time. Words are little-endian whatever the
// host, so byte i of the text is byte i of the word and the lowest marked
// byte is the first in the text.
namespace enTextWords
{
constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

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

// The first count (0 to 8) bytes as one word, the rest zero, read without
// passing them: one word, two overlapping halves, or three bytes.
inline std::uint64_t loadUpTo(const char* text, std::size_t count)
{
    if (count >= kWord)
        return loadWord(text);
    if (count >= 4)
        return loadHalf(text) | loadHalf(text + count - 4) << 8 * (count - 4);
    if (count == 0)
        return 0;
    const auto byteAt = [text](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << 8 * i;
    };
    return byteAt(0) | byteAt(count / 2) | byteAt(count - 1);
}

// Of a word, the lowest count (0 to 8, more counts as 8) bytes kept.
constexpr std::uint64_t lowBytesMask(std::size_t count)
{
    return count >= kWord ? ~0ull : (1ull << 8 * count) - 1;
}

// Marks the lowest zero byte of the word exactly (higher marks may be false).
inline std::uint64_t zeroBytes(std::uint64_t word) { return (word - kLowBits) & ~word & kHighBits; }

// Marks the lowest byte equal to c exactly (higher marks may be false).
inline std::uint64_t bytesEqual(std::uint64_t word, char c)
{
    return zeroBytes(word ^ (kLowBits * static_cast<unsigned char>(c)));
}

// The index in its word of the lowest marked byte; marks must not be 0.
inline std::size_t firstMarked(std::uint64_t marks) { return static_cast<std::size_t>(std::countr_zero(marks)) / 8; }

// The first of the count bytes equal to c, or null. Texts of one or two
// words are searched in two overlapping words, without a call.
inline const char* findByte(const char* text, std::size_t count, char c)
{
    if (count >= kWord && count <= 2 * kWord)
    {
        if (const std::uint64_t marks = bytesEqual(loadWord(text), c))
            return text + firstMarked(marks);
        const char* const last = text + count - kWord;
        if (const std::uint64_t marks = bytesEqual(loadWord(last), c))
            return last + firstMarked(marks);
        return nullptr;
    }
    if (count > 2 * kWord)
        return static_cast<const char*>(std::memchr(text, c, count));
    for (std::size_t i = 0; i < count; ++i)
    {
        if (text[i] == c)
            return text + i;
    }
    return nullptr;
}

// Copies count bytes to out, which must not overlap them, and returns the
// end of the copy. Short ones are copied as two overlapping pieces, without
// a call.
inline char* copyBytes(char* out, const char* from, std::size_t count)
{
    const auto twoPieces = [&](auto piece) {
        constexpr std::size_t size = sizeof piece;
        decltype(piece) last = 0;
        std::memcpy(&piece, from, size);
        std::memcpy(&last, from + count - size, size);
        std::memcpy(out, &piece, size);
        std::memcpy(out + count - size, &last, size);
    };
    if (count >= kWord && count <= 2 * kWord)
        twoPieces(std::uint64_t{0});
    else if (count >= 4 && count < kWord)
        twoPieces(std::uint32_t{0});
    else if (count < 4)
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = from[i];
    }
    else
        std::memcpy(out, from, count);
    return out + count;
}
}
