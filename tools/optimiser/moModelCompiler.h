#pragma once
// The model manager's compile step: the model-compiler stages that exist so
// far, run in their order on a source tree (rewritten in place, still the
// caller's): the projected second texture set, the bounds, the draw-order
// sort of every object node, the mesh merge and the assembly of the
// compiled model with its bounds, collision triangles and animation frames.
// Always returns a model.

#include "render/wsDxModel.h"
#include "resources/moModel.h"

#include <memory>

class moModelCompiler
{
public:
    static std::unique_ptr<wsDxModel> compile(moModel& root);
    // Makes compile the model manager's compile step.
    static void install();
};
