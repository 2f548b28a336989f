#pragma once
// The surface cache's ground: the land database of the model that the
// entity's 3D part names, reached through the graphics root's resources.

#include "core/collision/enGroundSource.h"

class wsDxResources;

class wsDxGroundSource : public enGroundSource
{
public:
    explicit wsDxGroundSource(wsDxResources* resources) : m_resources(resources) {}

    void trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles) override;
    void setResources(wsDxResources* resources) { m_resources = resources; }

private:
    wsDxResources* m_resources; // not owned; the root's
};
