#include "core/xml/enXmlScanner.h"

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

bool enXmlScanner::readName(std::string_view& token)
{
    if (m_cursor >= m_end || classOf(*m_cursor) != kLetter)
        return false;

    const char* end = m_cursor + 1;
    while (end < m_end && (classOf(*end) & (kLetter | kDigit)) != 0)
        ++end;
    const std::size_t length = static_cast<std::size_t>(end - m_cursor);
    if (length > kMaxTokenLength)
        return false;

    token = std::string_view(m_cursor, length);
    m_cursor = end;
    skipBlanks();
    return true;
}

bool enXmlScanner::readQuoted(std::string_view& token)
{
    if (m_cursor >= m_end || *m_cursor != '"')
        return false;

    const char* const begin = m_cursor + 1;
    const auto* end = static_cast<const char*>(std::memchr(begin, '"', static_cast<std::size_t>(m_end - begin)));
    if (end == nullptr)
        return false;
    const std::size_t length = static_cast<std::size_t>(end - begin);
    if (length > kMaxTokenLength)
        return false;

    token = std::string_view(begin, length);
    m_cursor = end + 1;
    skipBlanks();
    return true;
}

std::size_t enXmlScanner::readableLength(const char* text)
{
    std::size_t length = 0;
    while (length < kMaxTokenLength && text[length] != '\0' && text[length] != '"' && text[length] != '\n')
        ++length;
    return length;
}

bool enXmlScanner::isName(const char* text)
{
    if (text == nullptr || classOf(text[0]) != kLetter)
        return false;
    std::size_t length = 1;
    while ((classOf(text[length]) & (kLetter | kDigit)) != 0)
        ++length;
    return text[length] == '\0' && length <= static_cast<std::size_t>(kMaxTokenLength);
}
