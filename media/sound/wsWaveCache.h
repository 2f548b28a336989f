#pragma once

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
    static wsWaveCache& instance();

    // The sound's file as wsWaveFile::readSound gives it; null when that fails.
    std::shared_ptr<const wsWaveData> readSound(enName sound, wsWaveFile::Tags tags);
    // Every kept file dropped.
    void clear() { m_entries.clear(); }

    // How many files were read rather than found kept.
    std::size_t reads() const { return m_reads; }
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry
    {
        wsFileStamp stamp;
        std::shared_ptr<const wsWaveData> wave;
    };

    // By the file's game path and the tags it was read with.
    std::map<std::pair<std::string, wsWaveFile::Tags>, Entry> m_entries;
    std::size_t m_reads = 0;
};
