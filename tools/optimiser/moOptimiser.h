#pragma once
// Turns a source model tree into a compiled model: a fixed run of stages
// that rewrite the tree in place (tags, pre-lighting of cars, welding, the
// hull, BSP and cylinder colliders, draw-order objects, boinds, the land
// database, clean-up and mesh merge), then the assembly of the compiled
// model. The tree stays the caller's. One optimiser per compilation; it
// never fails: each stage logs its own problems and skips what it cannot use.

#include "render/model/wsDxModel.h"
#include "resources/source/moModel.h"

#include <memory>

class moOptimiser
{
public:
    static constexpr float kWeldTolerance = 0.01f;

    // Always a model.
    std::unique_ptr<wsDxModel> optimise(moModel& root);

    // Children before their parent: empty nodes go, and an optimisable node
    // with one child gives way to it. Meshes, children of boind nodes and
    // the root stay.
    static void cleanTree(moNode& root);
    // Makes optimise the model manager's compile step.
    static void install();

    bool secondUv = false; // a material uses its third layer

private:
    void removeUnused(moModel& root) const;
    void buildBoinds(moModel& root, wsDxModel& model) const;
    void sortObjects(moModel& root) const;

    moModel* m_root = nullptr;
    std::int32_t m_nextSwitch = 0;
};
