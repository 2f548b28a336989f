/*
 * Keeps the particle types in one vector, where a record's position is its index and its name is
 * its key. addOrReplace searches by name first, so it overwrites in place and the index stays the
 * same. The constructor and reset both call addSeed on an empty table, which is what puts the seed
 * at index 0.
 */
#include "framework/effects/enParticleRecordManager.h"

#include <cassert>

enParticleRecordManager& enParticleRecordManager::instance()
{
    static enParticleRecordManager* const manager = new enParticleRecordManager;
    return *manager;
}

enParticleRecordManager::enParticleRecordManager()
{
    addSeed();
}

void enParticleRecordManager::reset()
{
    m_records.clear();
    addSeed();
}

int enParticleRecordManager::addOrReplace(const enParticleRecord& record)
{
    const int index = indexOf(record.name);
    if (index >= 0)
    {
        m_records[std::size_t(index)] = record;
        return index;
    }
    m_records.push_back(record);
    return getCount() - 1;
}

void enParticleRecordManager::removeAt(int index)
{
    if (index < 0 || index >= getCount())
        return;
    m_records.erase(m_records.begin() + index);
}

int enParticleRecordManager::indexOf(enName name) const
{
    for (int i = 0; i < getCount(); ++i)
    {
        if (m_records[std::size_t(i)].name == name)
            return i;
    }
    return -1;
}

void enParticleRecordManager::addSeed()
{
    m_seedIndex = addOrReplace(enParticleRecord(enName(kSeedName)));
}
