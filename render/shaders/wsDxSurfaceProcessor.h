#pragma once
// The base of what rewrites a mesh's vertex data in the renderer's vertex
// buffer: prepared once when the mesh draw node builds its buffers, animated
// at every draw. A processor belongs to one mesh node; cloning the node
// clones it. The water animator and texture scroller are its kinds.

#include <memory>

class wsDxLandQuery;
class wsDxSurfaceTarget;
class wsDxTextureScroller;
class wsDxWaterAnimator;

class wsDxSurfaceProcessor
{
public:
    // The text printed (to standard output) when the node's buffers are missing.
    static constexpr const char* kNoBuffers = "Could not preprocess compiled model, no vertex or index buffer\n";

    virtual ~wsDxSurfaceProcessor() = default;

    virtual void animate(wsDxSurfaceTarget& node) = 0;
    // land is null when the model has no land database.
    virtual void prepare(const wsDxLandQuery* land, wsDxSurfaceTarget& node) = 0;
    // A new processor of the same kind (a scroller's timing starts again).
    virtual std::unique_ptr<wsDxSurfaceProcessor> clone() const = 0;
    virtual wsDxWaterAnimator* asWaterAnimator() { return nullptr; }
    virtual wsDxTextureScroller* asTextureScroller() { return nullptr; }

protected:
    // The shared precondition: one vertex-buffer slot with the wanted number
    // of texture sets (any when negative), and buffers the pool holds; says
    // so when they are missing.
    static bool canWork(const wsDxSurfaceTarget& node, int textureSets);
};
