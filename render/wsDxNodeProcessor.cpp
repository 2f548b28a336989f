#include "render/wsDxNodeProcessor.h"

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
    return copy;
}
