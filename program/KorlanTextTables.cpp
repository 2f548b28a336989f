// KorlanTextTables: turns the text tables of the six languages into the C++
// source that compiles them into the race library, at build time.
// Usage: KorlanTextTables <output.cpp> <English> <German> <French> <Italian> <Spanish> <Portuguese>
//
// A table file is UTF-8 text, one entry a line: the text number, the
// variant and the text in double quotes, everything between the first and
// the last quote of the line taken as it stands (so a text may hold quotes,
// and "\n" stays the two characters the game shows as a line break). Blank
// lines and lines that begin with "#" are skipped. The texts are written as
// Windows-1252 bytes, the game's own; a character that code page lacks is an
// error, as is a line of any other form. The entries keep the file's order.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr int kLanguageCount = 6;
constexpr const char* kTableNames[kLanguageCount] = {"kEnglish", "kGerman", "kFrench",
                                                     "kItalian", "kSpanish", "kPortuguese"};

// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where it has none.
constexpr std::uint32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Entry
{
    long id;
    long variant;
    std::string text; // Windows-1252 bytes
};

std::optional<std::uint8_t> codePageByte(std::uint32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<std::uint8_t>(codePoint);
    for (std::uint32_t i = 0; i < 32; ++i)
    {
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

// The UTF-8 text as Windows-1252 bytes, or an error message.
bool toCodePage(std::string_view utf8, std::string& out, std::string& error)
{
    out.clear();
    for (std::size_t at = 0; at < utf8.size();)
    {
        const auto lead = static_cast<std::uint8_t>(utf8[at]);
        std::uint32_t codePoint = lead;
        std::size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0)
        {
            codePoint = lead & 0x1Fu;
            length = 2;
        }
        else if (lead >= 0xE0 && lead < 0xF0)
        {
            codePoint = lead & 0x0Fu;
            length = 3;
        }
        else if (lead >= 0x80)
        {
            error = "not UTF-8 text";
            return false;
        }
        if (at + length > utf8.size())
        {
            error = "a character is cut off";
            return false;
        }
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<std::uint8_t>(utf8[at + k]);
            if ((next & 0xC0u) != 0x80u)
            {
                error = "not UTF-8 text";
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        const std::optional<std::uint8_t> byte = codePageByte(codePoint);
        if (!byte || (length > 1 && codePoint < 0x80))
        {
            char message[64];
            std::snprintf(message, sizeof message, "U+%04X is no Windows-1252 character", codePoint);
            error = message;
            return false;
        }
        out.push_back(static_cast<char>(*byte));
        at += length;
    }
    return true;
}

bool readNumber(std::string_view& rest, long& number)
{
    std::size_t at = 0;
    while (at < rest.size() && rest[at] == ' ')
        ++at;
    const std::size_t start = at;
    if (at < rest.size() && rest[at] == '-')
        ++at;
    while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9')
        ++at;
    const std::string digits(rest.substr(start, at - start));
    if (digits.empty() || digits == "-" || digits.size() > 10)
        return false;
    number = std::stol(digits);
    rest.remove_prefix(at);
    return number >= INT32_MIN && number <= INT32_MAX;
}

bool readTable(const std::string& path, std::vector<Entry>& entries)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line))
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos || line[line.find_first_not_of(' ')] == '#')
            continue;
        std::string_view rest = line;
        Entry entry{};
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        std::string error;
        if (!readNumber(rest, entry.id) || !readNumber(rest, entry.variant))
            error = "expected a text number and a variant";
        else if (open == std::string::npos || close == open || rest.find_first_not_of(' ') != rest.find('"') ||
                 line.find_first_not_of(' ', close + 1) != std::string::npos)
            error = "expected a text in double quotes";
        else
            toCodePage(std::string_view(line).substr(open + 1, close - open - 1), entry.text, error);
        if (!error.empty())
        {
            std::cerr << path << ":" << lineNumber << ": " << error << "\n";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

// A C++ string literal of the bytes: printable ASCII as it is, every other
// byte as three octal digits, which no following digit can lengthen.
std::string literal(const std::string& bytes)
{
    std::string out = "\"";
    for (char c : bytes)
    {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?')
        {
            out.push_back(c);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
        out += escaped;
    }
    return out + "\"";
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 + kLanguageCount)
    {
        std::cerr << "usage: KorlanTextTables <output.cpp> <English> <German> <French> <Italian> <Spanish> "
                     "<Portuguese>\n";
        return 2;
    }
    std::ostringstream source;
    source << "// Made by KorlanTextTables from the text tables of game/race/text/tables: edit those.\n"
              "#include \"game/race/text/gaLocalTables.h\"\n\nnamespace\n{\n";
    for (int language = 0; language < kLanguageCount; ++language)
    {
        std::vector<Entry> entries;
        if (!readTable(argv[2 + language], entries))
            return 1;
        source << "const gaLocalEntry " << kTableNames[language] << "[] = {\n";
        for (const Entry& entry : entries)
            source << "    {" << entry.id << ", " << entry.variant << ", " << literal(entry.text) << "},\n";
        source << "    {gaLocalEntry::kEnd, 0, nullptr},\n};\n\n";
    }
    source << "} // namespace\n\nconst gaLocalTables::Set& gaLocalTables::compiled()\n{\n"
              "    static const Set tables = {";
    for (int language = 0; language < kLanguageCount; ++language)
        source << (language > 0 ? ", " : "") << kTableNames[language];
    source << "};\n    return tables;\n}\n";

    std::ofstream output(argv[1], std::ios::binary | std::ios::trunc);
    output << source.str();
    if (!output.flush())
    {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
