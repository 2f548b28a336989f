#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enMarker.h"
#include "framework/entities/enMarkerRevision.h"

#include <cstdint>
#include <memory>
#include <vector>

// An ordered list of markers, such as a race line or the camera places of
// a scene. Its name is the id under which the marker manager keeps it.
class enMarkerList
{
public:
    int getCount() const { return static_cast<int>(m_markers.size()); }
    bool isEmpty() const { return m_markers.empty(); }
    // index in [0, getCount()).
    const enMarker& get(int index) const { return m_markers[static_cast<std::size_t>(index)]; }
    enMarker& get(int index)
    {
        m_revision.renew();
        return m_markers[static_cast<std::size_t>(index)];
    }
    const std::vector<enMarker>& getMarkers() const { return m_markers; }
    std::uint64_t revision() const { return m_revision.value(); }

    void append(const enMarker& marker)
    {
        m_revision.renew();
        m_markers.push_back(marker);
    }
    // count copies before index; an index outside the list is taken as its nearest end.
    void insert(int index, int count, const enMarker& marker);
    // Nothing for an index outside the list.
    void erase(int index);

    std::unique_ptr<enMarkerList> clone() const { return std::make_unique<enMarkerList>(*this); }
    // The lowest and highest x, y and z of the positions; false when empty.
    bool bounds(geF3v& lowest, geF3v& highest) const;

private:
    std::vector<enMarker> m_markers;
    enMarkerRevision m_revision;
};
