#include "render/queries/wsDxGroundSource.h"

#include "core/collision/enSurfaceCache.h"
#include "framework/entities/enEntity.h"
#include "render/queries/moLandDatabase.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"

void wsDxGroundSource::trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles)
{
    if (entity == nullptr || m_resources == nullptr)
        return;
    const wsDxModel* model = m_resources->getModel(entity->get3d().getModelName());
    if (model == nullptr || model->landDatabase == nullptr)
        return;
    const moLandDatabase& land = *model->landDatabase;
    for (const moLandHit& hit : land.queryPoint(point.x, point.z))
    {
        const moLandTriangle& source = land.triangles()[static_cast<std::size_t>(hit.triangle)];
        enGroundTriangle triangle;
        triangle.material = source.name;
        for (int corner = 0; corner < 3; ++corner)
            triangle.vertices[corner] = source.corners[corner];
        triangles.push_back(triangle);
    }
}
