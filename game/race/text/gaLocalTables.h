#pragma once

#include <array>
#include <cstdint>

// One displayed text: its number, its variant within the number and its
// 8-bit text (Windows-1252 bytes, passed on unchanged, "\n" as the two
// characters where a title breaks).
struct gaLocalEntry
{
    // The id of the entry that ends a table.
    static constexpr std::int32_t kEnd = -2;

    std::int32_t id;
    std::int32_t variant;
    const char* text;
};

// The text tables of the six languages, compiled in from one data file per
// language (game/race/text/tables/, turned into constant arrays at build
// time): each ends with an entry of id kEnd, and a pair may stand in any
// order or more than once (the first copy is the one found).
class gaLocalTables
{
public:
    static constexpr int kLanguageCount = 6;

    // The tables by language index: 0 English, 1 German, 2 French,
    // 3 Italian, 4 Spanish, 5 Portuguese.
    using Set = std::array<const gaLocalEntry*, kLanguageCount>;

    static const Set& compiled();
};
