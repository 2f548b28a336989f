/*
 * Copies the exported BSP polygons into widened test faces and lets findIntersectingFaces fill two
 * parallel lists: two polygon numbers and one depth per pair. The base class steps through those
 * pairs and asks pairFace for corners. They come from m_corners, which outlives the test faces, so
 * m_corners must keep its polygon order after the search.
 */
#include "collision/devtools/gaBSPIntersectionTester.h"

#include "collision/primitives/moPrecisionGuard.h"
#include "collision/devtools/moTestFace.h"
#include "core/text/enLog.h"

#include <deque>

namespace
{
moPointRef widened(const geF3v& p)
{
    return moPointRef(moPointD{p.x, p.y, p.z});
}
}

gaBSPIntersectionTester::gaBSPIntersectionTester() : gaBSPPairTester(kClassName)
{
}

std::unique_ptr<enAI> gaBSPIntersectionTester::create() const
{
    return std::make_unique<gaBSPIntersectionTester>();
}

void gaBSPIntersectionTester::analyse()
{
    m_corners = readBspPolygons();
    logPrintf("precision word before setting: %d\n", moPrecisionGuard::controlWord());
    {
        // The guard lasts until the closing brace, so building the faces, computing their planes
        // and searching must all stay inside this block.
        const moPrecisionGuard precision;
        logPrintf("precision word after setting: %d\n", moPrecisionGuard::controlWord());
        // The search walks every live test face, so these live only for it.
        std::deque<moTestFace> faces;
        // Each face carries its polygon number: corners 6, 7 and 8 become face 2, and pairFace
        // goes back from 2 to corner 3 * 2 = 6.
        for (std::size_t i = 0; i + 2 < m_corners.size(); i += 3)
            faces.emplace_back(static_cast<std::int32_t>(i / 3), widened(m_corners[i]), widened(m_corners[i + 1]),
                widened(m_corners[i + 2]));
        logPrintf("Searching for self-intersecting geometry...\n");
        for (moTestFace& face : faces)
            face.computePlane();
        findIntersectingFaces(m_pairs, m_depths);
        logPrintf("Found %d pairs of intersecting faces.\n", static_cast<int>(m_pairs.size() / 2));
        logPrintf("precision word before resetting: %d\n", moPrecisionGuard::controlWord());
    }
    logPrintf("precision word after resetting: %d\n", moPrecisionGuard::controlWord());
}

void gaBSPIntersectionTester::pairFace(std::int32_t pair, std::int32_t face, geF3v& p0, geF3v& p1, geF3v& p2) const
{
    // Pair 4 has its two polygon numbers at 8 and 9.
    const std::int32_t index = m_pairs[static_cast<std::size_t>(2 * pair + face)];
    const std::size_t polygon = static_cast<std::size_t>(index);
    // Faces another caller kept alive may take part in the search too.
    if (index < 0 || polygon >= m_corners.size() / 3)
    {
        p0 = p1 = p2 = geF3v::zero;
        return;
    }
    p0 = m_corners[3 * polygon];
    p1 = m_corners[3 * polygon + 1];
    p2 = m_corners[3 * polygon + 2];
}

void gaBSPIntersectionTester::logPairDetail(std::int32_t pair) const
{
    logPrintf("Intersection depth is %f \n", static_cast<double>(m_depths[static_cast<std::size_t>(pair)]));
}
