#include "physics/contacts/gaContactList.h"

#include "core/text/enLog.h"
#include "physics/simulation/gaRigidBody.h"

#include <typeinfo>

namespace
{
// The body as a rigid body, or null, as a dynamic cast gives it. Contacts
// are made between plain rigid bodies: their type is checked first, which
// costs a comparison where the cast walks the type's bases.
gaRigidBody* rigidBodyOf(enCollisionBody* body)
{
    if (body != nullptr && typeid(*body) == typeid(gaRigidBody))
        return static_cast<gaRigidBody*>(body);
    return dynamic_cast<gaRigidBody*>(body);
}
} // namespace

void gaContactList::addContact(enCollisionBody* bodyA, enCollisionBody* bodyB, const geF3v& point,
    const geF3v& normal, float time, float depth, float restitution, float friction, std::int32_t kind,
    const geF3v& direction1, const geF3v& direction2, std::int32_t tagA, std::int32_t tagB)
{
    // The solvers read masses and momenta, which only rigid bodies carry.
    gaRigidBody* a = rigidBodyOf(bodyA);
    gaRigidBody* b = rigidBodyOf(bodyB);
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
