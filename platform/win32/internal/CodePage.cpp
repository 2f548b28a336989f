/*
 * Converts text between Windows-1252 and UTF-8, with one table for the 32 bytes where the code
 * page departs from Latin-1. Towards UTF-8, a byte is looked up in the table or taken at its own
 * value, then encoded. The other way, a sequence is measured by its lead byte, its continuation
 * bytes are checked, and the resulting code point is searched for in the same table. No state
 * outlives a call.
 */
#include "platform/win32/internal/CodePage.h"

#include <cstdint>
#include <iterator>

namespace win32::internal {

namespace {

// Code points of bytes 0x80 to 0x9F; above them the code page equals Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough here, because the caller passes only plain byte values and table entries,
// the largest being 0x2122. For example, 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The byte for a code point; false when the code page has none.
bool toByte(char32_t code, char& out)
{
    // Codes 0x80 to 0x9F must go through the table: U+0081 is found there and gives 0x81, while
    // U+0080 is not and fails.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        out = static_cast<char>(code);
        return true;
    }
    for (std::size_t i = 0; i < std::size(kHighControls); ++i) {
        if (kHighControls[i] == code) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// The length of the sequence that the lead byte opens, with its payload bits; 0 for no lead byte.
int sequenceLength(std::uint8_t lead, char32_t& code)
{
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1Fu;
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0Fu;
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        code = lead & 0x07u;
        return 4;
    }
    return 0;
}

}  // namespace

std::string utf8ToWindows1252(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const int length = sequenceLength(static_cast<std::uint8_t>(text[i]), code);
        // A broken sequence costs only its lead byte, so the text after it survives: C3 41 drops
        // C3 and still yields "A".
        std::size_t next = i + 1;
        // The length check has to precede the loop, which would otherwise read past the end of a
        // truncated sequence.
        bool whole = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto byte = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            whole = (byte & 0xC0) == 0x80;
            code = (code << 6) | (byte & 0x3Fu);
        }
        if (whole)
            next = i + static_cast<std::size_t>(length);
        char byte = 0;
        if (whole && toByte(code, byte))
            out += byte;
        i = next;
    }
    return out;
}

std::string windows1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up positive where char is signed; the range test and
        // table index depend on it.
        const auto byte = static_cast<std::uint8_t>(c);
        appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte});
    }
    return out;
}

}  // namespace win32::internal
