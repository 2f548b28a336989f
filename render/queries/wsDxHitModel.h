#pragma once
// What the line hit test reads of a compiled model: its collision tree, or
// its triangle list or triangle grid over its positions, and its bounds.
// A view: it owns nothing. The source finds the view for a model name.

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"

class enIntArray;
class moBspSplitNode;
class moCellGrid;
struct wsDxModelBounds;

struct wsDxHitModel
{
    moBspSplitNode* bspTree = nullptr;  // in the model's coordinates
    const enIntArray* triangles = nullptr; // three position indices each
    const moCellGrid* grid = nullptr;      // items are position index triples
    const geF3v* positions = nullptr;
    int positionCount = 0;
    const wsDxModelBounds* bounds = nullptr;
};

class wsDxHitModelSource
{
public:
    virtual ~wsDxHitModelSource() = default;
    // False when the model is not loaded or has no collision data.
    virtual bool find(enName model, wsDxHitModel& out) = 0;
};
