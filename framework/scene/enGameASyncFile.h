#pragma once

#include "core/files/enASyncFile.h"
#include "core/text/enName.h"

#include <cstdint>
#include <memory>
#include <vector>

class enXmlElement;

// The file job that reads and writes game files ("DataGame/" + group name +
// ".xml", root "Game" with the sections "Broker" and "ParticleRecords").
// Make one with new per request; the file queue serves it and deletes it the
// step after. A read knows the chain of groups that led to it, so game files
// that name each other in a cycle stop instead of loading forever. A merged
// group (the options, the player state) whose file is cut short or cannot be
// read is read once more from the "#" backup that its last save kept.
class enGameASyncFile : public enASyncFile
{
public:
    static constexpr const char* kFolder = "DataGame/";
    static constexpr const char* kExtension = ".xml";

    // The interned game file of a group, every '\' turned into '/'. False,
    // with a log line, for a name with a ".." component, a leading separator
    // or a drive letter: group names also come from data.
    static bool gamePath(const char* group, enName& path);
    // The temporary files that a save of the game file and of its backup,
    // killed half-way, left beside them are removed, each with a log line.
    static void removeStaleTemporaries(enName path);

    // chain: the groups whose loading led to this one, this one last; empty
    // for a load asked for directly (the group alone).
    enGameASyncFile(enName group, bool fullLoad, std::vector<enName> chain = {});

    // Requests a write of the group's broker values that the save filter
    // selects, with the particle records for filter 4; false, logged, when
    // the document cannot be made and nothing is requested.
    bool save(enName file, enName group, int filter);
    // Requests a write of a "Game" document holding only the particle records.
    void saveParticles(enName file);

    // Reads a game document: the world reset first for a full load, then the
    // broker values (assigned for a full load, else merged) and the particle
    // records. False for another root, an unreadable "Broker" or a section of
    // another name; what was read before stays.
    static bool readGame(const enXmlElement& root, enName group, bool fullLoad);
    // The "Game" document of the group's values; none when a selected value
    // cannot be written.
    static std::unique_ptr<enXmlElement> buildGame(enName group, int filter);

    enName getGroup() const { return m_group; }
    bool getFullLoad() const { return m_fullLoad != 0; }
    const std::vector<enName>& getChain() const { return m_chain; }

protected:
    void onErrorExists() override;
    void onErrorRW() override;
    void onLoaded() override;

private:
    bool write(enName file, const enXmlElement* document);
    // A full load that fails tells the scene listeners why (onLoadFailed).
    void reportFailure(const char* reason);
    // A failed read of a merged group asks for its "#" backup in the same
    // processing of the queue; false when there is none to read (a full
    // load, a backup already, no backup file) and this read's failure stands.
    bool readBackup();
    // The failure of a read that did not fall back: the listeners and the
    // manager are told.
    void failLoad(const char* reason);
    void logReadWriteError() const;

    enName m_group;
    std::uint8_t m_fullLoad = 0;
    std::vector<enName> m_chain;
    bool m_saving = false;     // a write job: its failures have no backup to read
    bool m_fromBackup = false; // this read is the fallback to the "#" backup
};
