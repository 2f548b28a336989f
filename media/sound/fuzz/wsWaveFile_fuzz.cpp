// A ".wav" sound from any bytes, with both tag rules: a sound or none,
// never a crash or an allocation the bytes do not pay for.
#include "core/tests/enFuzzSeeds.h"
#include "media/sound/wsWaveFile.h"

#include <cstring>
#include <string>

namespace
{
// Callers name T because it fixes how many bytes go out: put(bytes, 1) would deduce int and write
// four where the header wants two. The bytes keep the host's order, which is RIFF's own on a
// little-endian machine.
template <class T>
void put(std::vector<std::uint8_t>& bytes, T value)
{
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof raw);
    bytes.insert(bytes.end(), raw, raw + sizeof raw);
}

void putTag(std::vector<std::uint8_t>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto& [channels, bits] : {std::pair{1, 8}, std::pair{2, 16}})
    {
        const std::uint32_t dataSize = 32;
        std::vector<std::uint8_t> bytes;
        putTag(bytes, "RIFF");
        // A RIFF size counts what follows it: 4 for the WAVE tag, 24 for the format chunk, 8 for
        // the data chunk's header and the 32 data bytes, 68 in all.
        put<std::uint32_t>(bytes, 36 + dataSize);
        putTag(bytes, "WAVE");
        putTag(bytes, "fmt ");
        put<std::uint32_t>(bytes, 16);
        put<std::uint16_t>(bytes, 1); // PCM
        put<std::uint16_t>(bytes, static_cast<std::uint16_t>(channels));
        put<std::uint32_t>(bytes, 22050);
        put<std::uint32_t>(bytes, 22050u * static_cast<std::uint32_t>(channels * bits / 8));
        put<std::uint16_t>(bytes, static_cast<std::uint16_t>(channels * bits / 8));
        put<std::uint16_t>(bytes, static_cast<std::uint16_t>(bits));
        putTag(bytes, "data");
        put<std::uint32_t>(bytes, dataSize);
        // 0x80 is the middle level of unsigned 8-bit sound; the 16-bit seed reads the same bytes
        // as samples of -32640.
        bytes.resize(bytes.size() + dataSize, 0x80);
        seeds.push_back(bytes);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wsWaveFile::parse({data, size}, wsWaveFile::Tags::all);
    wsWaveFile::parse({data, size}, wsWaveFile::Tags::waveOnly);
    return 0;
}
