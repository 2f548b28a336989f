// An image bank's sources from any bytes, as a bank is built from them: a
// ".gxb" grid picture cut into its frames (or a ".gxp" taken whole), and the
// ".map" text of keys and frames, line by line. Frames or none, keys read or
// skipped, never a crash, a hang or an allocation the bytes do not pay for.
//
// The first byte picks the source: even, the picture; odd, the map text.
#include "core/files/enByteReader.h"
#include "core/graphics/enImage.h"
#include "core/tests/enFuzzSeeds.h"
#include "resources/caches/enByteSink.h"
#include "resources/images/sliceImageFrames.h"
#include "resources/images/wsGxiReader.h"
#include "resources/managers/enImageBankManager.h"

#include <string>

namespace
{
constexpr std::uint32_t kGrid = 0xFF00FF00u;
constexpr std::uint32_t kInk = 0xFF2040C0u;
constexpr std::uint32_t kMarker = 0xFFFF0000u;

// A grid picture of two frames side by side, the second with an origin marker.
std::vector<std::uint8_t> gridPicture()
{
    constexpr int kWidth = 9, kHeight = 5;
    enByteSink out;
    out.put(std::uint8_t(0));
    out.put(wsGxiReader::kMagic);
    out.put(wsGxiReader::kVersion);
    out.put(static_cast<std::int16_t>(kWidth));
    out.put(static_cast<std::int16_t>(kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const bool line = x == 0 || x == 4 || x == 8 || y == 0 || y == 4;
            const bool marker = (x == 4 && y == 2) || (x == 6 && y == 0);
            out.put(marker ? kMarker : line ? kGrid : kInk);
        }
    return out.bytes;
}

std::vector<std::uint8_t> mapText(const std::string& text)
{
    std::vector<std::uint8_t> bytes{1};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    return {gridPicture(), mapText("65 0\r\n66 1\r\n'C' 2\n-3 1\n"), mapText("0 0")};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
    {
        enByteReader in(data + 1, size - 1);
        const std::unique_ptr<enImage> picture = wsGxiReader::read(in);
        if (!picture)
            return 0;
        std::vector<std::unique_ptr<enImagePage>> frames;
        sliceImageFrames(*picture, frames);
        wholeImageFrame(*picture);
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        std::int16_t key = 0, frame = 0;
        enImageBankManager::parseMapLine(line.c_str(), key, frame);
        start = end + 1;
    }
    return 0;
}
