#pragma once
// What the boind walk reads of a compiled model's boinds (portal cells):
// each cell's outline in the x-z plane, with the cell beyond each edge, and
// the list of cells always seen from it. The compiled model's boind records
// answer it; a source installed in the service slot finds them per model.

#include "core/geometry/geF3v.h"

#include <cstdint>
#include <vector>

class wsDxModel;

class wsDxBoindCells
{
public:
    virtual ~wsDxBoindCells() = default;

    virtual int cellCount() const = 0;
    // The first cell whose outline holds the point in the x-z plane; -1 for none.
    virtual int findContaining(const geF3v& point) const = 0;
    virtual int outlineCount(int cell) const = 0;
    virtual geF3v outlinePoint(int cell, int point) const = 0;
    // The cell beyond the edge from this point to the next; -1 for a closed edge.
    virtual int neighbour(int cell, int point) const = 0;
    virtual const std::vector<std::int32_t>& visible(int cell) const = 0;
};

// Finds the boind cells of the model being drawn (enServiceSlot).
class wsDxBoindSource
{
public:
    virtual ~wsDxBoindSource() = default;
    // Null when the model has none.
    virtual const wsDxBoindCells* cellsOf(const wsDxModel* model) = 0;
};
