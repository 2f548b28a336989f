// The ".dxt" texture cache from any bytes, as the texture manager reads it:
// the header, then the picture; a texture or none, never a crash or an
// allocation the bytes do not pay for.
#include "core/files/enByteReader.h"
#include "core/files/enCrc32.h"
#include "core/tests/enFuzzSeeds.h"
#include "render/buffers/wsDxTexture.h"

#include <cstring>

namespace
{
void put(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    std::uint8_t raw[4];
    std::memcpy(raw, &value, sizeof raw);
    bytes.insert(bytes.end(), raw, raw + sizeof raw);
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& [width, height] : {std::pair{4u, 2u}, std::pair{1u, 1u}, std::pair{0u, 3u}})
    {
        std::vector<std::uint32_t> pixels(width * height, 0x80FF4020u);
        std::vector<std::uint8_t> bytes;
        put(bytes, static_cast<std::uint32_t>(wsDxTexture::kCacheMagic));
        put(bytes, static_cast<std::uint32_t>(wsDxTexture::kCacheVersion));
        put(bytes, crc32(pixels.data(), static_cast<std::uint32_t>(pixels.size() * 4)));
        put(bytes, width);
        put(bytes, height);
        for (const std::uint32_t pixel : pixels)
            put(bytes, pixel);
        seeds.push_back(bytes);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    enByteReader in(data, size);
    std::uint32_t crc = 0;
    if (wsDxTexture::readCacheHeader(in, crc))
        wsDxTexture::readCache(in, false);
    return 0;
}
