/*
 * Supplies the default key pair and turns hexadecimal text into key bytes. Parsing fills a local
 * array first and copies it out only when the whole text is good.
 */
#include "game/network/packets/gaScrambleKeys.h"

#include <algorithm>

namespace
{

// Ours; any machine that plays with this build uses the same.
constexpr std::array<std::uint8_t, gaScrambleKeys::kLengthA> kBuiltInA = {
    0x4B, 0x6F, 0x72, 0x6C, 0xA5, 0x3C, 0x91, 0x0E, 0x77, 0xD2, 0x18};
constexpr std::array<std::uint8_t, gaScrambleKeys::kLengthB> kBuiltInB = {
    0x54, 0x61, 0x6D, 0x73, 0x6F, 0x72, 0xE3, 0x29, 0x5A, 0xC6, 0x0B, 0x8D, 0x36};

// Gives 0 to 15, or -1 for other characters, which keeps a bad digit apart from a real 0.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

gaScrambleKeys gaScrambleKeys::builtIn()
{
    return {kBuiltInA, kBuiltInB};
}

bool gaScrambleKeys::fromHex(std::string_view text, std::span<std::uint8_t> key)
{
    std::array<std::uint8_t, kLengthB> parsed{};
    // The first test keeps the parse within the local array; the second guarantees that both digit
    // reads below stay inside the text.
    if (key.size() > parsed.size() || text.size() != key.size() * 2)
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
    {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // For "3C" the digits are 3 and 12, which join to 0x3C.
        parsed[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    std::copy_n(parsed.begin(), key.size(), key.begin());
    return true;
}
