#pragma once

#include "core/geometry/geF3v.h"

#include <cstdint>
#include <vector>

class enFlowDirMap;
class gaIContDriverLookUp;

// One car's chain of look-ahead points along the flow direction grid, walked
// a point at a time. Each point waits on the one before (through a square
// root and divisions), so two cars' chains walked side by side keep the
// processor busy where one alone leaves it waiting; each chain computes
// exactly what it would alone.
class gaIContLookAheadWalk
{
public:
    static constexpr int kPointCapacity = 70;

    // Takes the look-ahead origin (which moves the car's lateral offset) and
    // the chain's length; the recorded points go into path, cleared first.
    gaIContLookAheadWalk(gaIContDriverLookUp& lookUp, std::vector<geF3v>& path);

    // The whole chain, then both chains, a point of each in turn.
    void walk();
    static void walkSideBySide(gaIContLookAheadWalk& first, gaIContLookAheadWalk& second);

    // After the walk: the recorded points' ground heights (when there are
    // enough to judge a crest) and the normalised far and near flow sums.
    void finish(geF3v& farDirection, geF3v& nearDirection) const;

private:
    bool done() const { return m_index == m_count; }
    void advance();

    const gaIContDriverLookUp* m_lookUp;
    std::vector<geF3v>* m_path;
    const enFlowDirMap* m_grid;
    geF3v m_point;
    geF3v m_heading;
    geF3v m_direction; // the flow of m_lastPair
    geF3v m_farSum;
    geF3v m_nearSum;
    float m_step;
    int m_count;
    int m_half;
    int m_recordEvery;
    int m_nextRecord = 0;
    int m_index = 0;
    std::uint32_t m_lastPair;
};
