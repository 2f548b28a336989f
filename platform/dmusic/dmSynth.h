#pragma once
// The music loader and performance on FluidSynth: standard MIDI files played
// with a General MIDI SoundFont from the system (TimGM6mb, Debian's
// timgm6mb-soundfont; KORLAN_SOUNDFONT names another), or with the track's
// own instrument bank where the synthesiser can read it (SoundFont 2 banks,
// and DLS banks through the synthesiser's DLS reader once their structure has
// passed dmDlsFile::check; a bank refused or unread leaves the caller on the
// GM set, whose instruments still play where the bank has none). The performance renders into a looping stream buffer of the sound
// mixer from a thread of its own that wakes on the buffer's position
// notifications, a tenth of a second at a time, so the mixer's clock drives
// it, headless or real. Files come through a reader the engine installs
// (the file layer, data archive included); the synthesiser never opens a
// game file itself. Main-thread calls; the render thread is joined before
// the performance goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dmusic/dmMusic.h"

namespace dmSynth
{
enum class ReadResult
{
    read,
    missing,  // or unreadable
    tooLarge, // above the limit given: not read at all
};
// A game file's bytes by its path, read only when it holds at most maxBytes.
using FileReader =
    std::function<ReadResult(const std::string& path, std::uint32_t maxBytes, std::vector<std::uint8_t>& bytes)>;

constexpr std::uint32_t kSectionFrames = 4410; // frames rendered at a time
constexpr std::uint32_t kSections = 4;         // sections in the stream buffer
constexpr std::uint32_t kMaxMidiBytes = 8u << 20;
constexpr std::uint32_t kMaxBankBytes = 64u << 20;

// The GM SoundFont's path, or empty when the system has none.
std::string generalMidiPath();

// A loader and a performance that play together; false when the synthesiser
// cannot start.
bool create(FileReader reader, std::unique_ptr<dmLoader>& loader, std::unique_ptr<dmPerformance>& performance);
} // namespace dmSynth

// Result codes the music player tells apart.
namespace dmError
{
constexpr dsResult FileNotFound = static_cast<dsResult>(0x80070002u);
constexpr dsResult FormatNotSupported = static_cast<dsResult>(0x88781205u);
constexpr dsResult BankNotLoaded = static_cast<dsResult>(0x88781206u);
} // namespace dmError
