/*
 * Makes an empty draw node for a mesh node and later fills its render data, keeping the services
 * both steps need.
 */
#include "render/shaders/wsDxShaderMeshBuilder.h"

#include "render/model/wsDxModel.h"
#include "render/shaders/wsDxShaderMeshNode.h"

wsDxShaderMeshBuilder::wsDxShaderMeshBuilder(const wsDxSurfaceBuilder::Services& services) : m_services(services)
{
}

std::unique_ptr<wsDxNode> wsDxShaderMeshBuilder::makeDrawNode(const wsDxNodeProcessor&)
{
    return std::make_unique<wsDxShaderMeshNode>(m_services.pool);
}

void wsDxShaderMeshBuilder::buildSurface(wsDxNode& drawNode, const wsDxNodeProcessor& source, wsDxModel& model)
{
    wsDxShaderMeshNode* node = drawNode.asMeshDraw();
    if (!node)
        return;
    wsDxSurfaceBuilder builder(model, source, m_services);
    // When the build fails the animator is not prepared; prepare comes last because it is given
    // the node with its buffers already built.
    if (!builder.build(node->renderData()))
        return;
    wsDxSurfaceProcessor* animator = node->renderData().animator.get();
    if (animator && model.landDatabase)
        animator->prepare(model.landDatabase.get(), *node);
}
