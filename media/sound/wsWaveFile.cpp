/*
 * Turns ".wav" files into a PCM format and sample bytes. A sound name becomes a path in the audio
 * folder, the path a loaded file, and the file's bytes go to parse; a failure at any stage comes
 * back as an empty optional. parse keeps two readers: one over the whole input, for the header and
 * then the samples, and one over the header's fields.
 */
#include "media/sound/wsWaveFile.h"

#include "core/files/enByteReader.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"

#include <cstring>
#include <string>

namespace
{
constexpr char kExtension[] = ".wav";
constexpr std::size_t kTagBytes = 4;
constexpr std::size_t kRiffAt = 0;
constexpr std::size_t kWaveAt = 8;
constexpr std::size_t kFormatAt = 12;
constexpr std::size_t kFormatFieldsAt = 20;
constexpr std::size_t kDataSizeAt = 40;

bool tagIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag)
{
    // Does no length check: at + 4 must lie within bytes. parse passes the 44-byte header and
    // offsets up to 12.
    return std::memcmp(bytes.data() + at, tag, kTagBytes) == 0;
}
} // namespace

std::optional<wsWaveData> wsWaveFile::read(const char* path, Tags tags)
{
    const enByteFile file = enByteFile::readDataFile(path);
    if (!file.loaded())
        return std::nullopt;
    return parse(file.data(), tags);
}

std::optional<wsWaveData> wsWaveFile::readSound(enName sound, Tags tags)
{
    std::string path;
    if (!soundPath(sound, path))
        return std::nullopt;
    return read(path.c_str(), tags);
}

bool wsWaveFile::soundPath(enName sound, std::string& path)
{
    return enFilePath::dataFileName(enDataFolders::instance().getAudioPath(), sound.getText(), kExtension, path);
}

std::optional<wsWaveData> wsWaveFile::parse(std::span<const std::uint8_t> bytes, Tags tags)
{
    enByteReader reader(bytes);
    // Taking the header leaves this reader at byte 44, where the array call below starts.
    const std::span<const std::uint8_t> header = reader.view(kHeaderBytes);
    if (reader.failed())
        return std::nullopt;
    if (!tagIs(header, kWaveAt, "WAVE"))
        return std::nullopt;
    if (tags == Tags::all && (!tagIs(header, kRiffAt, "RIFF") || !tagIs(header, kFormatAt, "fmt ")))
        return std::nullopt;

    enByteReader fields(header);
    fields.seek(kFormatFieldsAt);
    wsWaveData wave;
    wave.format.formatTag = fields.u16();
    wave.format.channels = fields.u16();
    wave.format.samplesPerSecond = fields.u32();
    wave.format.averageBytesPerSecond = fields.u32();
    // Two channels of 16 bits give 16 * 2 / 8 = 4.
    fields.skip(2); // block alignment: computed instead
    wave.format.bitsPerSample = fields.u16();
    // Two 16-bit fields multiplied pass an int: unsigned, as the fields are.
    wave.format.blockAlign =
        static_cast<std::uint16_t>(std::uint32_t{wave.format.bitsPerSample} * wave.format.channels / 8);
    wave.format.extraSize = 0;
    fields.seek(kDataSizeAt);
    const std::uint32_t dataSize = fields.u32();

    // Bytes after dataSize are ignored.
    const std::optional<std::vector<std::uint8_t>> data = reader.array<std::uint8_t>(dataSize);
    if (!data || fields.failed())
        return std::nullopt;
    wave.bytes = *data;
    return wave;
}
