/*
 * Cuts a text in memory into tokens with one cursor that moves forward. Each successful read ends
 * in skipBlanks, so the next one starts directly at its token. Call init and then setBuffer before
 * reading.
 */
#include "core/enXmlScanner.h"

#include <cstring>

void enXmlScanner::init()
{
    m_cursor = nullptr;
    m_end = nullptr;
    m_line = 1;
}

void enXmlScanner::setBuffer(const char* text, std::size_t size)
{
    m_cursor = text;
    m_end = text + size;
}

void enXmlScanner::skipBlanks()
{
    for (; m_cursor < m_end && isBlank(*m_cursor); ++m_cursor)
    {
        if (*m_cursor == '\n')
            ++m_line;
    }
}

bool enXmlScanner::expect(const char* literal)
{
    const std::size_t length = std::strlen(literal);
    // The remaining length is compared first, so memcmp does not read past the end of the buffer.
    if (static_cast<std::size_t>(m_end - m_cursor) < length || std::memcmp(m_cursor, literal, length) != 0)
        return false;
    m_cursor += length;
    skipBlanks();
    return true;
}

bool enXmlScanner::readName(Token& token)
{
    if (m_cursor >= m_end || !isLetter(*m_cursor))
        return false;

    const char* end = m_cursor + 1;
    while (end < m_end && isNameChar(*end))
        ++end;
    const std::size_t length = static_cast<std::size_t>(end - m_cursor);
    // Checked before copying: 99 bytes and the zero just fill the token, while a name of 100 fails
    // with token and cursor unchanged.
    if (length > kMaxTokenLength)
        return false;

    std::memcpy(token, m_cursor, length);
    token[length] = '\0';
    m_cursor = end;
    skipBlanks();
    return true;
}

bool enXmlScanner::readQuoted(Token& token)
{
    if (m_cursor >= m_end || *m_cursor != '"')
        return false;

    const char* const begin = m_cursor + 1;
    const char* end = begin;
    while (end < m_end && *end != '"')
        ++end;
    const std::size_t length = static_cast<std::size_t>(end - begin);
    // Reaching m_end means that the closing quote is missing. An empty value, "", is accepted with
    // length 0.
    if (end == m_end || length > kMaxTokenLength)
        return false;

    std::memcpy(token, begin, length);
    token[length] = '\0';
    m_cursor = end + 1;
    skipBlanks();
    return true;
}

std::size_t enXmlScanner::readableLength(const char* text)
{
    std::size_t length = 0;
    // For ab"c this returns 2. A text of exactly 99 plain bytes returns 99, where readsBack then
    // finds the zero.
    while (length < kMaxTokenLength && text[length] != '\0' && text[length] != '"' && text[length] != '\n')
        ++length;
    return length;
}

bool enXmlScanner::isName(const char* text)
{
    if (text == nullptr || !isLetter(text[0]))
        return false;
    std::size_t length = 1;
    // Needs no bound, as the terminating zero is not a name character. For "a-b" it stops at 1,
    // which is not the end, so the name is refused.
    while (isNameChar(text[length]))
        ++length;
    return text[length] == '\0' && length <= static_cast<std::size_t>(kMaxTokenLength);
}
