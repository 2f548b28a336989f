#pragma once
// A developer behaviour that finds the pairs of a track's BSP polygons that
// pass through each other, deepest first, and shows them pair by pair.
// The search runs with the x87 precision raised and leaves the caller's
// floating-point state as it found it.

#include "collision/devtools/gaBSPPairTester.h"

#include <cstdint>
#include <vector>

class gaBSPIntersectionTester : public gaBSPPairTester
{
public:
    static constexpr const char* kClassName = "gaBSPIntersectionTester";

    gaBSPIntersectionTester();

    std::unique_ptr<enAI> create() const override;

    const std::vector<std::int32_t>& getPairs() const { return m_pairs; }
    const std::vector<float>& getDepths() const { return m_depths; }

protected:
    void analyse() override;
    std::int32_t pairCount() const override { return static_cast<std::int32_t>(m_depths.size()); }
    void pairFace(std::int32_t pair, std::int32_t face, geF3v& p0, geF3v& p1, geF3v& p2) const override;
    void logPairDetail(std::int32_t pair) const override;

private:
    std::vector<std::int32_t> m_pairs; // two polygon numbers per pair
    std::vector<float> m_depths;       // one per pair
    std::vector<geF3v> m_corners;      // three per polygon, in polygon order
};
