/*
 * Answers a sound request with a shared, read-only wave: the name becomes a path, the path and
 * tags a key, and the key is looked up first among an open pass's answers and then among the kept
 * entries, whose stamp must match the file's. Because waves are shared, dropping an entry leaves
 * one still in use alive.
 */
#include "media/sound/wsWaveCache.h"

wsWaveCache::Pass::~Pass()
{
    // Passes may nest; only the last to close drops the answers.
    if (--m_cache.m_openPasses == 0)
    {
        m_cache.m_passAnswers.clear();
        m_cache.m_passFolders.clear();
    }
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
    const bool stamped = stampOf(key.first, stamp);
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
    // A file that could not be stamped is handed out but not kept, as nothing could tell later
    // whether it had changed.
    if (stamped)
        m_entries.emplace(std::move(key), Entry{stamp, shared});
    return shared;
}

bool wsWaveCache::stampOf(const std::string& path, wsFileStamp& stamp)
{
    const std::size_t nameAt = path.find_last_of("/\\");
    // A path with no folder part has no folder to remember and takes the plain lookup.
    if (m_openPasses == 0 || nameAt == std::string::npos)
        return wsFile::stampOf(path.c_str(), stamp);
    const std::string_view folder = std::string_view(path).substr(0, nameAt);
    auto found = m_passFolders.find(folder);
    if (found == m_passFolders.end())
        found = m_passFolders.emplace(std::string(folder), wsFile::hostFolderOf(folder)).first;
    return wsFile::stampOf(path.c_str(), found->second, stamp);
}
