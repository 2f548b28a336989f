/*
 * Finds the stage's ground by entity name, lays a speed grid over its model's box and tests line
 * segments against the model. fitGrid() goes through find() and boxOf(), and liesUnder() is a
 * vertical hit(). Nothing is cached here, so a renamed or deleted landscape takes effect at the
 * next call.
 */
#include "tools/flowbuilder/speed/enFlowLandscape.h"

#include "core/collision/enCollisionServices.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/flow/enFlowMap.h"
#include "render/model/wsDxModelBounds.h"

enEntity* enFlowLandscape::find()
{
    return enEntityManager::instance().findEntity(enName(kEntityName));
}

bool enFlowLandscape::boxOf(enEntity* landscape, geF3v& low, geF3v& high)
{
    if (landscape == nullptr)
        return false;
    const wsDxModelBounds* bounds = landscape->get3d().getBounds();
    if (bounds == nullptr)
        return false;
    low = bounds->boxMinimum;
    high = bounds->boxMaximum;
    return true;
}

enEntity* enFlowLandscape::fitGrid(enFlowMap& grid, float cellSize, enFlowReport report, geF3v* low, geF3v* high)
{
    enEntity* landscape = find();
    geF3v boxLow, boxHigh;
    if (!boxOf(landscape, boxLow, boxHigh))
    {
        flowReport(report, "Error : Entity %s is not avaliable\n", kEntityName);
        grid.fitBounds(kFallbackCellSize, 0.0f, 0.0f, kFallbackExtent, kFallbackExtent);
        // The corners are zeroed although the grid covers 10 x 10, so a caller that derives
        // heights from them starts from 0.
        if (low != nullptr)
            *low = geF3v::zero;
        if (high != nullptr)
            *high = geF3v::zero;
        return nullptr;
    }
    grid.fitBounds(cellSize, boxLow.x, boxLow.z, boxHigh.x, boxHigh.z);
    if (low != nullptr)
        *low = boxLow;
    if (high != nullptr)
        *high = boxHigh;
    return landscape;
}

bool enFlowLandscape::hit(enEntity* landscape, const geF3v& start, const geF3v& end, geF3v& hit)
{
    if (landscape == nullptr)
        return false;
    enGeometryQuery& query = enCollisionServices::instance().getGeometryQuery();
    // The query object is shared and reused, so it is reset to make hasHit() answer for this
    // segment alone.
    query.reset();
    query.testSegment(start, end, landscape);
    if (!query.hasHit())
        return false;
    query.getHitPosition(hit);
    return true;
}

// The point's own height plays no part.
bool enFlowLandscape::liesUnder(const geF3v& point)
{
    geF3v ignored;
    return hit(find(), {point.x, kProbeHeight, point.z}, {point.x, -kProbeHeight, point.z}, ignored);
}
