#pragma once
// Writes a small standard MIDI file: one track (format 0) at 120 beats a
// minute that plays notes one after another on one General MIDI instrument.
// For the demo data's music and the tests' fixtures.
#include <cstdint>
#include <vector>

namespace dmMidiFile
{
struct Note
{
    int key = 69;        // MIDI key, 69 the A of 440 Hz; negative: a rest
    int quarters = 1;    // length in quarter notes (half a second each)
};

// program: the General MIDI instrument, 0-based (73 the flute).
std::vector<std::uint8_t> write(const std::vector<Note>& notes, int program);
} // namespace dmMidiFile
