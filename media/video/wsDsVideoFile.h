#pragma once
// Our own uncompressed video file: a 20-byte header ("KVF1", width, height,
// frames per second, frame count; little-endian 32-bit fields), then the
// frames, each `height` rows of RGB24 pixels (blue, green, red) with rows
// padded to 4 bytes, the bottom row first, as uncompressed RGB video is. Parsed with the bounded reader, so a
// cut or lying file fails before anything is allocated.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/dshow/dshowFileReader.h"

class wsDsVideoFile
{
public:
    static constexpr char kMagic[4] = {'K', 'V', 'F', '1'};
    static constexpr std::uint32_t kMaxSide = 4096; // pixels

    struct Header
    {
        char magic[4];
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t framesPerSecond;
        std::uint32_t frameCount;
    };

    static bool hasMagic(std::span<const std::uint8_t> bytes);
    static std::optional<dshowMediaFile> parse(std::span<const std::uint8_t> bytes);
    // The file for frames of 0x00RRGGBB pixels, width x height each, top row first.
    static std::vector<std::uint8_t> write(std::uint32_t width, std::uint32_t height, std::uint32_t framesPerSecond,
                                           const std::vector<std::vector<std::uint32_t>>& frames);
};
static_assert(sizeof(wsDsVideoFile::Header) == 20, "video file header");
