#pragma once
// What the Race and Rally speed functions share: the limits of a speed and
// the look-up of their marker lists.

#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/speed/enFlowReport.h"

#include "core/text/enName.h"
#include "framework/entities/enMarkerManager.h"

// A speed kept within [kBlocked, highest]; what is no number is blocked.
inline float flowLimitSpeed(float speed, float highest)
{
    if (!(speed >= enFlowMap::kBlocked))
        return enFlowMap::kBlocked;
    return speed > highest ? highest : speed;
}

// The marker list of the name, or an empty one after the line "Error :
// MarkerList <name> is not avaliable." (null stands for the empty list).
inline const enMarkerList* flowFindMarkerList(const char* name, enFlowReport report)
{
    const enMarkerList* list = enMarkerManager::instance().getList(enName(name));
    if (list == nullptr)
        flowReport(report, "Error : MarkerList %s is not avaliable.\n", name);
    return list;
}
