/*
 * Cuts bytes into numbered lines for a callback, reusing one string, so a callback must copy what
 * it wants to keep.
 */
#include "resources/managers/enTextLines.h"

int enTextLines::walk(std::span<const std::uint8_t> bytes, std::size_t limit,
                      const std::function<void(int number, const std::string& line)>& onLine)
{
    int counter = 0;
    std::string line;
    for (const std::uint8_t byte : bytes)
    {
        // Tested before the byte is looked at: with a limit of 255, even a line feed after 255
        // characters stops the walk.
        if (line.size() >= limit)
            return counter + 1;
        if (byte == '\r')
            continue;
        if (byte == '\n')
        {
            onLine(++counter, line);
            line.clear();
            continue;
        }
        line.push_back(static_cast<char>(byte));
    }
    if (line.empty())
        return 0;
    if (line.size() >= limit)
        return counter + 1;
    onLine(counter + 1, line);
    return 0;
}
