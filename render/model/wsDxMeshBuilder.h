#pragma once
// What the compiled-model walk needs of the renderer's mesh drawing: the
// draw node that replaces a compiled mesh node in a draw tree, and the
// building of that node's buffers, shader and textures (which also prepares
// the mesh node's surface processor). The renderer installs its builder in
// the service slot; tests install fakes. With none, mesh nodes stay as they
// are and the absence is logged once.

#include <memory>

class wsDxLandQuery;
class wsDxModel;
class wsDxNode;
class wsDxNodeProcessor;

class wsDxMeshBuilder
{
public:
    virtual ~wsDxMeshBuilder() = default;

    // The draw node for the mesh node; its children are moved over by the caller.
    virtual std::unique_ptr<wsDxNode> makeDrawNode(const wsDxNodeProcessor& mesh) = 0;
    // Builds the draw node from its source mesh node and the model.
    virtual void buildSurface(wsDxNode& drawNode, const wsDxNodeProcessor& source, wsDxModel& model) = 0;
};
