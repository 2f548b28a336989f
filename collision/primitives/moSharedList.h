#pragma once
// An ordered list of point sets that hulls and spheres hold together
// (std::shared_ptr is the reference count). A clone copies every set, so a
// per-entity hull moves its own points.

#include "collision/primitives/moPointSet.h"

#include <memory>
#include <vector>

class moSharedList
{
public:
    void pushBack(std::shared_ptr<moPointSet> set) { m_sets.push_back(std::move(set)); }
    // The first set, or null for an empty list.
    std::shared_ptr<moPointSet> front() const { return m_sets.empty() ? nullptr : m_sets.front(); }
    // The same without a share of its ownership, for the per-test queries.
    const moPointSet* firstSet() const { return m_sets.empty() ? nullptr : m_sets.front().get(); }
    // Unlinks the first entry holding that set.
    void remove(const moPointSet* set);
    void clear() { m_sets.clear(); }
    int count() const { return static_cast<int>(m_sets.size()); }

    void transformAll(const geF33m& rotation, const geF3v& translation);
    // A new list holding a copy of every set, same order.
    std::shared_ptr<moSharedList> clone() const;

private:
    std::vector<std::shared_ptr<moPointSet>> m_sets;
};
