/*
 * Decides whether a mesh node's vertex stream can be rewritten, testing layout first and buffers
 * last.
 */
#include "render/shaders/wsDxSurfaceProcessor.h"

#include "render/device/wsDxConsole.h"
#include "render/shaders/wsDxSurfaceTarget.h"

bool wsDxSurfaceProcessor::canWork(const wsDxSurfaceTarget& node, int textureSets)
{
    if (node.vertexSlotCount() != 1)
        return false;
    if (textureSets >= 0 && node.textureSetCount() != textureSets)
        return false;
    // A stream without the first texture set has nothing to move.
    if (node.vertexFormat().textureSets[0] == wsDxVertexFormat::kAbsent)
        return false;
    // Tested last, so the message is printed just for nodes whose layout already qualifies.
    if (!node.hasBuffers())
    {
        wsDxConsole::say(kNoBuffers);
        return false;
    }
    return true;
}
