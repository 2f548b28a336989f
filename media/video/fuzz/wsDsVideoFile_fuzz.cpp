// The game's own video file from any bytes: a video or none, never a crash
// or an allocation the bytes do not pay for.
#include "core/tests/enFuzzSeeds.h"
#include "media/video/wsDsVideoFile.h"

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const std::vector<std::uint32_t> red(3 * 2, 0x00FF0000u);
    const std::vector<std::uint32_t> grey(3 * 2, 0x00808080u);
    return {wsDsVideoFile::write(3, 2, 25, {red, grey}), wsDsVideoFile::write(1, 1, 30, {})};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (wsDsVideoFile::hasMagic({data, size}))
        wsDsVideoFile::parse({data, size});
    return 0;
}
