#pragma once
// DLS instrument banks (a RIFF form "DLS ": instruments of key regions, each
// region linked through the pool table to a PCM wave of the wave pool).
// check() walks a bank's whole structure, bounded by its bytes, before the
// synthesiser's own reader sees it: every chunk inside its parent, every
// count matched by what follows, every link and loop inside what it names,
// only PCM waves the synthesiser plays. write() makes a one-instrument bank
// from a looped tone, for the demo data and the tests' fixtures.
#include <cstdint>
#include <vector>

namespace dmDlsFile
{
constexpr std::uint32_t kMaxInstruments = 1024;
constexpr std::uint32_t kMaxRegions = 128; // per instrument, one per key at most
constexpr std::uint32_t kMaxWaves = 16384;

// Whether the bytes are a DLS bank whose structure holds together.
bool check(const std::vector<std::uint8_t>& bytes);

struct Instrument
{
    float frequency = 1000.0f;      // Hz of the tone, heard at the unity key
    int unityKey = 69;              // MIDI key at which the wave sounds as recorded
    int program = 0;                // General MIDI program it replaces, 0-based
    std::uint32_t rate = 22050;     // Hz
    std::uint32_t frames = 11025;   // the wave's length, looped whole
    float amplitude = 0.8f;         // [0, 1] of full scale
};

std::vector<std::uint8_t> write(const Instrument& instrument);
} // namespace dmDlsFile
