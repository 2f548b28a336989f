#pragma once
// For tests: marker lists made from positions, alone or placed in the marker
// manager under a name.
#include "core/text/enName.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"

#include <vector>

namespace markerTest
{
// One marker per position, in order.
inline enMarkerList listOf(const std::vector<geF3v>& positions)
{
    enMarkerList list;
    for (const geF3v& position : positions)
    {
        enMarker marker;
        marker.setPosition(position);
        list.append(marker);
    }
    return list;
}

// The same list in the marker manager under the name, replacing one there.
inline enMarkerList* place(const char* name, const std::vector<geF3v>& positions)
{
    return enMarkerManager::instance().setList(enName(name), listOf(positions).clone());
}
} // namespace markerTest
