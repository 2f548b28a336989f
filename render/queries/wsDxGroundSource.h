#pragma once
// The surface cache's ground: the land database of the model that the
// entity's 3D part names, reached through the graphics root's resources.
// The wheels ask for the same landscape many times a step: the database
// last found is kept while the holder's model generation and the model
// name stay (a holder that does not count is asked every time).

#include "core/collision/enGroundSource.h"

#include <cstdint>

class moLandDatabase;
class wsDxResources;

class wsDxGroundSource : public enGroundSource
{
public:
    explicit wsDxGroundSource(wsDxResources* resources) : m_resources(resources) {}

    void trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles) override;
    // The materials of the entity's land; false without one.
    bool materialsOf(enEntity* entity, enGroundMaterials& out) override;
    void setResources(wsDxResources* resources);

private:
    // The land of the named model; null when it has none.
    const moLandDatabase* landOf(enName model);

    wsDxResources* m_resources; // not owned; the root's
    // The last model's land and the holder's generation after it was asked.
    std::uint64_t m_generation = 0; // 0: no count, nothing kept
    std::int32_t m_modelId = 0;
    const moLandDatabase* m_land = nullptr;
};
