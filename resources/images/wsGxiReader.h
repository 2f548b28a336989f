#pragma once
// Reads a ".gxi" source image: an 8-byte header (magic 12345, version 1,
// signed 16-bit width and height) and width x height 32-bit pixels, row 0
// first. Anything else - a short file, another magic or version, a negative
// size, trailing pixels missing - reads as no image. Logs nothing: the
// callers say what failed to load.
#include <cstdint>
#include <memory>

class enByteReader;
class enImage;

class wsGxiReader
{
public:
    static constexpr std::uint16_t kMagic = 12345;
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kHeaderBytes = 8;

    // The image in the game file at the path (loose, then the archive).
    std::unique_ptr<enImage> read(const char* path) const;
    // The image at the reader's position.
    static std::unique_ptr<enImage> read(enByteReader& reader);
};
