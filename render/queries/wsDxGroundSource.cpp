/*
 * Finds an entity's land by model name and copies out what the surface cache needs from it. Both
 * queries go through landOf, and without an entity, resources or land they leave the caller's
 * output as it was.
 */
#include "render/queries/wsDxGroundSource.h"

#include "core/collision/enSurfaceCache.h"
#include "framework/entities/enEntity.h"
#include "render/queries/moLandDatabase.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"

void wsDxGroundSource::setResources(wsDxResources* resources)
{
    m_resources = resources;
    // Models kept from the old holder must go with it, or a later lookup could answer from them.
    m_models = {};
}

const moLandDatabase* wsDxGroundSource::landOf(enName name)
{
    const wsDxModel* model = m_models.find(*m_resources, name);
    return model ? model->landDatabase.get() : nullptr;
}

bool wsDxGroundSource::materialsOf(enEntity* entity, enGroundMaterials& out)
{
    if (entity == nullptr || m_resources == nullptr)
        return false;
    const moLandDatabase* land = landOf(entity->get3d().getModelName());
    if (land == nullptr)
        return false;
    // A pointer into the land database, so it must not be used after the model is gone.
    out.ids = &land->materials();
    out.stamp = land->stamp();
    return true;
}

void wsDxGroundSource::trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles)
{
    if (entity == nullptr || m_resources == nullptr)
        return;
    const moLandDatabase* found = landOf(entity->get3d().getModelName());
    if (found == nullptr)
        return;
    const moLandDatabase& land = *found;
    // Only x and z are asked, so triangles above and below the point are both appended.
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
