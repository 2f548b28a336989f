#pragma once
// The land around a stage's road out to the world's edge: a height grid
// whose surface lies just under the road, its verges and the land beside
// it, rises in banks and hills away from the road, follows the road's
// crests and dips between its legs, and closes the horizon with a ring of
// hills at the edge. Drawn only: the cars stay inside the stage's own walls.
// Plain values from the stage's shape, the same for the same shape; about
// one vertex per 100 m2 over the stage's box and its margin.

#include "demo/stages/KorlanStageShape.h"

#include <cstddef>
#include <vector>

class KorlanStageLand
{
public:
    static constexpr float kCell = 10.0f;    // m, the grid's spacing
    static constexpr float kMargin = 320.0f; // m of land beyond the road's box on every side
    static constexpr float kSink = 0.5f;     // m under the road's lowest section nearby
    // Within this of a section the land stays under the road's surfaces: the
    // verges' outer edge plus a cell's diagonal plus half a section's step, so
    // that every corner of a cell any verge point lies in obeys it.
    static constexpr float kFlatReach = 25.0f; // m

    explicit KorlanStageLand(const KorlanStageShape& shape);

    float originX() const { return m_originX; }
    float originZ() const { return m_originZ; }
    int columns() const { return m_columns; } // cells along x
    int rows() const { return m_rows; }       // cells along z
    // The height at grid corner (i along x, j along z); 0 <= i <= columns, 0 <= j <= rows.
    float cornerHeight(int i, int j) const;
    // The corner's place.
    float cornerX(int i) const { return m_originX + static_cast<float>(i) * kCell; }
    float cornerZ(int j) const { return m_originZ + static_cast<float>(j) * kCell; }
    // The height of the drawn surface over the point, by the cell's two
    // triangles (split from its low corner to its high corner); the nearest
    // edge's height outside the grid.
    float heightAt(float x, float z) const;
    // No corner lies lower: the road's lowest section less the sink.
    float lowestLand() const { return m_lowestRoad - kSink; }

private:
    float landHeight(const std::vector<StageSection>& sections, float x, float z) const;

    float m_originX = 0.0f;
    float m_originZ = 0.0f;
    float m_lowestRoad = 0.0f;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<float> m_heights; // (columns + 1) x (rows + 1), i major
};
