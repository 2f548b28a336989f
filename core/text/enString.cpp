/*
 * Implements an owning text around one heap pointer. An operation that needs a new buffer fills it
 * first and hands it to take, which frees the old one; cutting and letter changes work in place,
 * since the result always fits. Outside callers' own writes, the pointer is therefore either null
 * or a new[] block holding a terminating zero. Positions from callers are clamped to the text
 * before they are used as indexes.
 */
#include "core/text/enString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
constexpr int kStringFormatBufferSize = enString::kMaxFormattedLength + 1;
constexpr int kCaseShift = 'a' - 'A';

// The text needs no zero at length, so a piece of a longer text can be copied. The caller owns the
// result and frees it with delete[].
char* duplicate(const char* text, std::size_t length)
{
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

struct Range
{
    int begin;
    int end; // empty when not above begin
};

// A range outside the text comes back with begin above end: (9, 12) over length 5 gives {9, 5},
// which callers must treat as empty. (-3, kEnd) gives {0, 5}.
Range clampRange(int from, int to, int length)
{
    return {std::max(from, 0), std::min(to, length)};
}
}

enString::enString(const char* text)
    : m_text(text != nullptr ? duplicate(text, std::strlen(text)) : nullptr)
{
}

enString::enString(const char* text, std::size_t length)
    : m_text(duplicate(text, length))
{
}

enString::enString(const enString& other)
    : enString(other.m_text)
{
}

// The source is left null, so only one string frees the buffer.
enString::enString(enString&& other) noexcept
    : m_text(std::exchange(other.m_text, nullptr))
{
}

enString& enString::operator=(const enString& other)
{
    assign(other.m_text);
    return *this;
}

enString& enString::operator=(enString&& other) noexcept
{
    if (this != &other)
        take(std::exchange(other.m_text, nullptr));
    return *this;
}

enString::~enString()
{
    delete[] m_text;
}

// Becomes the owner of the text, which must be null or come from new[]. The old buffer is gone
// afterwards, so callers finish reading from it first.
void enString::take(char* text)
{
    delete[] m_text;
    m_text = text;
}

void enString::copy(const enString& other)
{
    assign(other.m_text);
}

void enString::assign(const char* text)
{
    // The copy is made first: the text may be our own.
    take(text != nullptr ? duplicate(text, std::strlen(text)) : nullptr);
}

// The string reads as empty until the caller writes to the buffer. The extra byte is room for the
// zero that must follow count characters.
char* enString::allocate(std::size_t count)
{
    char* buffer = new char[count + 1];
    buffer[0] = '\0';
    take(buffer);
    return buffer;
}

int enString::getLength() const
{
    return m_text != nullptr ? static_cast<int>(std::strlen(m_text)) : 0;
}

void enString::append(const char* text)
{
    insert(kEnd, text);
}

void enString::appendFormat(const char* format, ...)
{
    char buffer[kStringFormatBufferSize];
    va_list args;
    va_start(args, format);
    // The result is the length the uncut text would have, so cutting is no failure; a negative one
    // is an error and appends nothing. Formatting ends before the string changes, so arguments may
    // point into it.
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written >= 0)
        append(buffer);
}

void enString::insert(int index, const char* text)
{
    if (text == nullptr)
        return;
    // Without a text there is no position to insert at, so the index is ignored.
    if (m_text == nullptr)
    {
        assign(text);
        return;
    }

    const std::size_t length = std::strlen(m_text);
    const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(length)));
    const std::size_t added = std::strlen(text);

    // Built beside the old text, which the inserted text may point into.
    char* joined = new char[length + added + 1];
    std::memcpy(joined, m_text, at);
    std::memcpy(joined + at, text, added);
    // The tail is copied with its zero, hence the + 1: "cd" inserted at 2 into "abef" copies 2, 2
    // and 3 bytes into a buffer of 7.
    std::memcpy(joined + at + added, m_text + at, length - at + 1);
    take(joined);
}

void enString::erase(int from, int to)
{
    if (m_text == nullptr)
        return;
    const int length = getLength();
    const Range range = clampRange(from, to, length);
    if (range.end <= range.begin)
        return;
    // Source and target may overlap, so memcpy would not do. For erase(1, 3) on "abcdef", the 4
    // bytes of "def" and its zero move from 3 to 1, giving "adef".
    std::memmove(m_text + range.begin, m_text + range.end, static_cast<std::size_t>(length - range.end) + 1);
}

int enString::find(const char* text, int from, int to) const
{
    if (m_text == nullptr || text == nullptr)
        return -1;
    const std::size_t textLength = std::strlen(text);
    const Range range = clampRange(from, to, getLength());
    // The range limits only where a match may begin. The comparison ends at the text's zero at the
    // latest, so a long search text is not compared past it.
    for (int i = range.begin; i < range.end; ++i)
    {
        if (std::strncmp(m_text + i, text, textLength) == 0)
            return i;
    }
    return -1;
}

int enString::findLast(const char* text, int from, int to) const
{
    if (m_text == nullptr || text == nullptr)
        return -1;
    const std::size_t textLength = std::strlen(text);
    const Range range = clampRange(from, to, getLength());
    // An end far below the start must not reach the loop: end - 1 would overflow.
    if (range.end <= range.begin)
        return -1;
    for (int i = range.end - 1; i >= range.begin; --i)
    {
        if (std::strncmp(m_text + i, text, textLength) == 0)
            return i;
    }
    return -1;
}

// Adds shift to each character from first to last within the range; lowering turns 'Q' (81) into
// 'q' (81 + 32 = 113). The length never changes.
void enString::changeCase(int from, int to, char first, char last, int shift)
{
    if (m_text == nullptr)
        return;
    const Range range = clampRange(from, to, getLength());
    for (int i = range.begin; i < range.end; ++i)
    {
        if (m_text[i] >= first && m_text[i] <= last)
            m_text[i] = static_cast<char>(m_text[i] + shift);
    }
}

void enString::toLower(int from, int to)
{
    changeCase(from, to, 'A', 'Z', kCaseShift);
}

void enString::toUpper(int from, int to)
{
    changeCase(from, to, 'a', 'z', -kCaseShift);
}

void enString::replaceChar(char from, char to)
{
    if (m_text == nullptr)
        return;
    for (char* c = m_text; *c != '\0'; ++c)
    {
        if (*c == from)
            *c = to;
    }
}

void enString::stripPath()
{
    if (m_text == nullptr)
        return;
    // A colon counts only when there is no backslash: "c:a\b.txt" and "c:b.txt" both become
    // "b.txt".
    const char* separator = std::strrchr(m_text, '\\');
    if (separator == nullptr)
        separator = std::strrchr(m_text, ':');
    if (separator != nullptr)
        std::memmove(m_text, separator + 1, std::strlen(separator + 1) + 1);
}

void enString::stripExtension()
{
    if (m_text == nullptr)
        return;
    // Only the last dot counts, so "a.tar.gz" becomes "a.tar".
    if (char* dot = std::strrchr(m_text, '.'))
        *dot = '\0';
}

void enString::split(const char* delimiters, std::vector<enString>& tokens)
{
    if (m_text == nullptr)
        return;
    // strspn and strcspn must not be given null.
    if (delimiters == nullptr)
        delimiters = "";

    const char* first = nullptr;
    std::size_t firstLength = 0;
    // Delimiters are skipped as whole runs, so no token is empty: " ab,,cd" split at " ," gives
    // "ab" and "cd". The string itself is cut only after the loop, which still reads it.
    for (const char* c = m_text + std::strspn(m_text, delimiters); *c != '\0'; c += std::strspn(c, delimiters))
    {
        const std::size_t length = std::strcspn(c, delimiters);
        tokens.push_back(enString(c, length));
        if (first == nullptr)
        {
            first = c;
            firstLength = length;
        }
        c += length;
    }

    // Leading delimiters are dropped too, so the string is exactly its first token.
    if (first != nullptr)
        std::memmove(m_text, first, firstLength);
    m_text[firstLength] = '\0';
}

void enString::trimLeft()
{
    if (m_text == nullptr)
        return;
    const std::size_t blanks = std::strspn(m_text, " ");
    if (blanks > 0)
        std::memmove(m_text, m_text + blanks, std::strlen(m_text + blanks) + 1);
}

void enString::trimRight()
{
    if (m_text == nullptr)
        return;
    std::size_t length = std::strlen(m_text);
    while (length > 0 && m_text[length - 1] == ' ')
        --length;
    if (length == 0)
    {
        // This frees the buffer, so a pointer got earlier from getText is no longer valid.
        take(nullptr);
        return;
    }
    m_text[length] = '\0';
}
