#include "media/sound/wsWaveCache.h"

#include "core/files/wsFile.h"

wsWaveCache::Pass::~Pass()
{
    if (--m_cache.m_openPasses == 0)
        m_cache.m_passAnswers.clear();
}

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
    Key key(std::move(path), tags);
    if (m_openPasses == 0)
        return look(std::move(key));
    const auto answered = m_passAnswers.find(key);
    if (answered != m_passAnswers.end())
        return answered->second;
    std::shared_ptr<const wsWaveData> wave = look(key);
    m_passAnswers.emplace(std::move(key), wave);
    return wave;
}

std::shared_ptr<const wsWaveData> wsWaveCache::look(Key key)
{
    // Stamped before the read: a change during it shows at the next look.
    wsFileStamp stamp;
    ++m_stamps;
    const bool stamped = wsFile::stampOf(key.first.c_str(), stamp);
    const auto kept = m_entries.find(key);
    if (stamped && kept != m_entries.end() && kept->second.stamp == stamp)
        return kept->second.wave;
    if (kept != m_entries.end())
        m_entries.erase(kept);
    ++m_reads;
    std::optional<wsWaveData> wave = wsWaveFile::read(key.first.c_str(), key.second);
    if (!wave)
        return nullptr;
    auto shared = std::make_shared<const wsWaveData>(std::move(*wave));
    if (stamped)
        m_entries.emplace(std::move(key), Entry{stamp, shared});
    return shared;
}
