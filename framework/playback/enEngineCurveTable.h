#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The curves of an engine voice: 12 rows of 10 signed 16-bit entries, rows
// 0 to 5 the x values and rows 6 to 11 the y values of six curves, each row
// ending in -1 as built. The game writes entries on the main thread while
// the engine-sound streamer reads them on its own, so every entry is an
// atomic 16-bit value read and written whole, without a lock.
class enEngineCurveTable
{
public:
    static constexpr int kRows = 12;
    static constexpr int kColumns = 10;
    static constexpr int kEntries = kRows * kColumns;

    // The built-in curves.
    enEngineCurveTable();

    enEngineCurveTable(const enEngineCurveTable&) = delete;
    enEngineCurveTable& operator=(const enEngineCurveTable&) = delete;

    // 0 for an index outside [0, kEntries).
    std::int16_t get(int index) const;
    // Ignored for an index outside [0, kEntries).
    void set(int index, std::int16_t value);

private:
    static_assert(std::atomic<std::int16_t>::is_always_lock_free);

    std::array<std::atomic<std::int16_t>, kEntries> m_entries;
};
