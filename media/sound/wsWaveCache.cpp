#include "media/sound/wsWaveCache.h"

#include "core/files/wsFile.h"

wsWaveCache& wsWaveCache::instance()
{
    static wsWaveCache& cache = *new wsWaveCache;
    return cache;
}

std::shared_ptr<const wsWaveData> wsWaveCache::readSound(enName sound, wsWaveFile::Tags tags)
{
    std::string path;
    if (!wsWaveFile::soundPath(sound, path))
        return nullptr;
    // Stamped before the read: a change during it shows at the next look.
    wsFileStamp stamp;
    const bool stamped = wsFile::stampOf(path.c_str(), stamp);
    auto key = std::make_pair(std::move(path), tags);
    const auto kept = m_entries.find(key);
    if (stamped && kept != m_entries.end() && kept->second.stamp == stamp)
        return kept->second.wave;
    if (kept != m_entries.end())
        m_entries.erase(kept);
    ++m_reads;
    std::optional<wsWaveData> wave = wsWaveFile::read(key.first.c_str(), tags);
    if (!wave)
        return nullptr;
    auto shared = std::make_shared<const wsWaveData>(std::move(*wave));
    if (stamped)
        m_entries.emplace(std::move(key), Entry{stamp, shared});
    return shared;
}
