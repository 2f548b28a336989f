/*
 * Fills the table from two constant blocks and gives bounds-checked access to single entries by
 * flat index. The constructor lays the rows end to end, so an entry sits at row * 10 + column, and
 * get and set know nothing of rows. Loads and stores are relaxed: each entry is whole by itself,
 * but nothing orders one entry against another, so a reader may meet a new x beside an old y.
 */
#include "framework/playback/enEngineCurveTable.h"

namespace
{
using Row = std::array<std::int16_t, enEngineCurveTable::kColumns>;

// Rows 0 to 5: where the curves' points lie.
constexpr std::array<Row, 6> kXRows = {{
    {0, 512, 1024, 1536, 2048, 2672, 3168, 3584, 4096, -1},
    {0, 608, 1216, 1680, 2112, 2560, 3072, 3520, 4096, -1},
    {0, 752, 1136, 1744, 2304, 2688, 3072, 3584, 4096, -1},
    {0, 512, 1024, 1536, 2048, 2560, 3072, 3584, 4096, -1},
    {0, 512, 1024, 1536, 2048, 2560, 3072, 3584, 4096, -1},
    {0, 512, 1024, 1536, 2048, 2560, 3072, 3584, 4096, -1},
}};

// Rows 6 to 11: the curves' values at those points.
constexpr std::array<Row, 6> kYRows = {{
    {0, 80, 160, 240, 128, 160, 232, 200, 280, -1},
    {200, 152, 192, 200, 200, 256, 320, 256, 304, -1},
    {0, 56, 112, 144, 168, 224, 272, 312, 400, -1},
    {176, 249, 154, 178, 186, 186, 226, 114, 224, -1},
    {168, 209, 193, 153, 241, 273, 209, 304, 264, -1},
    {0, 211, 123, 163, 387, 235, 187, 123, 235, -1},
}};

static_assert(kXRows.size() + kYRows.size() == enEngineCurveTable::kRows);
}

enEngineCurveTable::enEngineCurveTable()
{
    int index = 0;
    // The x block has to come first: its 60 entries fill indices 0 to 59, which puts the first y
    // value at 60.
    for (const auto* rows : {&kXRows, &kYRows})
    {
        for (const Row& row : *rows)
        {
            for (std::int16_t value : row)
                m_entries[static_cast<std::size_t>(index++)].store(value, std::memory_order_relaxed);
        }
    }
}

std::int16_t enEngineCurveTable::get(int index) const
{
    if (index < 0 || index >= kEntries)
        return 0;
    return m_entries[static_cast<std::size_t>(index)].load(std::memory_order_relaxed);
}

void enEngineCurveTable::set(int index, std::int16_t value)
{
    if (index >= 0 && index < kEntries)
        m_entries[static_cast<std::size_t>(index)].store(value, std::memory_order_relaxed);
}
