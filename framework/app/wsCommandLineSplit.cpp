/*
 * Cuts a command line, or takes ready-made arguments, and adds each piece to an enCommandLine.
 * Both ways end in store, which gets the text without its quotes but applies the length limit with
 * them.
 */
#include "framework/app/wsCommandLineSplit.h"

#include "core/text/enCommandLine.h"

#include <cstring>
#include <string>

namespace
{

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr int kQuotesAround = 2;

// lengthInLine: the piece's characters in the line, its quotes included.
void store(const char* text, std::size_t length, std::size_t lengthInLine, enCommandLine& out)
{
    // A quoted piece of 252 characters counts as 254 and is kept; one of 253 counts as 255 and is
    // dropped without a message.
    if (lengthInLine > static_cast<std::size_t>(wsCommandLineSplit::kMaxPieceLength))
        return;
    out.add(std::string(text, length).c_str());
}

} // namespace

void wsCommandLineSplit::splitLine(const char* line, enCommandLine& out)
{
    if (line == nullptr)
        return;
    const char* position = line;
    for (;;)
    {
        // Runs of blanks, leading ones too, separate nothing more than one blank does.
        while (*position == kBlank)
            ++position;
        if (*position == '\0')
            return;

        // A quote opens a piece only at its start: ab"c d" gives ab"c and d". An empty pair of
        // quotes adds an empty argument.
        if (*position == kQuote)
        {
            const char* begin = position + 1;
            const char* end = std::strchr(begin, kQuote);
            const bool closed = end != nullptr;
            if (!closed)
                end = begin + std::strlen(begin);
            // Without a closing quote only the opening one counts towards the length. After a
            // closing quote the next piece may follow directly, so "a"b gives a and b.
            const char* after = closed ? end + 1 : end;
            store(begin, static_cast<std::size_t>(end - begin), static_cast<std::size_t>(after - position), out);
            position = after;
        }
        else
        {
            const char* end = std::strchr(position, kBlank);
            if (end == nullptr)
                end = position + std::strlen(position);
            const auto length = static_cast<std::size_t>(end - position);
            store(position, length, length, out);
            position = end;
        }
    }
}

void wsCommandLineSplit::addArguments(int count, const char* const* arguments, enCommandLine& out)
{
    for (int i = 0; i < count; ++i)
    {
        const char* argument = arguments[i] != nullptr ? arguments[i] : "";
        const std::size_t length = std::strlen(argument);
        // These are the arguments that would need quotes in a line, so two characters are added to
        // their length.
        const bool quoted = length == 0 || std::strchr(argument, kBlank) != nullptr;
        store(argument, length, quoted ? length + kQuotesAround : length, out);
    }
}
