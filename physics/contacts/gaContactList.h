#pragma once
// The contacts of one sub-step in the order the narrow phase found them (the
// filter reorders them later); an entry may be null while a solver runs.
// Records come from one program-wide pool and stay valid until the contact
// set's next pass recycles them.

#include "core/collision/enContactSink.h"
#include "core/memory/enObjectPool.h"
#include "physics/contacts/gaContactRecord.h"

#include <cstddef>
#include <vector>

class gaContactList : public enContactSink
{
public:
    using RecordPool = enObjectPoolOf<gaContactRecord, gaContactRecordReset>;

    // Takes a recycled record (or a new one), fills it and appends it. Both
    // bodies must be rigid bodies; any other contact is logged and skipped.
    void addContact(enCollisionBody* bodyA, enCollisionBody* bodyB, const geF3v& point, const geF3v& normal,
        float time, float depth, float restitution, float friction, std::int32_t kind, const geF3v& direction1,
        const geF3v& direction2, std::int32_t tagA, std::int32_t tagB) override;

    std::vector<gaContactRecord*>& entries() { return m_entries; }
    const std::vector<gaContactRecord*>& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    gaContactRecord* at(std::size_t i) const { return m_entries[i]; }
    // Empties the list; its capacity stays for the next pass.
    void clear() { m_entries.clear(); }

    // The free list every contact list takes its records from.
    static RecordPool& recordPool();

private:
    std::vector<gaContactRecord*> m_entries;
};
