#pragma once
// The surface cache's ground: the land database of the model that the
// entity's 3D part names, reached through the graphics root's resources.
// The wheels ask for the same landscape many times a step: the models
// found are kept while the holder's model generation stays (a holder that
// does not count is asked every time).

#include "core/collision/enGroundSource.h"
#include "render/frame/wsDxKeptModels.h"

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
    wsDxKeptModels m_models;
};
