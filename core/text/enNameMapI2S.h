#pragma once

#include <cstdint>
#include <vector>

// The id-to-text half of the name table: a growable array of text pointers,
// indexed by name id. Lookup is one index; the texts belong to the records
// of the pool and are never freed, so the pointers stay valid.
class enNameMapI2S
{
public:
    static constexpr std::size_t kInitialCapacity = 7000;

    enNameMapI2S();

    // Appends the text and returns its id, the index it was stored at.
    std::int32_t add(const char* text);

    // Null when the id is negative or not below the count.
    const char* getText(std::int32_t id) const;
    std::int32_t getCount() const { return static_cast<std::int32_t>(m_texts.size()); }

    void dump() const;

private:
    std::vector<const char*> m_texts;
};
