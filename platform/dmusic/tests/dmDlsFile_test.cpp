/*
 * Holds a DLS bank writer and its structure checker against each other: a bank from write must
 * pass check, and the same bytes with one fault put in, or with the tail cut off, must fail.
 * dlsBodyOf finds a chunk by its id, and the two put helpers overwrite little-endian numbers at
 * offsets from the body it returns. Offsets below the body reach the chunk's own header, with the
 * size at -4 and the id at -8.
 */
#include "platform/dmusic/dmDlsFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>

namespace
{
using DlsBytes = std::vector<std::uint8_t>;

// Where the body of the first chunk with this id starts.
std::size_t dlsBodyOf(const DlsBytes& bytes, std::string_view id)
{
    // A plain byte scan, not a walk of the chunk tree: the first place that matches wins, whatever
    // it belongs to. The 8 added steps over the id and the 32-bit size.
    for (std::size_t at = 0; at + id.size() <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, id.data(), id.size()) == 0)
            return at + 8;
    // ADD_FAILURE records the failure without leaving the function, so a value still has to be
    // returned.
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

void dlsPut32(DlsBytes& bytes, std::size_t at, std::uint32_t value)
{
    // Lowest byte first: 0x7FFFFFF0 goes in as F0 FF FF 7F.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
}

void dlsPut16(DlsBytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

dmDlsFile::Instrument dlsTone(std::uint32_t frames, std::uint32_t rate, float frequency)
{
    dmDlsFile::Instrument instrument;
    instrument.frames = frames;
    instrument.rate = rate;
    instrument.frequency = frequency;
    return instrument;
}

TEST(dmDlsFile, WrittenBankPassesWithItsToneInside)
{
    const dmDlsFile::Instrument instrument = dlsTone(2205, 22050, 1000.0f);
    const DlsBytes bytes = dmDlsFile::write(instrument);
    EXPECT_TRUE(dmDlsFile::check(bytes));

    // The wave: 100 periods of the tone in 2205 samples, peaking at the amplitude.
    const std::size_t data = dlsBodyOf(bytes, "data");
    // Counts the steps from below zero to zero or above, one for each period that begins after a
    // negative half.
    int rises = 0;
    std::int16_t peak = 0;
    std::int16_t last = 0;
    for (std::uint32_t frame = 0; frame < instrument.frames; ++frame)
    {
        // The two bytes are joined as an int, low byte first; the cast then brings back the sign,
        // so FF FF reads as -1 and not 65535.
        const auto sample = std::int16_t(bytes[data + frame * 2] | bytes[data + frame * 2 + 1] << 8);
        rises += last < 0 && sample >= 0;
        peak = std::max(peak, sample);
        last = sample;
    }
    EXPECT_EQ(rises, 99); // the first period starts at 0
    // 0.8 * 32767 is about 26214, so a peak from 26174 to 26253 passes.
    EXPECT_NEAR(peak, 0.8 * 32767, 40);
}

// Each fault a hostile or broken bank may carry, made in a sound bank.
TEST(dmDlsFile, BrokenStructureIsRefused)
{
    struct Case
    {
        const char* edge;
        std::function<void(DlsBytes&)> spoil;
    };
    // In the file length row, byte 4 gets the full vector size, 8 more than a RIFF size may say,
    // since that leaves out the first 8 bytes. In the loop row the start moves to 1 while the
    // length stays, which pushes the end past the wave.
    const Case cases[] = {
        {"not a DLS form", [](DlsBytes& b) { b[8] = 'X'; }},
        {"the file shorter than it says", [](DlsBytes& b) { dlsPut32(b, 4, std::uint32_t(b.size())); }},
        {"a chunk longer than its parent", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "insh") - 4, 0x7FFFFFF0u); }},
        {"more instruments declared than there are", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "colh"), 2); }},
        {"no instruments", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "colh"), 0); }},
        {"more regions declared than there are", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "insh"), 3); }},
        {"a program past 127", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "insh") + 8, 128); }},
        {"a key range upside down",
         [](DlsBytes& b) {
             // The low key comes first and the high key two bytes on, so this range runs from 100
             // down to 20.
             dlsPut16(b, dlsBodyOf(b, "rgnh"), 100);
             dlsPut16(b, dlsBodyOf(b, "rgnh") + 2, 20);
         }},
        {"a velocity past 127", [](DlsBytes& b) { dlsPut16(b, dlsBodyOf(b, "rgnh") + 6, 200); }},
        {"a region linked past the pool table", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "wlnk") + 8, 1); }},
        {"a pool cue not at a wave", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "ptbl") + 8, 4); }},
        {"a pool table longer than its chunk", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "ptbl") + 4, 1000); }},
        {"a loop past the wave's end", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "wsmp") + 28, 1); }},
        {"two loops", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "wsmp") + 16, 2); }},
        {"a sample header larger than its chunk", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "wsmp"), 200); }},
        {"a wave not in PCM", [](DlsBytes& b) { dlsPut16(b, dlsBodyOf(b, "fmt "), 2); }},
        {"a wave of 12 bits", [](DlsBytes& b) { dlsPut16(b, dlsBodyOf(b, "fmt ") + 14, 12); }},
        {"a wave at no rate", [](DlsBytes& b) { dlsPut32(b, dlsBodyOf(b, "fmt ") + 4, 0); }},
        {"a block size that lies", [](DlsBytes& b) { dlsPut16(b, dlsBodyOf(b, "fmt ") + 12, 4); }},
        {"wave data not whole frames", [](DlsBytes& b) {
             // 11 bytes cannot be a whole number of 2-byte frames. Only the declared size changes;
             // the samples stay where they are.
             const std::size_t data = dlsBodyOf(b, "data");
             dlsPut32(b, data - 4, 11);
         }},
        {"no wave pool", [](DlsBytes& b) { std::memcpy(b.data() + dlsBodyOf(b, "wvpl") - 8, "wvpX", 4); }},
    };
    // Checked first, because a refused starting bank would make each case below pass for the wrong
    // reason.
    const DlsBytes good = dmDlsFile::write({});
    ASSERT_TRUE(dmDlsFile::check(good));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // A fresh copy for each case, so faults do not add up.
        DlsBytes spoiled = good;
        c.spoil(spoiled);
        EXPECT_FALSE(dmDlsFile::check(spoiled));
    }
}

TEST(dmDlsFile, EveryTruncationIsRefused)
{
    const DlsBytes whole = dmDlsFile::write(dlsTone(64, 6400, 400.0f));
    ASSERT_TRUE(dmDlsFile::check(whole));
    for (std::size_t length = 0; length < whole.size(); ++length)
    {
        SCOPED_TRACE(length);
        // From eight bytes on, the cut still carries the whole file's size in its header, so it
        // declares more than it holds.
        const DlsBytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(dmDlsFile::check(cut));
    }
}
} // namespace
