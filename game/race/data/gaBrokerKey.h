#pragma once

#include "core/text/enName.h"

#include <cstdint>
#include <string>
#include <string_view>

// The key of an indexed broker value, built and interned on each call: a
// prefix, the index in decimal (no leading zeros, a minus sign before a
// negative one) and a suffix, as in "Race/Car" 12 "/Time". The facades keep
// one each as their scratch; its text is reused, so building a key costs
// the name table's lookup and no allocation once the longest key was made.
// Not re-entrant: main thread only.
class gaBrokerKey
{
public:
    // The key's text, valid until the next key is built.
    const char* build(std::string_view prefix, std::int64_t index, std::string_view suffix = {});
    // The key, interned.
    enName make(std::string_view prefix, std::int64_t index, std::string_view suffix = {})
    {
        return enName(build(prefix, index, suffix));
    }

private:
    std::string m_text;
};
