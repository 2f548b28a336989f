/*
 * Tests the structure check for standard MIDI files on hand-built bytes and on the output of the
 * project's own writer. chunkOf takes the declared size apart from the body, so that a case can
 * make the two disagree; midiOf joins the pieces into one file.
 */
#include "platform/dmusic/dmMidiFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using MidiBytes = std::vector<std::uint8_t>;

// Copies by each string's length, not up to a terminator, so zero bytes inside a part survive.
MidiBytes midiOf(std::initializer_list<std::string> parts)
{
    MidiBytes bytes;
    for (const std::string& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// A chunk: its id, its big-endian size as declared, and its body.
std::string chunkOf(const char* id, std::uint32_t size, const std::string& body)
{
    std::string bytes(id, 4);
    for (int shift : {24, 16, 8, 0})
        bytes.push_back(char(size >> shift));
    return bytes + body;
}

// Format 1, the given number of tracks, and a division of 0x01E0, which is 480 ticks to a quarter
// note. The explicit length 2 keeps the zero byte that would otherwise end the literal.
std::string header(std::uint16_t tracks)
{
    return chunkOf("MThd", 6, std::string("\0\1", 2) + char(tracks >> 8) + char(tracks) + std::string("\1\xE0", 2));
}

// Delta time 0, then the meta event FF 2F with length 0. Its 4 bytes are the size the sound tracks
// below declare; declaring 5 reaches one byte beyond the file.
const std::string kEndOfTrack("\0\xFF\x2F\0", 4);
} // namespace

// The player believes the header's counts: a file whose chunks do not hold
// together within its bytes is refused before it reaches the player.
TEST(dmMidiFile, ChunksMustHoldTogetherWithinTheFile)
{
    struct Case
    {
        const char* edge;
        MidiBytes bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"written by our own writer", dmMidiFile::write({{69, 1}, {-1, 1}, {76, 2}}, 73), true},
        {"two tracks, a foreign chunk between",
         midiOf({header(2), chunkOf("MTrk", 4, kEndOfTrack), chunkOf("XFIH", 2, "ab"), chunkOf("MTrk", 4, kEndOfTrack)}),
         true},
        {"25 bytes: header length 0x03000006, 25,648 tracks declared, none there",
         midiOf({chunkOf("MThd", 0x03000006, std::string("\0\1\x64\x30\1\xE0", 6)), std::string(11, '\0')}), false},
        {"a header of another length", midiOf({chunkOf("MThd", 8, std::string(8, '\0')), chunkOf("MTrk", 4, kEndOfTrack)}),
         false},
        {"two tracks declared, one there", midiOf({header(2), chunkOf("MTrk", 4, kEndOfTrack)}), false},
        {"a track's size beyond the file", midiOf({header(1), chunkOf("MTrk", 5, kEndOfTrack)}), false},
        {"no track declared", midiOf({header(0)}), false},
        {"only the magic", midiOf({"MThd"}), false},
        {"a header cut short", midiOf({header(1).substr(0, 11)}), false},
        {"not MIDI", midiOf({"RIFF", std::string(20, '\0')}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        EXPECT_EQ(dmMidiFile::check(c.bytes), c.accepted);
    }
    // Each shorter prefix must be refused, from the empty file to one byte short of the whole.
    const MidiBytes whole = dmMidiFile::write({{69, 1}, {76, 2}}, 0);
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(dmMidiFile::check(MidiBytes(whole.begin(), whole.begin() + std::ptrdiff_t(length)))) << length;
}
