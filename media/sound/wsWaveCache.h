#pragma once

#include "core/files/wsFile.h"
#include "core/text/enName.h"
#include "media/sound/wsWaveFile.h"
#include "platform/files/wsStdioFile.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

// The scene and engine sounds' files as read, kept between races: every race
// start made its hundred sounds from the same few files, each opened, read
// and parsed again. A sound is read again only when its file's stamp (one
// stat) differs from the one it was read under: written again, replaced,
// gone, or shadowed by a loose file. A file that cannot be read is not kept.
// Main thread only.
class wsWaveCache
{
public:
    // While one is open, a file looked at again gives the answer of its
    // first look in the pass, without a stamp: a race start makes a sound of
    // each file for every car. A folder is found on the host once in a pass,
    // so a stamp is one stat, not a path lookup of several (and a listing of
    // the working folder when it changed). A change made to a file or folder
    // during a pass shows at the next one.
    class Pass
    {
    public:
        explicit Pass(wsWaveCache& cache) : m_cache(cache) { ++m_cache.m_openPasses; }
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        wsWaveCache& m_cache;
    };

    static wsWaveCache& instance();

    // The sound's file as wsWaveFile::readSound gives it; null when that fails.
    std::shared_ptr<const wsWaveData> readSound(enName sound, wsWaveFile::Tags tags);
    // Every kept file and answer dropped: the next look reads.
    void clear()
    {
        m_entries.clear();
        m_passAnswers.clear();
        m_passFolders.clear();
    }

    // How many files were read rather than found kept.
    std::size_t reads() const { return m_reads; }
    // How many files were stamped to tell whether what is kept still holds.
    std::size_t stamps() const { return m_stamps; }
    std::size_t size() const { return m_entries.size(); }

private:
    using Key = std::pair<std::string, wsWaveFile::Tags>; // the file's game path and the tags it was read with

    struct Entry
    {
        wsFileStamp stamp;
        std::shared_ptr<const wsWaveData> wave;
    };

    std::shared_ptr<const wsWaveData> look(Key key);
    // The file's stamp; in a pass, through its folder as the pass found it.
    bool stampOf(const std::string& path, wsFileStamp& stamp);

    std::map<Key, Entry> m_entries;
    // The open passes' answers, null ones too.
    std::map<Key, std::shared_ptr<const wsWaveData>> m_passAnswers;
    std::map<std::string, wsFile::HostFolder, std::less<>> m_passFolders; // by game folder
    int m_openPasses = 0;
    std::size_t m_reads = 0;
    std::size_t m_stamps = 0;
};
