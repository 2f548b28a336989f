#pragma once

#include "core/text/enString.h"

#include <vector>

// The program's arguments as owned texts, in order: the program entry fills
// the list once and the game hook reads it.
class enCommandLine
{
public:
    // Made empty on first use.
    static enCommandLine& instance();

    void add(const char* argument) { m_arguments.emplace_back(argument); }
    void clear() { m_arguments.clear(); }

    int getCount() const { return static_cast<int>(m_arguments.size()); }
    // index in [0, getCount()); never null: a null argument reads as "".
    const char* get(int index) const;

private:
    std::vector<enString> m_arguments;
};
