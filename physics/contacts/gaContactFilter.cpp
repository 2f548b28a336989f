/*
 * Edits the set's own entry list in place, so the solvers see each change at once. dropLate and
 * classify read every entry and so need a list without nulls. skipPair creates nulls, which is why
 * saveList must copy the list before the first pair is blanked.
 */
#include "physics/contacts/gaContactFilter.h"

#include "physics/contacts/gaContactRecord.h"
#include "physics/contacts/gaContactSet.h"

#include <algorithm>
#include <utility>

void gaContactFilter::dropLate(gaContactSet& set, float limit)
{
    std::vector<gaContactRecord*>& entries = set.contacts().entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                      [limit](const gaContactRecord* record) { return record->penetrationTime > limit; }),
        entries.end());
}

void gaContactFilter::classify(gaContactSet& set, float threshold)
{
    std::vector<gaContactRecord*>& entries = set.contacts().entries();
    for (gaContactRecord* record : entries)
    {
        // With a threshold of 0.5, u = -0.5 is colliding, -0.2 resting and 0.5 separating. A NaN
        // fails both comparisons and ends up separating.
        const float u = record->normalVelocity();
        record->relativeNormalVelocity = u;
        if (u <= -threshold)
            record->contactClass = gaContactRecord::kColliding;
        else if (u < threshold)
            record->contactClass = gaContactRecord::kResting;
        else
            record->contactClass = gaContactRecord::kSeparating;
    }
    // Selection by swapping, first of equals taken: the order of equal
    // records is part of the result, so no other sort may stand in.
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        std::size_t largest = i;
        for (std::size_t k = i + 1; k < entries.size(); ++k)
            if (entries[k]->penetrationTime > entries[largest]->penetrationTime)
                largest = k;
        // The swap can reverse equals: times 1a, 1b, 2 become 2, 1b, 1a, where a stable sort would
        // give 2, 1a, 1b.
        std::swap(entries[i], entries[largest]);
    }
}

void gaContactFilter::saveList(const gaContactSet& set)
{
    m_saved = set.contacts().entries();
}

void gaContactFilter::skipPair(const gaContactRecord& record, std::size_t i, gaContactSet& set)
{
    std::vector<gaContactRecord*>& entries = set.contacts().entries();
    const gaRigidBody* a = record.bodyA;
    const gaRigidBody* b = record.bodyB;
    // Blanking instead of erasing keeps the indices and the count of the caller's running loop
    // valid.
    entries[i] = nullptr;
    for (std::size_t k = i + 1; k < entries.size(); ++k)
    {
        const gaContactRecord* other = entries[k];
        if (other != nullptr &&
            ((other->bodyA == a && other->bodyB == b) || (other->bodyA == b && other->bodyB == a)))
            entries[k] = nullptr;
    }
}
