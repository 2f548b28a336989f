#include "render/wsDxNodeProcessor.h"

#include "render/wsDxGraphics.h"
#include "render/wsDxResources.h"

std::unique_ptr<wsDxNode> wsDxNodeProcessor::create() const
{
    auto copy = std::make_unique<wsDxNodeProcessor>();
    copy->firstIndex = firstIndex;
    copy->firstVertex = firstVertex;
    copy->indexCount = indexCount;
    copy->vertexColours = vertexColours;
    copy->hasMaterial = hasMaterial;
    copy->transparent = transparent;
    copy->alphaTest = alphaTest;
    copy->clampMode = clampMode;
    copy->mipBias = mipBias;
    copy->largestLocalIndex = largestLocalIndex;
    copy->flags = flags;
    for (int i = 0; i < kTextureCount; ++i)
        copy->textures[i] = textures[i];
    if (effect != nullptr)
        copy->effect = effect->clone();
    return copy;
}

void wsDxNodeProcessor::touchTextures()
{
    wsDxResources* resources = wsDxGraphics::instance().resources();
    for (const std::uint32_t handle : textures)
    {
        if (handle != 0 && resources != nullptr)
            resources->getTexture(handle);
    }
    wsDxNode::touchTextures();
}
