#pragma once

#include "core/text/enTextWords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The tokens of the XML data format over a text in memory: literals, names
// and double-quoted values of at most 99 bytes, each followed by blanks
// (every byte that is 32 or less as a signed 8-bit number). The line it
// stands on counts the line feeds skipped as blanks, so a failure can name
// its line. Tokens are views into the text, which must outlive them; nothing
// is copied.
class enXmlScanner
{
public:
    static constexpr int kTokenSize = 100; // token text and its terminating zero
    static constexpr int kMaxTokenLength = kTokenSize - 1;

    void init(); // empty, line 1
    void setBuffer(const char* text, std::size_t size);

    // Each moves past its token and the blanks behind it. On failure expect
    // and readName leave the cursor where it was.
    template <std::size_t N>
    bool expect(const char (&literal)[N])
    {
        constexpr std::size_t length = N - 1;
        if (static_cast<std::size_t>(m_end - m_cursor) < length || std::memcmp(m_cursor, literal, length) != 0)
            return false;
        m_cursor += length;
        skipBlanks();
        return true;
    }
    // A token that fails has a null data(); an empty value does not. The
    // token comes back in registers, never through memory the caller reads
    // straight back.
    // A letter or "_", then letters, digits, "_".
    std::string_view readName()
    {
        if (m_cursor >= m_end || classOf(*m_cursor) != kLetter)
            return {};

        const char* const end = skipClass<kLetter | kDigit>(m_cursor + 1, m_nameStop);
        const std::size_t length = static_cast<std::size_t>(end - m_cursor);
        if (length > kMaxTokenLength)
            return {};

        const std::string_view token(m_cursor, length);
        m_cursor = end;
        skipBlanks();
        return token;
    }

    // No escapes: ends at the next double quote.
    std::string_view readQuoted()
    {
        if (m_cursor >= m_end || *m_cursor != '"')
            return {};

        const char* const begin = m_cursor + 1;
        const char* const end = findQuote(begin);
        if (end == nullptr)
            return {};
        const std::size_t length = static_cast<std::size_t>(end - begin);
        if (length > kMaxTokenLength)
            return {};

        m_cursor = end + 1;
        skipBlanks();
        return std::string_view(begin, length);
    }

    // 1-based. Counted when asked, which is on failure: every double quote
    // read so far opens or closes a value, so the line feeds outside them
    // are those skipped as blanks.
    int getLine() const;
    // Every token lies before it.
    const char* getTextEnd() const { return m_end; }
    // Whether a value read so far held a zero byte (names never do).
    bool sawZeroByte() const { return m_sawZeroByte; }

    // How many bytes from the start of the text a quoted value can hold so
    // that it reads back exactly as written: it stops before a double quote
    // (which would end the value) or a line feed (which the writer turns into
    // a line end and indentation), and after kMaxTokenLength bytes.
    static std::size_t readableLength(const char* text);
    // Whether the whole text reads back as written.
    static bool readsBack(const char* text) { return text[readableLength(text)] == '\0'; }
    // Whether the text reads back as a tag or attribute name.
    static bool isName(const char* text);

private:
    enum CharClass : unsigned char
    {
        kOther = 0,
        kBlank = 1,
        kLetter = 2, // also "_"
        kDigit = 4,
    };
    static constexpr std::array<unsigned char, 256> kClasses = [] {
        std::array<unsigned char, 256> classes{};
        for (int c = 0; c < 256; ++c)
        {
            if (static_cast<signed char>(c) <= ' ')
                classes[c] = kBlank;
            else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
                classes[c] = kLetter;
            else if (c >= '0' && c <= '9')
                classes[c] = kDigit;
        }
        return classes;
    }();
    static unsigned char classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

    // The first double quote from the given byte on, or null. Values are
    // short: a word at a time costs less than a call. A word with a zero
    // byte (rare) is searched a byte at a time, which notes the zero.
    const char* findQuote(const char* from)
    {
        using namespace enTextWords;
        for (; m_end - from >= static_cast<std::ptrdiff_t>(kWord); from += kWord)
        {
            const std::uint64_t word = loadWord(from);
            if (zeroBytes(word) != 0) [[unlikely]]
                break;
            if (const std::uint64_t quotes = bytesEqual(word, '"'))
                return from + firstMarked(quotes);
        }
        for (; from < m_end; ++from)
        {
            if (*from == '"')
                return from;
            m_sawZeroByte |= *from == '\0';
        }
        return nullptr;
    }

    // About half the tokens have no blank behind them at all.
    void skipBlanks()
    {
        if (m_cursor >= m_end || classOf(*m_cursor) != kBlank)
            return;
        m_cursor = skipClass<kBlank>(m_cursor + 1, m_blankStop);
    }

    // The first byte from the given one on whose class has none of the
    // bits, or the end. Before stop such a byte is sure to come, so there the
    // bytes alone are looked at, not the end.
    template <unsigned char kBits>
    const char* skipClass(const char* from, const char* stop) const
    {
        if (from < stop)
        {
            while ((classOf(*from) & kBits) != 0)
                ++from;
            return from;
        }
        while (from < m_end && (classOf(*from) & kBits) != 0)
            ++from;
        return from;
    }
    // Just past the text's last byte whose class has none of the bits, or
    // its start when there is none.
    const char* stopFor(unsigned char bits) const;

    const char* m_begin = nullptr;
    const char* m_cursor = nullptr;
    const char* m_end = nullptr;
    const char* m_nameStop = nullptr; // see skipClass
    const char* m_blankStop = nullptr;
    bool m_sawZeroByte = false;
};
