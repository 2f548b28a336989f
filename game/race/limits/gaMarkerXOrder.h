#pragma once
// The markers of one list ordered by x, for the search of the whole list
// for the marker nearest a point: a marker's squared distance is never
// below the square of its x difference, so walking out from the point's x
// either way stops at the first marker whose x alone is already farther
// than the best found. The answer is that of comparing every marker in
// turn. It also keeps the positions in list order, packed, for the window
// searches around a car. Made again whenever the list's content changes.

#include "core/geometry/geF3v.h"

#include <cstdint>
#include <limits>
#include <vector>

class enMarkerList;

class gaMarkerXOrder
{
public:
    // Whether it was made from the list's content as it is now.
    bool fits(const enMarkerList& list) const;
    void build(const enMarkerList& list);

    // Lowers (best, nearest) to the smallest squared distance to the point
    // over all markers, the lowest index of equals, as comparing every one
    // in turn does; best must be the squared distance of marker nearest, or
    // nearest -1 (no marker yet) for a bound only markers below reach.
    // False, nothing changed, when a marker or the point is not finite: a
    // plain scan must answer then. Only markers listed before end count.
    bool lower(const geF3v& position, float& best, std::int32_t& nearest,
               std::int32_t end = std::numeric_limits<std::int32_t>::max()) const;
    // Marker k's position at k: the list's getPosition() values.
    const std::vector<geF3v>& listed() const { return m_listed; }

private:
    void take(std::size_t k, const geF3v& position, float& best, std::int32_t& nearest, std::int32_t end) const;

    std::uint64_t m_revision = 0; // none yet
    bool m_finite = true;
    std::vector<float> m_x;        // ascending, ties by index
    std::vector<geF3v> m_position; // in that order
    std::vector<geF3v> m_listed;   // in list order
    std::vector<std::int32_t> m_index;
};
