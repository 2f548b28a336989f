// Reads back what SDL2's file-writing audio driver wrote.
#pragma once

#include "platform/dsound/headless/dsHeadlessMachine.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace sdl::testing {

// The samples of `frames` 16-bit stereo frames from the output clock's
// frame `fromFrame` on; empty when the file is shorter. Read after the device
// is closed and before the clock is reset: the driver writes silence while the
// device is still paused after opening, without pulling from the mixer, so the
// frames the file holds beyond the clock's lie before its frame 0.
inline std::vector<std::int16_t> readDiskAudio(const std::filesystem::path& file, std::uint64_t fromFrame,
                                               std::uint32_t frames)
{
    constexpr std::size_t kFrameBytes = 2 * sizeof(std::int16_t);
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint64_t fileFrames = bytes.size() / kFrameBytes;
    const std::uint64_t clock = dsHeadlessMachine::current().clockFrames();
    if (fileFrames < clock || fileFrames - clock + fromFrame + frames > fileFrames)
        return {};
    std::vector<std::int16_t> samples(std::size_t{frames} * 2);
    std::memcpy(samples.data(), bytes.data() + (fileFrames - clock + fromFrame) * kFrameBytes,
                samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace sdl::testing
