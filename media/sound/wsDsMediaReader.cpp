#include "media/sound/wsDsMediaReader.h"

#include "core/files/enByteReader.h"
#include "media/video/wsDsVideoFile.h"
#include "media/sound/wsWaveFile.h"
#include "platform/dshow/dshowDecoder.h"

void wsDsMediaReader::install()
{
    static wsDsMediaReader reader;
    dshowSetFileReader(&reader);
}

std::shared_ptr<const dshowMediaFile> wsDsMediaReader::read(const std::string& path)
{
    enByteFile file = enByteFile::readDataFile(path.c_str());
    if (!file.loaded())
        return nullptr;
    return parse(file.data());
}

std::shared_ptr<const dshowMediaFile> wsDsMediaReader::parse(const std::vector<std::uint8_t>& bytes)
{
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
    return dshowDecoder::decode(std::make_shared<const std::vector<std::uint8_t>>(bytes));
}
