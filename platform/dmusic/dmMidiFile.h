#pragma once
// Writes a small standard MIDI file: one track (format 0) at 120 beats a
// minute that plays notes one after another on one General MIDI instrument.
// For the demo data's music and the tests' fixtures. check() walks a MIDI
// file's chunks within its bytes before the synthesiser's player sees it.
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

// Whether the bytes are a standard MIDI file whose chunks hold together: a
// header of length 6 first, then every track it declares (other chunks
// between them are skipped), each chunk's size inside the file, and at
// least one track.
bool check(const std::vector<std::uint8_t>& bytes);
} // namespace dmMidiFile
