// Invisible objects of the landscape blocked in the speed grid.
#include "tools/flowbuilder/flow/enFlowBuilder.h"

#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/flow/enFlowNoDrawFinder.h"

namespace
{
// The best distance a pass of probes starts from.
constexpr float kFar = 100000.0f;

// Inside the grid, off its first row and column.
bool blockable(const enFlowMap& speeds, int i, int j)
{
    return i > 0 && i < speeds.nx() && j > 0 && j < speeds.nz();
}

void blockPoints(enFlowMap& speeds, const enFlowNoDrawFinder::Points& points)
{
    for (const geF3v& point : points)
    {
        const enFlowCell cell = speeds.cellOf(point);
        if (blockable(speeds, cell.i, cell.j))
            speeds.setValue(cell.i, cell.j, enFlowMap::kBlocked);
    }
}

// Around each centre, up to two more cells: one a short walk toward the
// nearest sample points, one the runner-up. The best distance carries over
// from a centre whose own cell is off the grid.
void blockAroundCentres(enFlowMap& speeds, const enFlowNoDrawFinder::Points& centres)
{
    const int nx = speeds.nx();
    const int nz = speeds.nz();
    float best = kFar;
    for (const geF3v& centre : centres)
    {
        const auto distance = [&](int a, int b) { return (centre - speeds.cellCentre(a, b)).length(); };
        enFlowCell cell = speeds.cellOf(centre);
        int& i = cell.i;
        int& j = cell.j;
        if (blockable(speeds, i, j))
        {
            best = kFar;
            speeds.setValue(i, j, enFlowMap::kBlocked);
        }
        bool moved = false;
        bool hasSecond = false;
        enFlowCell second;
        float secondDistance = kFar;
        const auto probe = [&](int a, int b) {
            const float d = distance(a, b);
            if (d < best)
            {
                i = a;
                j = b;
                best = d;
                moved = true;
            }
            else if (d > best && d < secondDistance)
            {
                second = {a, b};
                hasSecond = true;
                secondDistance = d;
            }
        };
        if (0 < j && j < nz && 0 < i && i < nx - 1)
            probe(i + 1, j);
        if (0 < i && i < nx && 0 < j && j < nz - 1)
            probe(i, j + 1);
        if (0 < j && j < nz && 1 < i && i < nx)
            probe(i - 1, j);
        if (0 < i && i < nx && 1 < j && j < nz)
            probe(i, j - 1);
        if (moved)
            speeds.setValue(i, j, enFlowMap::kBlocked);
        if (hasSecond)
            speeds.setValue(second.i, second.j, enFlowMap::kBlocked);
    }
}
} // namespace

void enFlowBuilder::blockInvisibleObjects(enFlowMap& speeds)
{
    const enEntity* landscape = enEntityManager::instance().findEntity(enName(kLandscapeName));
    if (landscape == nullptr)
        return;
    const char* modelName = landscape->get3d().getModelName().getText();

    enFlowNoDrawFinder::Points corners;
    enFlowNoDrawFinder::Points centres;
    enFlowNoDrawFinder::findTriangleCornersAndCentres(modelName, corners, centres);
    blockPoints(speeds, corners);
    blockPoints(speeds, centres);
    blockAroundCentres(speeds, centres);
}
