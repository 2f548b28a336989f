#pragma once
// The renderer's mesh builder for the compiled-model walk: mesh nodes become
// shader mesh nodes, built by wsDxSurfaceBuilder, and their animators are
// prepared on the built node with the model's land database.
#include "render/model/wsDxMeshBuilder.h"
#include "render/shaders/wsDxSurfaceBuilder.h"

class wsDxShaderMeshBuilder : public wsDxMeshBuilder
{
public:
    explicit wsDxShaderMeshBuilder(const wsDxSurfaceBuilder::Services& services);

    void setResources(wsDxResources* resources) { m_services.resources = resources; }

    std::unique_ptr<wsDxNode> makeDrawNode(const wsDxNodeProcessor& mesh) override;
    void buildSurface(wsDxNode& drawNode, const wsDxNodeProcessor& source, wsDxModel& model) override;

private:
    wsDxSurfaceBuilder::Services m_services;
};
