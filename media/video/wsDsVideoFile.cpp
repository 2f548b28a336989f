/*
 * Reads and writes the uncompressed video format in memory. parse checks the header and takes the
 * frame bytes as they are stored, while write builds the same layout from top-first 32-bit pixels,
 * so the row flip and the padding happen only there.
 */
#include "media/video/wsDsVideoFile.h"

#include <cstring>

#include "core/files/enByteReader.h"

namespace
{
constexpr std::size_t kMagicBytes = sizeof(wsDsVideoFile::kMagic);

// Lowest byte first whatever the machine: 0x01020304 is stored as 04 03 02 01.
void putU32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
} // namespace

bool wsDsVideoFile::hasMagic(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kMagicBytes && std::memcmp(bytes.data(), kMagic, kMagicBytes) == 0;
}

std::optional<dshowMediaFile> wsDsVideoFile::parse(std::span<const std::uint8_t> bytes)
{
    if (!hasMagic(bytes))
        return std::nullopt;
    enByteReader reader(bytes);
    reader.skip(kMagicBytes);
    dshowMediaFile file;
    file.kind = dshowMediaFile::Kind::video;
    file.width = reader.u32();
    file.height = reader.u32();
    file.framesPerSecond = reader.u32();
    file.frameCount = reader.u32();
    // The sides are bounded before the size is computed: an RGB24 frame of 4096 x 4096 is
    // 50,331,648 bytes, and that times any 32-bit frame count still fits in 64 bits.
    if (reader.failed() || file.width == 0 || file.height == 0 || file.width > kMaxSide || file.height > kMaxSide)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> frames =
        reader.array<std::uint8_t>(static_cast<std::int64_t>(file.frameBytes()) * file.frameCount);
    if (!frames)
        return std::nullopt;
    file.frames = std::move(*frames);
    return file;
}

std::vector<std::uint8_t> wsDsVideoFile::write(std::uint32_t width, std::uint32_t height, std::uint32_t framesPerSecond,
                                               const std::vector<std::vector<std::uint32_t>>& frames)
{
    std::vector<std::uint8_t> bytes(kMagic, kMagic + kMagicBytes);
    putU32(bytes, width);
    putU32(bytes, height);
    putU32(bytes, framesPerSecond);
    putU32(bytes, static_cast<std::uint32_t>(frames.size()));
    // Rounds a row up to a multiple of 4: width 5 needs 15 bytes and gets 16, width 4 needs 12 and
    // gets no padding.
    const std::uint32_t pitch = (width * 3 + 3) & ~3u;
    for (const std::vector<std::uint32_t>& frame : frames)
        for (std::uint32_t row = 0; row < height; ++row)
        {
            // With height 2, the first row written is row 1 of the frame.
            const std::uint32_t y = height - 1 - row;
            for (std::uint32_t x = 0; x < width; ++x)
            {
                const std::size_t at = std::size_t(y) * width + x;
                // A frame with too few pixels is filled up with black, so each frame keeps the
                // size the header promises.
                const std::uint32_t pixel = at < frame.size() ? frame[at] : 0;
                bytes.push_back(static_cast<std::uint8_t>(pixel));       // blue
                bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));  // green
                bytes.push_back(static_cast<std::uint8_t>(pixel >> 16)); // red
            }
            bytes.insert(bytes.end(), pitch - width * 3, 0);
        }
    return bytes;
}
