// The speed grid's own steps of the flow build: cropping, marker areas and copies.
#include "tools/flowbuilder/flow/enFlowBuilder.h"

#include "core/text/enLog.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/areas/enFlowMarkerAreas.h"

#include <algorithm>
#include <limits>

// Takes over the cell size, dimensions and origin before the values, since the cells must exist
// before setValue can write them.
void enFlowBuilder::copySpeedGrid(const enFlowMap& from, enFlowMap& to)
{
    to.allocate(from.cellSize(), from.nx(), from.nz());
    to.setOrigin(from.originX(), from.originZ());
    for (int i = 0; i < from.nx(); ++i)
        for (int j = 0; j < from.nz(); ++j)
            to.setValue(i, j, from.value(i, j));
}

void enFlowBuilder::cropSpeedGrid(enFlowMap& speeds)
{
    // speeds is reallocated at its new size below, so the values to keep are read from this copy.
    enFlowMap whole;
    copySpeedGrid(speeds, whole);

    // The bounds start inverted: the first open cell replaces all four, and highI stays -1 when no
    // cell is above kBlocked.
    int lowI = std::numeric_limits<int>::max(), lowJ = std::numeric_limits<int>::max();
    int highI = -1, highJ = -1;
    for (int i = 0; i < whole.nx(); ++i)
        for (int j = 0; j < whole.nz(); ++j)
            if (whole.value(i, j) > enFlowMap::kBlocked)
            {
                lowI = std::min(lowI, i);
                lowJ = std::min(lowJ, j);
                highI = std::max(highI, i);
                highJ = std::max(highJ, j);
            }
    if (highI < 0)
        return;
    // Both bounds are inclusive, hence the + 1: open columns 5 to 9 give 9 - 5 + 1 = 5.
    const int e = highI - lowI + 1;
    const int f = highJ - lowJ + 1;
    if (e >= whole.nx() && f >= whole.nz())
        return;

    // The lowest open cell's sample point becomes the origin, so kept cells stay at their world
    // positions: with cell size 1 and origin (-3, 7), cell (5, 2) gives (2, 9).
    const geF3v origin = whole.cellCentre(lowI, lowJ);
    speeds.allocate(whole.cellSize(), e, f);
    speeds.setOrigin(origin.x, origin.z);
    for (int i = 0; i < e; ++i)
        for (int j = 0; j < f; ++j)
            speeds.setValue(i, j, whole.value(lowI + i, lowJ + j));
}

void enFlowBuilder::fillMarkerAreas(enFlowMap& speeds, const char* listName, float value)
{
    // An unknown list returns without a log line; a known one that fills nothing still logs 0.
    const enMarkerList* list = enMarkerManager::instance().getList(enName(listName));
    if (list == nullptr)
        return;
    enFlowMarkerAreas areas;
    areas.setList(list);
    int filled = 0;
    for (int k = 0; k < areas.areaCount(); ++k)
    {
        geF3v minimum, maximum;
        areas.areaBounds(k, minimum, maximum);
        const enFlowCell low = speeds.cellOf(minimum);
        const enFlowCell high = speeds.cellOf(maximum);
        // Row and column 0 and the box's last row and column are not filled;
        // cells outside the grid are not visited at all.
        const int i0 = std::max(low.i, 1), i1 = std::min(high.i, speeds.nx());
        const int j0 = std::max(low.j, 1), j1 = std::min(high.j, speeds.nz());
        // The upper ends are exclusive: a box from cell (0, 0) to (4, 4) visits 1 to 3 on both
        // axes.
        for (int i = i0; i < i1; ++i)
            for (int j = j0; j < j1; ++j)
                if (areas.areaContains(k, speeds.cellCentre(i, j)))
                {
                    speeds.setValue(i, j, value);
                    // Counts writes, so a cell inside two areas of the list counts twice.
                    ++filled;
                }
    }
    logPrintf("%d Points filled with %f\n", filled, static_cast<double>(value));
}
