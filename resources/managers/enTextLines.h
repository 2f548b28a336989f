#pragma once
// The game's text files read as lines (hint files, character maps): a
// carriage return is dropped, a line feed ends a line, and a line that
// reaches the reader's buffer length stops the walk, the last line of the
// file as much as any other. Costs one pass over the bytes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class enTextLines
{
public:
    // Hands each line (numbered from 1) to onLine: every line that a line
    // feed ends, and a last one without a line feed when it holds anything.
    // Returns the number of the line that reached the limit, which is not
    // handed on and ends the walk; 0 when every line fits.
    static int walk(std::span<const std::uint8_t> bytes, std::size_t limit,
                    const std::function<void(int number, const std::string& line)>& onLine);
};
