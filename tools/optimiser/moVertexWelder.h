#pragma once
// Moves every vertex position closer than the tolerance to another onto that
// other one, so that later stages see one position where the artist left two
// almost equal ones. Only positions move: triangles and indices stay. A weld
// that would collapse or turn around a triangle using the moved position is
// refused with a log line. Positions are swept along the longest axis, and
// partners looked for in a grid across the other two, so a run costs
// O(n log n) plus the pairs found.

#include "resources/source/moModel.h"

#include <cstdint>
#include <vector>

class moVertexWelder
{
public:
    static constexpr float kDefaultTolerance = 0.01f;

    struct WeldKey
    {
        float key;    // coordinate along the sweep axis
        float second; // axis + 1
        float third;  // axis + 2
        std::int32_t vertex;
    };

    struct WeldPair
    {
        std::int32_t moved;
        std::int32_t target;
    };

    // A triangle that uses the moved position, with its index in the model.
    struct UsingTriangle
    {
        const moTriangle* triangle;
        std::int32_t index;
    };

    void weld(moModel& model);

    // 0, 1 or 2 for x, y, z; the lower axis wins a tie.
    static int longestAxis(const geF3vArray& positions);
    std::vector<WeldPair> findPairs(const std::vector<WeldKey>& sortedKeys) const;
    // The same pairs by comparing every key with the next ones along the
    // axis: for positions the grid cannot number.
    std::vector<WeldPair> sweepPairs(const std::vector<WeldKey>& sortedKeys) const;
    void applyPairs(const std::vector<WeldPair>& pairs);
    // The list position of the first triangle that also uses the target, or -1.
    static int wouldCollapse(const std::vector<UsingTriangle>& triangles, std::int32_t target);
    // The list position of the first triangle whose facing would turn, or -1.
    int wouldInvert(const std::vector<UsingTriangle>& triangles, std::int32_t moved, std::int32_t target) const;
    // The unit normal from the current positions; zero for a degenerate one.
    geF3v faceNormal(const moTriangle& triangle) const;

    float tolerance = kDefaultTolerance;

private:
    static constexpr std::int64_t kCellBias = std::int64_t{1} << 31;

    // The grid cell of a coordinate across the sweep axis; false when it
    // is not finite or too far out for the grid.
    bool gridCell(float coordinate, std::int64_t& cell) const;
    static std::uint64_t cellKey(std::int64_t second, std::int64_t third);

    moModel* m_model = nullptr; // borrowed for one run
    std::vector<std::uint8_t> m_welded;
};
