#include "demo/stages/StageFlowGrid.h"

#include "demo/stages/KorlanStageShape.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "game/drivers/flow/enFlowPropagation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace
{
// The grids cover the stage with a margin.
constexpr float kFlowCellSize = 2.5f;
constexpr float kFlowMargin = 8.0f;
constexpr float kFlowGoalBeforeEnd = 30.0f; // m short of the run-out's end
// The march goes this many cells into the blocked ground beside the verges
// (a car pressed against the roadside still finds its way) and no farther:
// the rest of the stage's box is most of its cells.
constexpr int kFlowBlockedReach = 4;
constexpr float kFastHalfWidth = 2.0f; // m either side of the middle at full speed
constexpr float kRoadEdgeSpeed = 0.4f;
constexpr float kVergeSpeed = 0.1f;

// Full speed along the middle of the road, slower towards its edges and
// slowest on the verges: the quickest way to the goal keeps to the road
// through the curves instead of cutting across their inner verges.
float speedAcross(float side)
{
    if (side <= kFastHalfWidth)
        return enFlowMap::kOpen;
    if (side <= KorlanStageShape::kRoadHalfWidth)
        return enFlowMap::kOpen - (enFlowMap::kOpen - kRoadEdgeSpeed) * (side - kFastHalfWidth) /
                                      (KorlanStageShape::kRoadHalfWidth - kFastHalfWidth);
    return kVergeSpeed;
}

float segmentDistance(const geF3v& point, const geF3v& a, const geF3v& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lengthSquared = dx * dx + dz * dz;
    float t = lengthSquared > 0.0f ? ((point.x - a.x) * dx + (point.z - a.z) * dz) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(point.x - (a.x + dx * t), point.z - (a.z + dz * t));
}
} // namespace

std::string raceStageFlowDataSet(const StageDescription& stage)
{
    return korlanStageBaseName(stage) + "Flow";
}

// The speed grid opens the road and verges (by speedAcross) around each
// stretch of road; the flow runs from the run-out back over them.
bool writeStageFlowGrids(const std::string& base, const KorlanStageShape& shape)
{
    const std::vector<StageSection>& all = shape.sections();
    const float reach = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth;
    const StageArea& area = shape.area();
    const float margin = reach + kFlowMargin;
    enFlowMap speeds;
    if (!speeds.fitBounds(kFlowCellSize, area.minX - margin, area.minZ - margin, area.maxX + margin,
                          area.maxZ + margin))
        return false;
    std::vector<float> nearest(static_cast<std::size_t>(speeds.nx()) * static_cast<std::size_t>(speeds.nz()), reach * 2.0f);
    const float stamp = reach + KorlanStageShape::kSectionStep + kFlowCellSize;
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
    {
        const geF3v& a = all[k].centre;
        const enFlowCell low = speeds.truncatedCellOf(a - geF3v(stamp, 0.0f, stamp));
        const enFlowCell high = speeds.truncatedCellOf(a + geF3v(stamp, 0.0f, stamp));
        for (int i = std::max(0, low.i); i <= std::min(speeds.nx() - 1, high.i); ++i)
            for (int j = std::max(0, low.j); j <= std::min(speeds.nz() - 1, high.j); ++j)
            {
                float& best = nearest[static_cast<std::size_t>(i) * static_cast<std::size_t>(speeds.nz()) +
                                      static_cast<std::size_t>(j)];
                best = std::min(best, segmentDistance(speeds.cellCentre(i, j), a, all[k + 1].centre));
            }
    }
    for (int i = 0; i < speeds.nx(); ++i)
        for (int j = 0; j < speeds.nz(); ++j)
        {
            const float side = nearest[static_cast<std::size_t>(i) * static_cast<std::size_t>(speeds.nz()) +
                                       static_cast<std::size_t>(j)];
            if (side <= reach)
                speeds.setValue(i, j, speedAcross(side));
        }
    enFlowGrid flow;
    // The goal lies down the run-out, short of the end wall: past the finish
    // line the finished cars still follow the road while they brake, not
    // wherever a flow that ended at the line sends them.
    if (!enFlowPropagation().run(flow, speeds, shape.groundPoint(shape.lastAlong() - kFlowGoalBeforeEnd, 0.0f),
                                 kFlowBlockedReach))
        return false;
    return flowWriteSfFile((base + ".sf").c_str(), speeds) && flowWriteFlFile((base + ".fl").c_str(), flow) &&
           flowWriteSflFile((base + ".sfl").c_str(), flow);
}
