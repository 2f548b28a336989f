/*
 * Builds a one-track MIDI file in memory and checks the chunk layout of one it is given. write()
 * gathers the events in a vector of their own first, since the track chunk's header has to state
 * their length, and then puts both headers in front. check() steps from chunk to chunk by their
 * sizes and looks at ids, sizes and the track count, not at the events inside a track.
 */
#include "platform/dmusic/dmMidiFile.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace
{
constexpr int kTicksPerQuarter = 480;
constexpr int kVelocity = 100;
constexpr int kReleaseVelocity = 64;
constexpr int kMidiFileMaxKey = 127;
constexpr int kMaxQuarters = 1000;
constexpr std::size_t kMidiChunkHeader = 8; // id and big-endian size
constexpr std::uint32_t kHeaderBytes = 6;

// The caller makes sure count bytes are there. The first byte is the most significant: 0x01 0xE0
// gives 480.
std::uint32_t bigEndian(const std::uint8_t* at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | at[i];
    return value;
}

// at must not pass the end, or the unsigned subtraction would wrap to a huge number.
bool isChunk(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* id)
{
    return bytes.size() - at >= kMidiChunkHeader && std::equal(id, id + 4, bytes.begin() + std::ptrdiff_t(at));
}

// Seven bits a byte, highest group first, the top bit set on all but the last: 480 is 3 * 128 +
// 96, stored as 0x83 0x60.
void putVariable(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    std::uint8_t groups[5];
    int count = 0;
    do
    {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        bytes.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    bytes.push_back(groups[0]);
}

void putBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
} // namespace

namespace dmMidiFile
{
std::vector<std::uint8_t> write(const std::vector<Note>& notes, int program)
{
    std::vector<std::uint8_t> track;
    auto event = [&track](std::uint32_t delta, std::initializer_list<int> data) {
        putVariable(track, delta);
        for (const int b : data)
            track.push_back(static_cast<std::uint8_t>(b));
    };
    // No tempo event is written, so the MIDI default of 120 beats a minute holds.
    event(0, {0xC0, std::clamp(program, 0, kMidiFileMaxKey)});
    std::uint32_t rest = 0; // ticks of rests before the next note
    for (const Note& note : notes)
    {
        const auto ticks = static_cast<std::uint32_t>(std::clamp(note.quarters, 1, kMaxQuarters) * kTicksPerQuarter);
        if (note.key < 0)
        {
            // Rests add up into the next event's delta; those at the very end delay the end of
            // track.
            rest += ticks;
            continue;
        }
        const int key = std::min(note.key, kMidiFileMaxKey);
        event(rest, {0x90, key, kVelocity});
        event(ticks, {0x80, key, kReleaseVelocity});
        rest = 0;
    }
    event(rest, {0xFF, 0x2F, 0x00}); // end of track

    std::vector<std::uint8_t> bytes = {'M', 'T', 'h', 'd'};
    putBigEndian(bytes, 6, 4);
    putBigEndian(bytes, 0, 2); // format 0
    putBigEndian(bytes, 1, 2); // one track
    putBigEndian(bytes, kTicksPerQuarter, 2);
    bytes.insert(bytes.end(), {'M', 'T', 'r', 'k'});
    putBigEndian(bytes, static_cast<std::uint32_t>(track.size()), 4);
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}

bool check(const std::vector<std::uint8_t>& bytes)
{
    // The id test comes first because it also proves the eight bytes that the size is read from.
    if (!isChunk(bytes, 0, "MThd") || bigEndian(bytes.data() + 4, 4) != kHeaderBytes ||
        bytes.size() < kMidiChunkHeader + kHeaderBytes)
        return false;
    const std::uint32_t declared = bigEndian(bytes.data() + kMidiChunkHeader + 2, 2);
    std::uint32_t tracks = 0;
    std::size_t at = kMidiChunkHeader + kHeaderBytes;
    while (tracks < declared && bytes.size() - at >= kMidiChunkHeader)
    {
        const std::uint32_t size = bigEndian(bytes.data() + at + 4, 4);
        // Keeps at from passing the end, which the loop's subtraction relies on.
        if (size > bytes.size() - at - kMidiChunkHeader)
            return false;
        tracks += isChunk(bytes, at, "MTrk") ? 1 : 0;
        at += kMidiChunkHeader + size;
    }
    return declared > 0 && tracks == declared;
}
} // namespace dmMidiFile
