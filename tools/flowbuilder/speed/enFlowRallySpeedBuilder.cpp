#include "tools/flowbuilder/speed/enFlowRallySpeedBuilder.h"

#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/speed/enFlowLandscape.h"
#include "tools/flowbuilder/speed/enFlowProgress.h"
#include "tools/flowbuilder/speed/enFlowSpeedSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kMargin = 1.0f;          // above and below the landscape's box
constexpr float kBelowSurface = 0.1f;    // a search under a found surface starts this far below it
constexpr float kSurfacesApart = 0.5f;   // two surfaces this far apart are both drivable layers
constexpr float kStepTooHigh = 2.0f;     // a height change over one cell that cannot be driven
constexpr float kSamplesPerUnit = 3.3333333f;
constexpr float kFlatMean = 0.0104762f;  // tan(2 degrees) x 0.3
constexpr float kSteepMean = 0.64335f;   // tan(65 degrees) x 0.3
constexpr float kRough = 1.0f;           // a sample this far off the base height halves the score
constexpr float kNearScore = 0.6f;       // within two cells a score above this drives as near
constexpr float kCurvatureWeight = 10.0f; // in a segment's smoothness
constexpr float kMostSamples = 1.0e6f;    // a segment longer than this many samples has none

float horizontalDistance(const geF3v& a, const geF3v& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

float enFlowRallySpeedBuilder::cellSize() const
{
    return m_grid != nullptr ? m_grid->cellSize() : 0.0f;
}

void enFlowRallySpeedBuilder::build(enFlowMap& grid, float cellSize)
{
    m_grid = &grid;
    geF3v low, high;
    m_landscape = enFlowLandscape::fitGrid(grid, cellSize, enFlowReport::log, &low, &high);
    m_top = high.y + kMargin;
    m_bottom = low.y - kMargin;
    m_raceLine.setList(flowFindMarkerList(kRaceLineName, enFlowReport::log));
    m_bridges.setList(flowFindMarkerList(kBridgesName, enFlowReport::log));
    for (int i = 0; i < grid.nx(); ++i)
    {
        for (int j = 0; j < grid.nz(); ++j)
            grid.setValue(i, j, speedAt(grid.cellCentre(i, j)));
        flowReportColumn(enFlowReport::log, grid, i);
    }
}

bool enFlowRallySpeedBuilder::isOnLandscape(const geF3v& p) const
{
    return enFlowLandscape::liesUnder(p);
}

float enFlowRallySpeedBuilder::heightAt(const geF3v& p)
{
    if (m_landscape == nullptr)
        return m_top;
    geF3v hit;
    if (!enFlowLandscape::hit(m_landscape, {p.x, m_top + kMargin, p.z}, {p.x, m_bottom - kMargin, p.z}, hit))
        return m_top;
    const float y1 = hit.y;
    if (!enFlowLandscape::hit(m_landscape, {p.x, y1 - kBelowSurface, p.z}, {p.x, m_bottom - kMargin, p.z}, hit))
        return y1;
    const float y2 = hit.y;
    // A surface between the two is the third; with none, the top one stands
    // for it, so that of two layers apart the nearer to the line is taken.
    float y3 = y1;
    if (enFlowLandscape::hit(m_landscape, {p.x, y1 - kBelowSurface, p.z}, {p.x, y2 + kBelowSurface, p.z}, hit))
        y3 = hit.y;
    if (std::fabs(y2 - y3) >= kSurfacesApart)
    {
        const float r = m_raceLine.getHeight();
        if (std::fabs(r - y2) <= std::fabs(r - y1))
            return y2;
    }
    return y1;
}

float enFlowRallySpeedBuilder::slopeScore(const geF3v& p)
{
    const float h = cellSize();
    const geF3v a{p.x, 0.0f, p.z};
    const geF3v toward = normalised(m_raceLine.nearestPointXZ(a) - a);
    const geF3v b = p + toward * h;
    const float base = heightAt(p);
    if (std::fabs(std::fabs(base) - std::fabs(heightAt(b))) > kStepTooHigh)
        return enFlowMap::kBlocked;

    // Samples from p away from the line, each at ground height, over one cell.
    const GroundSegment segment = groundSegment(p, p + (p - b));

    // How far the ground strays from the cell's height: a mean over no
    // samples is 0.
    float largest = 0.0f;
    float sum = 0.0f;
    for (const geF3v& sample : segment.samples)
    {
        const float e = std::fabs(std::fabs(base) - std::fabs(sample.y));
        largest = std::max(largest, e);
        sum += e;
    }
    const float mean = segment.samples.empty() ? 0.0f : sum / static_cast<float>(segment.samples.size());
    const float slope = segment.meanSlope;
    const float curvature = segment.meanCurvature;

    float score = 1.0f;
    if (mean > kSteepMean)
        score = enFlowMap::kBlocked;
    else if (mean > kFlatMean)
    {
        const float j = (kSteepMean - mean) / kSteepMean;
        score = mean <= kSteepMean * 0.5f ? j : j * 0.5f;
    }
    if (largest > kRough)
        score *= 0.5f;
    return (1.0f - (std::fabs(curvature) + std::fabs(slope))) * score;
}

enFlowRallySpeedBuilder::GroundSegment enFlowRallySpeedBuilder::groundSegment(const geF3v& from, const geF3v& to)
{
    GroundSegment segment;
    const float reach = horizontalDistance(from, to) * kSamplesPerUnit;
    const int m = reach >= 1.0f && reach < kMostSamples ? static_cast<int>(reach) : 0;
    if (m > 1)
    {
        const geF3v step = (to - from) / static_cast<float>(m);
        geF3v at = from;
        for (int s = 0; s < m - 1; ++s)
        {
            segment.samples.push_back({at.x, heightAt(at), at.z});
            at = at + step;
        }
    }

    // Over samples 1 .. n - 2; a term across no distance counts 0.
    const int terms = static_cast<int>(segment.samples.size()) - 2;
    if (terms <= 0)
        return segment;
    for (int s = 1; s <= terms; ++s)
    {
        const geF3v& before = segment.samples[static_cast<std::size_t>(s - 1)];
        const geF3v& here = segment.samples[static_cast<std::size_t>(s)];
        const geF3v& after = segment.samples[static_cast<std::size_t>(s + 1)];
        const float d = horizontalDistance(before, here);
        if (d == 0.0f)
            continue;
        segment.meanSlope += (here.y - before.y) / d;
        segment.meanCurvature += (before.y + after.y - 2.0f * here.y) / (d * d);
    }
    segment.meanSlope /= static_cast<float>(terms);
    segment.meanCurvature /= static_cast<float>(terms);
    return segment;
}

float enFlowRallySpeedBuilder::smoothness(const GroundSegment& segment)
{
    return 1.0f - (std::fabs(segment.meanCurvature) * kCurvatureWeight + std::fabs(segment.meanSlope));
}

geF3v enFlowRallySpeedBuilder::stepToward(const geF3v& from, const geF3v& to, int halvings)
{
    if (smoothness(groundSegment(from, to)) >= kSmoothEnough)
        return to;
    if (halvings <= 0)
        return from;
    return stepToward(from, (from + to) * 0.5f, halvings - 1);
}

geF3v enFlowRallySpeedBuilder::towardRaceLine(const geF3v& p)
{
    const geF3v flat{p.x, 0.0f, p.z};
    return normalised(m_raceLine.nearestPointXZ(flat) - flat);
}

geF3v enFlowRallySpeedBuilder::awayFromRaceLine(const geF3v& p)
{
    return -towardRaceLine(p);
}

float enFlowRallySpeedBuilder::groundDistanceToRaceLine(const geF3v& p)
{
    const geF3v ground{p.x, heightAt(p), p.z};
    return (m_raceLine.nearestPoint(ground) - ground).length();
}

float enFlowRallySpeedBuilder::qualityAt(const geF3v& p) const
{
    // Without a surface table the ground rates by its shape alone.
    const enSurfaceTypeParser* table = enSurfaceTypeParser::instance();
    if (table == nullptr)
        return 1.0f;
    return table->getQuality(enSurfaceCache::instance().resolve(m_landscape, p));
}

float enFlowRallySpeedBuilder::distanceToRaceLine(const geF3v& p)
{
    const geF3v flat{p.x, 0.0f, p.z};
    return (m_raceLine.nearestPointXZ(flat) - flat).length();
}

float enFlowRallySpeedBuilder::speedAt(const geF3v& p)
{
    if (!isOnLandscape(p))
        return enFlowMap::kBlocked;
    const float h = cellSize();
    const float d = distanceToRaceLine(p);
    geF3v s{p.x, heightAt(p), p.z};
    if (!((m_raceLine.nearestPoint(s) - s).length() < kCorridor - h))
        return enFlowMap::kBlocked;
    float f = kHighest;
    if (!(d < h))
    {
        f = slopeScore(p);
        if (d < 2.0f * h && f > kNearScore)
            f = kHighest;
    }
    s.y = heightAt(s);
    return flowLimitSpeed(qualityAt(s) * f, kHighest);
}
