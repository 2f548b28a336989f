#pragma once
// A developer behaviour that looks along the open edges of a track's BSP
// polygons for faces that pass through an open-edge face's plane just
// beyond that edge, and shows each such pair.

#include "collision/devtools/gaBSPPairTester.h"
#include "collision/hulls/moTopologyResult.h"

#include <cstdint>
#include <vector>

class gaBoundaryFacePollutantTester : public gaBSPPairTester
{
public:
    static constexpr const char* kClassName = "gaBoundaryFacePollutantTester";

    gaBoundaryFacePollutantTester();

    std::unique_ptr<enAI> create() const override;

    const collisionTopology::moTopologyResult& getTopology() const { return m_topology; }
    // Six per pair: the open-edge face's P0, P1, P2, then the offending face.
    const std::vector<geF3v>& getBadPairs() const { return m_badPairs; }

protected:
    void analyse() override;
    std::int32_t pairCount() const override { return static_cast<std::int32_t>(m_badPairs.size() / 6); }
    void pairFace(std::int32_t pair, std::int32_t face, geF3v& p0, geF3v& p1, geF3v& p2) const override;

private:
    void findPolluter(const collisionTopology::moTopologyFace& edgeFace);

    collisionTopology::moTopologyResult m_topology;
    std::vector<geF3v> m_badPairs;
};
