// The ".gxi" source image from any bytes: an image or none, never a crash or
// an allocation the bytes do not pay for.
#include "core/files/enByteReader.h"
#include "core/graphics/enImage.h"
#include "core/tests/enFuzzSeeds.h"
#include "resources/caches/enByteSink.h"
#include "resources/images/wsGxiReader.h"

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& [width, height] : {std::pair{3, 2}, std::pair{1, 7}, std::pair{0, 0}})
    {
        enByteSink out;
        out.put(wsGxiReader::kMagic);
        out.put(wsGxiReader::kVersion);
        out.put(static_cast<std::int16_t>(width));
        out.put(static_cast<std::int16_t>(height));
        for (int pixel = 0; pixel < width * height; ++pixel)
            out.put(static_cast<std::uint32_t>(0xFF102030u + pixel));
        seeds.push_back(out.bytes);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    enByteReader in(data, size);
    wsGxiReader::read(in);
    return 0;
}
