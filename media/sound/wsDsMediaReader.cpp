/*
 * Loads a media file whole into memory and turns its bytes into a media object for the graph. read
 * chains the steps on the calling thread: readBytes, parse, then the damage log. Code on another
 * thread calls parse alone with bytes fetched earlier. Bytes travel by shared pointer, so the
 * decoder can take them over without a copy.
 */
#include "media/sound/wsDsMediaReader.h"

#include "core/files/enByteReader.h"
#include "core/text/enLog.h"
#include "media/video/wsDsVideoFile.h"
#include "media/sound/wsWaveFile.h"
#include "platform/dshow/dshowDecoder.h"

void wsDsMediaReader::install()
{
    // Static, so the pointer handed to the graph code stays valid after install returns.
    static wsDsMediaReader reader;
    dshowSetFileReader(&reader);
}

std::shared_ptr<const dshowMediaFile> wsDsMediaReader::read(const std::string& path)
{
    const std::shared_ptr<const std::vector<std::uint8_t>> bytes = readBytes(path);
    std::shared_ptr<const dshowMediaFile> file = bytes ? parse(bytes) : nullptr;
    if (file)
        logDamage(path, *file);
    return file;
}

void wsDsMediaReader::logDamage(const std::string& path, const dshowMediaFile& file)
{
    if (!file.damaged)
        return;
    // A format with a byte rate of zero would divide by zero, so it reports 0.00 s.
    const double seconds = file.format.averageBytesPerSecond == 0
                               ? 0.0
                               : double(file.samples.size()) / double(file.format.averageBytesPerSecond);
    logPrintf("wsDsMediaReader: %s is damaged: its bad stretches are left out, %.2f s of sound play\n", path.c_str(),
              seconds);
}

std::shared_ptr<const std::vector<std::uint8_t>> wsDsMediaReader::readBytes(const std::string& path)
{
    enByteFile file = enByteFile::readDataFile(path.c_str(), kMaxFileBytes);
    if (file.tooLarge())
        logPrintf("wsDsMediaReader: %s holds %u bytes, more than the %u a media file may hold\n", path.c_str(),
                  static_cast<unsigned>(file.fileSize()), static_cast<unsigned>(kMaxFileBytes));
    if (!file.loaded())
        return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(file.takeData());
}

std::shared_ptr<const dshowMediaFile> wsDsMediaReader::parse(const std::vector<std::uint8_t>& bytes)
{
    return parse(std::make_shared<const std::vector<std::uint8_t>>(bytes));
}

std::shared_ptr<const dshowMediaFile> wsDsMediaReader::parse(std::shared_ptr<const std::vector<std::uint8_t>> shared)
{
    const std::vector<std::uint8_t>& bytes = *shared;
    // Bytes with the video file's magic are settled here: if that parser fails the result is null,
    // and the decoder is not tried.
    if (wsDsVideoFile::hasMagic(bytes))
    {
        std::optional<dshowMediaFile> video = wsDsVideoFile::parse(bytes);
        return video ? std::make_shared<const dshowMediaFile>(std::move(*video)) : nullptr;
    }
    if (std::optional<wsWaveData> wave = wsWaveFile::parse(bytes, wsWaveFile::Tags::all))
    {
        auto sound = std::make_shared<dshowMediaFile>();
        sound->format = wave->format;
        sound->samples = std::move(wave->bytes);
        return sound;
    }
    // Compressed sound and video, and wave files in other encodings.
    return dshowDecoder::decode(std::move(shared));
}
