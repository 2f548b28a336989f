#include "media/sound/wsDsMediaReader.h"

#include "core/files/enByteReader.h"
#include "media/video/wsDsVideoFile.h"
#include "media/sound/wsWaveFile.h"

void wsDsMediaReader::install()
{
    static wsDsMediaReader reader;
    dshowSetFileReader(&reader);
}

std::shared_ptr<const dshowMediaFile> wsDsMediaReader::read(const std::string& path)
{
    const enByteFile file = enByteFile::readDataFile(path.c_str());
    if (!file.loaded())
        return nullptr;
    if (wsDsVideoFile::hasMagic(file.data()))
    {
        std::optional<dshowMediaFile> video = wsDsVideoFile::parse(file.data());
        return video ? std::make_shared<const dshowMediaFile>(std::move(*video)) : nullptr;
    }
    std::optional<wsWaveData> wave = wsWaveFile::parse(file.data(), wsWaveFile::Tags::all);
    if (!wave)
        return nullptr;
    auto sound = std::make_shared<dshowMediaFile>();
    sound->format = wave->format;
    sound->samples = std::move(wave->bytes);
    return sound;
}
