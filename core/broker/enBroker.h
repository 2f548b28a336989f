#pragma once

#include "core/text/enName.h"
#include "core/text/enString.h"
#include "core/broker/enBrokerEntries.h"
#include "core/broker/enXmlData.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The engine's one store of named, typed values: settings, race state and
// the wiring between behaviours, each addressed by a path name whose id is
// the index of its entry, so access costs one index and no text work. Every
// per-entry operation first makes the entry exist, so reading never fails:
// a missing or differently typed entry reads as the type's default.
// Entries never move when the store grows, so a reference to a value stays
// valid until that entry changes type or is cleared. No lock: main thread only.
class enBroker
{
public:
    // The program's broker, made empty on first use and never destroyed.
    static enBroker& instance();

    enBroker() = default;
    enBroker(const enBroker&) = delete;
    enBroker& operator=(const enBroker&) = delete;
    ~enBroker();

    bool getBool(enName path) { return entry(path).getBool(); }
    float getFloat(enName path) { return entry(path).getFloat(); }
    std::int32_t getInt(enName path) { return entry(path).getInt(); }
    const geF44m& getMatrix(enName path) { return entry(path).getMatrix(); }
    const enName& getString(enName path) { return entry(path).getString(); }
    const geF4v& getVector4(enName path) { return entry(path).getVector4(); }
    const geF3v& getVector3(enName path) { return entry(path).getVector3(); }
    const geF2v& getVector2(enName path) { return entry(path).getVector2(); }
    const enName& getMarkerListName(enName path) { return entry(path).getMarkerListName(); }
    enStringList* getStringList(enName path) { return entry(path).getStringList(); }
    enParams* getXmlData(enName path) { return entry(path).getXmlData(); }
    // The parameter set when its class name is exactly the given one, or the
    // given one is "unspecified" in any capitals; otherwise null.
    enParams* getXmlData(enName path, const char* className);
    const enName& getXmlFilename(enName path) { return entry(path).getXmlFilename(); }

    void setBool(enName path, bool value) { entry(path).setBool(value); }
    void setFloat(enName path, float value) { entry(path).setFloat(value); }
    void setInt(enName path, std::int32_t value) { entry(path).setInt(value); }
    void setMatrix(enName path, const geF44m& value) { entry(path).setMatrix(value); }
    void setString(enName path, enName value) { entry(path).setString(value); }
    void setVector4(enName path, const geF4v& value) { entry(path).setVector4(value); }
    void setVector3(enName path, const geF3v& value) { entry(path).setVector3(value); }
    void setVector2(enName path, const geF2v& value) { entry(path).setVector2(value); }
    void setMarkerListName(enName path, enName value) { entry(path).setMarkerListName(value); }
    void setStringList(enName path, enStringList value) { entry(path).setStringList(std::move(value)); }
    void setXmlData(enName path, std::unique_ptr<enParams> value) { entry(path).setXmlData(std::move(value)); }
    void setXmlFilename(enName path, enName value) { entry(path).setXmlFilename(value); }

    // The String value's text as one shared text that the next call
    // overwrites; "Null" when the entry is no String.
    const enString& getStringText(const char* path);
    void setStringText(const char* path, const char* value);

    bool isDefined(enName path) { return !entry(path).isEmpty(); }
    bool isEmpty(enName path) { return entry(path).isEmpty(); }
    const enName& getSaveFile(enName path) { return entry(path).getSaveFile(); }
    void setSaveFile(enName path, enName saveFile) { entry(path).setSaveFile(saveFile); }
    std::int32_t getLevel(enName path) { return entry(path).getLevel(); }
    void setLevel(enName path, std::int32_t level) { entry(path).setLevel(level); }
    std::int32_t getRevision(enName path) { return entry(path).getRevision(); }
    void setRevision(enName path, std::int32_t revision) { entry(path).setRevision(revision); }
    void bumpRevision(enName path) { enXmlData& e = entry(path); e.setRevision(e.getRevision() + 1); }
    bool getSaveFlag(enName path) { return entry(path).getFlag(enXmlData::kSaveFlag); }
    void setSaveFlag(enName path, bool set) { entry(path).setFlag(enXmlData::kSaveFlag, set); }
    bool getPlayerStateFlag(enName path) { return entry(path).getFlag(enXmlData::kPlayerStateFlag); }
    void setPlayerStateFlag(enName path, bool set) { entry(path).setFlag(enXmlData::kPlayerStateFlag, set); }
    bool getOptionsFlag(enName path) { return entry(path).getFlag(enXmlData::kOptionsFlag); }
    void setOptionsFlag(enName path, bool set) { entry(path).setFlag(enXmlData::kOptionsFlag, set); }
    enXmlData* getEntry(enName path) { return &entry(path); }

    // Empties one entry; nothing for id 0 or an id beyond the store.
    void clearEntry(enName path);
    // Empties the store; the save-file list stays.
    void clear();
    // Deep copies of the other broker's non-empty entries over ours.
    void merge(const enBroker& other);
    // clear(), then merge().
    void assign(const enBroker& other);

    // The save-file list: names in order, no two equal without regard to case.
    void addSaveFile(enName saveFile);
    void collectSaveFiles();
    void clearSaveFiles() { m_saveFiles.clear(); }
    // Lists the new name (the old one stays listed) and moves every entry
    // of the old save file, in any capitals, to the new one.
    void renameSaveFile(enName oldName, enName newName);
    const std::vector<enName>& getSaveFiles() const { return m_saveFiles; }
    // Save-file names are the same when their texts are, in any capitals.
    static bool isSameSaveFile(enName a, enName b);

    // The built-in values of a new world.
    void setDefaults();

    // Every non-empty entry in id order with its header and value, the
    // counts by level, then the save-file list, to the debug log.
    void dump() const;

    // For readers of the whole store, without creating entries: the number of
    // ids the store covers, and the entry of an id (null beyond the store).
    int getEntryCount() const { return static_cast<int>(m_entries.size()); }
    const enXmlData* findEntry(int id) const;

private:
    // Inline: every read and write of the store goes through it.
    enXmlData& entry(enName path)
    {
        // Ids come from the name table and are never negative.
        assert(path.getId() >= 0);
        const std::size_t index = path.getId() > 0 ? static_cast<std::size_t>(path.getId()) : 0;
        enXmlData& found = m_entries.at(index);
        found.setName(enName::fromId(static_cast<std::int32_t>(index)));
        return found;
    }

    enBrokerEntries m_entries;
    std::vector<enName> m_saveFiles;
    enString m_stringText;
};
