/*
 * Condenses resolved contacts into one summary per body. add passes both sides of a record to
 * fold, which finds or starts that body's summary and overwrites its hit or push when the record
 * exceeds it. The two are judged separately and may come from different contacts. update must come
 * before a pass's first add.
 */
#include "physics/contacts/gaContactSet.h"

void gaContactSet::update(float step)
{
    // Pointers kept from the previous pass now refer to objects that a later acquire may hand out
    // again.
    gaContactList::recordPool().recycleAll();
    summaryPool().recycleAll();
    m_contacts.clear();
    m_summaries.clear();
    m_step = step;
    m_contacts.setStepTime(step);
}

void gaContactSet::add(const gaContactRecord& record)
{
    fold(record.bodyA, record, record.normal, record.forceA);
    fold(record.bodyB, record, -record.normal, record.forceB);
}

void gaContactSet::fold(gaRigidBody* body, const gaContactRecord& record, const geF3v& normal, const geF3v& force)
{
    gaContactSummary& summary = summaryOf(body);
    // A reset summary holds 0, so only approaching contacts are kept.
    gaVehiclePairRecordWithCount& hit = summary.hardestHit;
    // The comparison is strict: after -2, a hit of -3 replaces it, and a second -3 leaves the
    // first one's point and tags.
    if (record.relativeNormalVelocity < hit.value)
    {
        hit.value = record.relativeNormalVelocity;
        hit.a = record.point;
        hit.b = normal;
        hit.idA = record.tag1;
        hit.idB = record.tag2;
    }
    gaVehiclePairRecordWithVector& push = summary.strongestPush;
    if (push.c.length() < force.length())
    {
        push.c = force;
        push.a = record.point;
        push.b = normal;
        push.idA = record.tag1;
        push.idB = record.tag2;
    }
}

gaContactSummary& gaContactSet::summaryOf(gaRigidBody* body)
{
    if (gaContactSummary* found = findSummary(body))
        return *found;
    gaContactSummary* summary = summaryPool().acquire();
    summary->body = body;
    m_summaries.push_back(summary);
    return *summary;
}

gaContactSummary* gaContactSet::findSummary(const gaRigidBody* body) const
{
    for (gaContactSummary* summary : m_summaries)
        if (summary->body == body)
            return summary;
    return nullptr;
}

gaContactSet::SummaryPool& gaContactSet::summaryPool()
{
    static SummaryPool pool;
    return pool;
}
