#pragma once

#include <climits>
#include <cstddef>
#include <vector>

// The engine's small owning text: one pointer to a zero-terminated heap copy,
// or null, which every operation treats as the empty text unless it says
// otherwise. Copies copy the text. Positions are character indexes; a range
// (from, to) covers max(from, 0) up to but not including min(to, length).
// Every change that lengthens the text costs one allocation and a copy.
class enString
{
public:
    static constexpr int kEnd = INT_MAX; // "to the end" for a range
    static constexpr int kMaxFormattedLength = 4095;

    enString() = default;
    explicit enString(const char* text); // null gives null
    enString(const enString& other);
    enString(enString&& other) noexcept;
    enString& operator=(const enString& other);
    enString& operator=(enString&& other) noexcept;
    ~enString();

    void copy(const enString& other);
    void assign(const char* text); // null gives null

    // Frees the text and holds a new writable buffer of count + 1 bytes whose
    // first byte is 0.
    char* allocate(std::size_t count);

    // A null text changes nothing; on a null string the result is a copy.
    void append(const char* text);
    // At most 4,095 formatted characters are appended; the rest is cut.
    void appendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The index is clamped to [0, length].
    void insert(int index, const char* text);
    void erase(int from, int to);

    // Index in the range at which the text begins, or -1 (also on a null
    // string). The match may run past the range but not past the end.
    int find(const char* text, int from = 0, int to = kEnd) const;
    int findLast(const char* text, int from = 0, int to = kEnd) const;

    // "A" to "Z" only; every other byte stays.
    void toLower(int from = 0, int to = kEnd);
    void toUpper(int from = 0, int to = kEnd);
    void replaceChar(char from, char to);

    // Keeps what follows the last "\", else what follows the last ":".
    void stripPath();
    // Cuts from the last "." on.
    void stripExtension();

    // Appends a copy of each token (maximal run of characters not in the
    // delimiters) to the tokens, in order. Cuts this string's own buffer, so
    // it then reads as its first token (empty when there is none).
    void split(const char* delimiters, std::vector<enString>& tokens);

    // Blanks are the space character only. trimLeft leaves blanks-only text
    // empty; trimRight makes empty or blanks-only text null.
    void trimLeft();
    void trimRight();

    const char* getText() const { return m_text; } // may be null
    bool isNull() const { return m_text == nullptr; }
    int getLength() const;

private:
    enString(const char* text, std::size_t length);

    void take(char* text);
    void changeCase(int from, int to, char first, char last, int shift);

    char* m_text = nullptr;
};
