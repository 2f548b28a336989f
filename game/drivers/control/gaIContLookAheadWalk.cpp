#include "game/drivers/control/gaIContLookAheadWalk.h"

#include "game/drivers/control/gaIContSpeed.h"
#include "game/drivers/lookup/gaIContDriverLookUp.h"
#include "game/drivers/profile/gaIContDriverParams.h"

#include <algorithm>

namespace
{
constexpr float kLeastStep = 1.0f;      // m between look-ahead points
constexpr float kReachPerSpeed = 1.5f;  // s of travel looked ahead
constexpr int kLeastCount = 3;
constexpr float kFlowPull = 0.6f;       // how strongly the flow turns the heading
constexpr std::uint32_t kNoPair = 0xFFFFFFFFu; // no flow bytes read yet
} // namespace

gaIContLookAheadWalk::gaIContLookAheadWalk(gaIContDriverLookUp& lookUp, std::vector<geF3v>& path)
    : m_lookUp(&lookUp), m_path(&path), m_lastPair(kNoPair)
{
    path.clear();
    m_point = lookUp.lookAheadOrigin();
    m_heading = lookUp.forward();
    const gaIContDriverParams& params = lookUp.driverParams();

    m_step = std::max(lookUp.sizeX() * 0.5f, kLeastStep);
    const float reach = std::min(lookUp.speed() * kReachPerSpeed + params.get(gaIContDriverParams::LookAheadMin),
                                 params.get(gaIContDriverParams::LookAheadMax));
    // Tested before the conversion: a speed that is no number gives the least count.
    const float steps = reach / m_step;
    m_count = steps >= static_cast<float>(kPointCapacity) ? kPointCapacity
              : steps > static_cast<float>(kLeastCount)   ? static_cast<int>(steps)
                                                          : kLeastCount;
    m_half = std::max(m_count / 2, kLeastCount);
    m_recordEvery = m_count / 3;
    // Nothing in the walk asks the loader for another grid.
    m_grid = lookUp.directionGrid();
}

inline void gaIContLookAheadWalk::advance()
{
    const int i = m_index;
    if (i == m_nextRecord)
    {
        m_path->push_back(m_point);
        m_nextRecord += m_recordEvery;
    }
    // The flow direction is a function of the two bytes read. While the
    // bytes stay those of the point before, its direction is kept: the next
    // point then waits neither for the cells nor for the direction's
    // division, only for the branch to be checked.
    const std::uint32_t pair = m_lookUp->flowBytesAcross(m_grid, m_point, m_heading);
    if (pair != m_lastPair)
    {
        m_lastPair = pair;
        m_direction = gaIContDriverLookUp::flowDirectionOfPair(m_grid, pair);
    }
    const geF3v& d = m_direction;
    geF3v heading = m_heading + d * kFlowPull * static_cast<float>(m_count - i) / static_cast<float>(m_count);
    m_farSum += heading;
    if (i < m_half)
        m_nearSum += d * static_cast<float>(m_half - i) / static_cast<float>(m_half);
    heading = normalised(heading);
    m_heading = heading;
    m_point = m_point + heading * m_step;
    m_index = i + 1;
}

void gaIContLookAheadWalk::walk()
{
    while (!done())
        advance();
}

void gaIContLookAheadWalk::walkSideBySide(gaIContLookAheadWalk& first, gaIContLookAheadWalk& second)
{
    // Walked on local copies, which nothing else can reach: their state
    // stays in registers rather than going through memory at each point.
    gaIContLookAheadWalk a = first;
    gaIContLookAheadWalk b = second;
    while (!a.done() && !b.done())
    {
        a.advance();
        b.advance();
    }
    a.walk();
    b.walk();
    first = a;
    second = b;
}

void gaIContLookAheadWalk::finish(geF3v& farDirection, geF3v& nearDirection) const
{
    // Only a path long enough to judge a crest has its heights read: a
    // shorter one is spared the landscape queries.
    if (m_path->size() >= gaIContSpeed::kCrestPoints)
        m_lookUp->groundHeights(*m_path);
    farDirection = normalised(m_farSum);
    nearDirection = normalised(m_nearSum);
}
