// Reads back what SDL2's file-writing audio driver wrote.
#pragma once

#include "platform/dsound/headless/dsHeadlessMachine.h"
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace sdl::testing {

// The driver's file and the output clock, read after the device is closed and
// before the clock is reset. Besides the frames pulled from the mixer (as many
// as the clock counts) the file holds whole buffers of silence the driver
// wrote without pulling: while the device was still paused after opening,
// and, when the close caught the driver between two buffers, one after the
// last pull. How many lie before depends on how fast the driver's thread ran.
struct DiskAudio {
    std::vector<std::int16_t> samples;  // the whole file, stereo
    std::uint64_t pulled = 0;           // frames the clock counted

    // What the driver wrote from the clock's frame `fromFrame` on, as long as
    // `expected` (the mixer's frames from that point of its clock), placed
    // by the first sound in it: before that point the output was silent, so
    // the file's first sound is `expected`'s. Empty when no such place holds
    // `expected`'s length, or when it leaves silence outside the pulls that
    // is no whole number of the driver's buffers (a sound a frame early or
    // late does).
    std::vector<std::int16_t> from(std::uint64_t fromFrame, const std::vector<std::int16_t>& expected) const
    {
        const auto firstSound = [](const std::vector<std::int16_t>& s) {
            return static_cast<std::uint64_t>(std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; }) -
                                              s.begin()) / 2;
        };
        const std::uint64_t fileFrames = samples.size() / 2;
        const std::uint64_t heard = firstSound(samples);
        const std::uint64_t leadIn = firstSound(expected);
        const std::uint64_t frames = expected.size() / 2;
        if (heard >= fileFrames || leadIn >= frames || heard < leadIn + fromFrame)
            return {};
        const std::uint64_t start = heard - leadIn;
        const std::uint64_t before = start - fromFrame;  // silence written before the first pull
        if (fileFrames < before + pulled || start + frames > fileFrames)
            return {};
        const std::uint64_t after = fileFrames - before - pulled;
        if (before % SdlAudio::kPullFrames != 0 || after % SdlAudio::kPullFrames != 0)
            return {};
        return {samples.begin() + static_cast<std::ptrdiff_t>(2 * start),
                samples.begin() + static_cast<std::ptrdiff_t>(2 * (start + frames))};
    }
};

inline DiskAudio readDiskAudio(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DiskAudio audio;
    audio.samples.resize(bytes.size() / sizeof(std::int16_t) / 2 * 2);
    std::memcpy(audio.samples.data(), bytes.data(), audio.samples.size() * sizeof(std::int16_t));
    audio.pulled = dsHeadlessMachine::current().clockFrames();
    return audio;
}

}  // namespace sdl::testing
