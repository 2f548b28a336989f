/*
 * Prepares a text for scanning and answers questions about lines and about what can be read back.
 * init must come before setBuffer, which works out the two stops that let skipClass run without an
 * end check.
 */
#include "core/xml/enXmlScanner.h"

void enXmlScanner::init()
{
    m_begin = nullptr;
    m_cursor = nullptr;
    m_end = nullptr;
    m_nameStop = nullptr;
    m_blankStop = nullptr;
    m_sawZeroByte = false;
}

void enXmlScanner::setBuffer(const char* text, std::size_t size)
{
    m_begin = text;
    m_cursor = text;
    m_end = text + size;
    m_nameStop = stopFor(kLetter | kDigit);
    m_blankStop = stopFor(kBlank);
}

const char* enXmlScanner::stopFor(unsigned char bits) const
{
    // For the four bytes "<a>" and a line feed, the blank stop is 3: a scan from before it meets
    // ">" at the latest.
    for (const char* at = m_end; at > m_begin; --at)
    {
        if ((classOf(at[-1]) & bits) == 0)
            return at;
    }
    return m_begin;
}

int enXmlScanner::getLine() const
{
    int line = 1;
    bool inValue = false;
    for (const char* at = m_begin; at < m_cursor; ++at)
    {
        inValue ^= *at == '"';
        line += !inValue && *at == '\n';
    }
    return line;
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
    // The terminating zero counts as a blank, so it ends this loop.
    while ((classOf(text[length]) & (kLetter | kDigit)) != 0)
        ++length;
    return text[length] == '\0' && length <= static_cast<std::size_t>(kMaxTokenLength);
}
