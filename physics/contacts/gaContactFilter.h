#pragma once
// Prepares the contact list for the solvers: drops contacts found too late
// in the sub-step, classifies the rest by their normal velocity and orders
// them deepest first; it also keeps the copy of the list that the friction
// solver restores after blanking the pairs it has handled.

#include <cstddef>
#include <vector>

class gaContactRecord;
class gaContactSet;

class gaContactFilter
{
public:
    // Removes every record whose penetration time is above limit (s),
    // keeping the order of the rest.
    void dropLate(gaContactSet& set, float limit);
    // Stores each record's normal velocity u and its class: colliding when
    // u ≤ −t, separating when u ≥ t, resting between; then orders the list
    // by penetration time, largest first.
    void classify(gaContactSet& set, float threshold);

    void saveList(const gaContactSet& set);
    const std::vector<gaContactRecord*>& savedList() const { return m_saved; }
    // Blanks entry i and every later entry that joins the same two bodies.
    void skipPair(const gaContactRecord& record, std::size_t i, gaContactSet& set);

private:
    std::vector<gaContactRecord*> m_saved;
};
