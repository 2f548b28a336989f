#include "physics/contacts/gaContactList.h"

#include "core/text/enLog.h"
#include "physics/simulation/gaRigidBody.h"

void gaContactList::addContact(enCollisionBody* bodyA, enCollisionBody* bodyB, const geF3v& point,
    const geF3v& normal, float time, float depth, float restitution, float friction, std::int32_t kind,
    const geF3v& direction1, const geF3v& direction2, std::int32_t tagA, std::int32_t tagB)
{
    // The solvers read masses and momenta, which only rigid bodies carry.
    auto* a = dynamic_cast<gaRigidBody*>(bodyA);
    auto* b = dynamic_cast<gaRigidBody*>(bodyB);
    if (a == nullptr || b == nullptr)
    {
        logPrintf("gaContactList: contact without two rigid bodies skipped\n");
        return;
    }
    gaContactRecord* record = recordPool().acquire();
    record->init(a, b, point, normal, time, depth, restitution, friction, kind, direction1, direction2, tagA, tagB);
    m_entries.push_back(record);
}

gaContactList::RecordPool& gaContactList::recordPool()
{
    static RecordPool pool;
    return pool;
}
