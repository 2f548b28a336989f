#pragma once
// The contacts of the current physics sub-step and what each body met in
// it. A pass starts with update, which recycles every record and summary of
// the previous one; the solvers then fold each resolved contact into its
// bodies' summaries. Records and summaries come from program-wide pools,
// so a warm pass allocates nothing; as a pass recycles everything those
// pools handed out, only one contact set may be in use at a time.

#include "core/memory/enObjectPool.h"
#include "physics/contacts/gaContactList.h"
#include "physics/contacts/gaContactSummary.h"

#include <vector>

class gaContactSet
{
public:
    using SummaryPool = enObjectPoolOf<gaContactSummary>;

    // Starts a pass of this sub-step (s): both pools recycle everything they
    // handed out, and both lists empty.
    void update(float step);
    // Folds a resolved record into the summaries of its two bodies.
    void add(const gaContactRecord& record);
    // The body's summary in this pass, or null when it touched nothing.
    gaContactSummary* findSummary(const gaRigidBody* body) const;

    float step() const { return m_step; }
    gaContactList& contacts() { return m_contacts; }
    const gaContactList& contacts() const { return m_contacts; }
    const std::vector<gaContactSummary*>& summaries() const { return m_summaries; }

    static SummaryPool& summaryPool();

private:
    // Finds the body's summary, or starts one.
    gaContactSummary& summaryOf(gaRigidBody* body);
    // One side of a record: its normal as seen from the body, and its force.
    void fold(gaRigidBody* body, const gaContactRecord& record, const geF3v& normal, const geF3v& force);

    float m_step = 0.0f; // s
    gaContactList m_contacts;
    std::vector<gaContactSummary*> m_summaries;
};
