#include "render/wsDxSurfaceProcessor.h"

#include "render/wsDxSurfaceTarget.h"

#include <cstdio>

bool wsDxSurfaceProcessor::canWork(const wsDxSurfaceTarget& node, int textureSets)
{
    if (node.vertexSlotCount() != 1)
        return false;
    if (textureSets >= 0 && node.textureSetCount() != textureSets)
        return false;
    if (!node.hasBuffers())
    {
        std::fputs(kNoBuffers, stdout);
        std::fflush(stdout);
        return false;
    }
    return true;
}
