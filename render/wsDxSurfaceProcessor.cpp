/*
 * Decides whether a surface animator can work on a node, testing the layout before the buffers so
 * that the message appears only for a node that is otherwise suitable.
 */
#include "render/wsDxSurfaceProcessor.h"

#include "render/wsDxSurfaceTarget.h"

#include <cstdio>

bool wsDxSurfaceProcessor::canWork(const wsDxSurfaceTarget& node, int textureSets)
{
    if (node.vertexSlotCount() != 1)
        return false;
    // A negative textureSets accepts any number of sets.
    if (textureSets >= 0 && node.textureSetCount() != textureSets)
        return false;
    // A stream without the first texture set has nothing to move.
    if (node.vertexFormat().textureSets[0] == wsDxVertexFormat::kAbsent)
        return false;
    if (!node.hasBuffers())
    {
        std::fputs(kNoBuffers, stdout);
        std::fflush(stdout);
        return false;
    }
    return true;
}
