#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The two key strings of the packet scrambling: key A of 11 bytes, key B of
// 13. Every machine of a game must hold the same two; they are never sent.
// The built-in pair is the default of the network settings, which may name
// others as hexadecimal text.
struct gaScrambleKeys
{
    static constexpr std::size_t kLengthA = 11;
    static constexpr std::size_t kLengthB = 13;

    std::array<std::uint8_t, kLengthA> a{};
    std::array<std::uint8_t, kLengthB> b{};

    static gaScrambleKeys builtIn();

    // Fills the key from exactly two hexadecimal digits a byte (either case);
    // false, and the key untouched, for any other text.
    static bool fromHex(std::string_view text, std::span<std::uint8_t> key);

    bool operator==(const gaScrambleKeys&) const = default;
};
