#pragma once
// A compiled model's boinds (portal cells) as the boind walk reads them:
// outlines in the x-z plane with the cell across each edge, and each cell's
// always-seen list. Owns its records.

#include "collision/world/wsDxBoind.h"
#include "render/model/wsDxBoindCells.h"

#include <vector>

class wsDxBoindList : public wsDxBoindCells
{
public:
    int cellCount() const override { return static_cast<int>(boinds.size()); }
    // The first boind whose outline holds the point (on an edge counts); -1 for none.
    int findContaining(const geF3v& point) const override;
    int outlineCount(int cell) const override;
    geF3v outlinePoint(int cell, int point) const override;
    int neighbour(int cell, int point) const override;
    const std::vector<std::int32_t>& visible(int cell) const override;

    std::vector<wsDxBoind> boinds;

private:
    const wsDxBoindPoint* pointAt(int cell, int point) const;
};
