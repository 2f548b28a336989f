#pragma once

#include "core/text/enName.h"
#include "framework/effects/enParticleRecord.h"

#include <memory>
#include <vector>

class enXmlElement;

// The table of particle types, in insertion order: spawn requests and
// particles refer to a type by its index, the editor and the game file by
// its name. The table always starts with the seed record "particle/seed",
// the particle system's scratch type. Indices stay valid until a record
// before them is removed or the table is reset; a name look-up is a linear
// walk over a few dozen records. Main thread only.
class enParticleRecordManager
{
public:
    static constexpr const char* kSeedName = "particle/seed";

    // Made on first use holding the seed record; never destroyed.
    static enParticleRecordManager& instance();

    // Every record removed, then the seed record added again (index 0).
    void reset();
    // Overwrites the first record of the same name with a copy, else appends
    // one; the record's index.
    int addOrReplace(const enParticleRecord& record);
    // Later records move down by one; nothing for an index outside the table.
    void removeAt(int index);
    // The first record with the name; -1 when none.
    int indexOf(enName name) const;

    // A new "ParticleRecords" element with one "ParticleRecord" per record in
    // table order; none for an empty table.
    std::unique_ptr<enXmlElement> writeXml() const;
    // Adds or replaces the records of a "ParticleRecords" element, in order,
    // without emptying the table first. False when the tag differs or a
    // record is malformed; the records before that one stay.
    bool readXml(const enXmlElement& element);

    int getCount() const { return static_cast<int>(m_records.size()); }
    // index in [0, getCount()).
    const enParticleRecord& get(int index) const { return m_records[static_cast<std::size_t>(index)]; }
    enParticleRecord& get(int index) { return m_records[static_cast<std::size_t>(index)]; }
    int getSeedIndex() const { return m_seedIndex; }

private:
    enParticleRecordManager();

    void addSeed();

    std::vector<enParticleRecord> m_records;
    int m_seedIndex = 0;
};
