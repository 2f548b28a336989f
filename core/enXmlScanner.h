#pragma once

#include <cstddef>

// The tokens of the XML data format over a text in memory: literals, names
// and double-quoted values of at most 99 bytes, each followed by blanks
// (every byte that is 32 or less as a signed 8-bit number). Counts the line
// feeds it skips as blanks, so a failure can name its line. Copies nothing
// but the token it reads; the text must outlive the scanner's use of it.
class enXmlScanner
{
public:
    static constexpr int kTokenSize = 100; // token text and its terminating zero
    static constexpr int kMaxTokenLength = kTokenSize - 1;
    using Token = char[kTokenSize];

    void init(); // empty, line 1
    void setBuffer(const char* text, std::size_t size);

    // Each moves past its token and the blanks behind it. On failure expect
    // and readName leave the cursor where it was.
    bool expect(const char* literal);
    bool readName(Token& token);   // a letter or "_", then letters, digits, "_"
    bool readQuoted(Token& token); // no escapes: ends at the next double quote

    int getLine() const { return m_line; }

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
    static bool isBlank(char c) { return static_cast<signed char>(c) <= ' '; }
    static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool isNameChar(char c) { return isLetter(c) || (c >= '0' && c <= '9'); }

    void skipBlanks();

    const char* m_cursor = nullptr;
    const char* m_end = nullptr;
    int m_line = 1;
};
