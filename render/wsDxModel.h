#pragma once
// The compiled model as the resource managers hold it: its size for the
// memory budget and the operations on its device-side draw tree. The model
// proper (mesh, node tree, animation frames, collision data, bounds) grows
// here with the compiled-model code; until then a model is what its maker
// derives from this base. Owned by the model manager.
#include <cstdint>

class wsDxModel
{
public:
    wsDxModel() = default;
    virtual ~wsDxModel() = default;
    wsDxModel(const wsDxModel&) = delete;
    wsDxModel& operator=(const wsDxModel&) = delete;

    // A model with vertex-animation frames draws from them, not from a tree.
    virtual bool hasAnimationFrames() const { return false; }
    virtual bool hasDrawTree() const { return false; }
    // Builds the device-side draw tree from the model's nodes.
    virtual void prepareDrawTree() {}
    // Destroys the draw tree (device data); the model stays loaded.
    virtual void releaseDrawTree() {}

    std::uint32_t size = 0; // bytes; a model read from its cache counts the file's length
};
